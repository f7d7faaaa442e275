#include "game/pixels/cx_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <cstring>
#include <string>

namespace trufflo {
namespace {

constexpr char kZeroSize[] = "CxImage::Create : width and height must be greater than zero";
constexpr char kNoMemory[] = "CxImage::Create can't allocate memory";

struct CreateCase {
  int width, height, depth;
  int wantDepth;
  unsigned wantStride;
  unsigned wantImageSize;
  int wantPalette;
};

void PrintTo(const CreateCase& c, std::ostream* os) {
  *os << "Create(" << c.width << ", " << c.height << ", " << c.depth << ")";
}

class CreateSizes : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateSizes, HeaderStrideAndBlockLayout) {
  const CreateCase c = GetParam();
  CxImage img;
  ASSERT_NE(img.Create(c.width, c.height, c.depth), nullptr) << img.LastError();
  EXPECT_EQ(img.Width(), c.width);
  EXPECT_EQ(img.Height(), c.height);
  EXPECT_EQ(img.BitsPerPixel(), c.wantDepth);
  EXPECT_EQ(img.RowStride(), c.wantStride);
  EXPECT_EQ(img.Header().imageSize, c.wantImageSize);
  EXPECT_EQ(img.PaletteSize(), c.wantPalette);
  EXPECT_EQ(img.HasPalette(), c.wantPalette != 0);

  const DibInfoHeader& h = img.Header();
  EXPECT_EQ(h.size, 40u);
  EXPECT_EQ(h.planes, 1);
  EXPECT_EQ(h.compression, 0u);
  EXPECT_EQ(h.coloursImportant, 0u);
  EXPECT_EQ(h.xPixelsPerMetre, 3780);
  EXPECT_EQ(h.yPixelsPerMetre, 3780);

  // One block: the header copy, the zeroed palette, then the rows.
  EXPECT_EQ(img.StorageSize(), 40u + 4u * c.wantPalette + c.wantImageSize);
  EXPECT_EQ(std::memcmp(img.Storage(), &h, 40), 0);
  EXPECT_EQ(img.Pixels(), img.Storage() + 40 + 4 * c.wantPalette);
  for (int i = 0; i < 4 * c.wantPalette; ++i) ASSERT_EQ(img.Storage()[40 + i], 0) << i;
  EXPECT_STREQ(img.LastError(), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, CreateSizes,
                         ::testing::Values(CreateCase{3, 2, 24, 24, 12, 24, 0},   // stride 9 padded to 12
                                           CreateCase{3, 2, 32, 24, 12, 24, 0},   // 32 bits become 24
                                           CreateCase{3, 2, 16, 24, 12, 24, 0},
                                           CreateCase{9, 1, 4, 4, 8, 8, 16},      // 36 bits -> 8 bytes
                                           CreateCase{9, 2, 3, 4, 8, 16, 16},     // 3 rounds up to 4
                                           CreateCase{33, 1, 1, 1, 8, 8, 2},
                                           CreateCase{1, 1, 0, 1, 4, 4, 2},       // 0 counts as 1
                                           CreateCase{5, 3, 8, 8, 8, 24, 256},
                                           CreateCase{5, 3, 6, 8, 8, 24, 256}),
                         [](const ::testing::TestParamInfo<CreateCase>& param) {
                           const CreateCase& c = param.param;
                           return std::to_string(c.width) + "x" + std::to_string(c.height) + "_depth" +
                                  std::to_string(c.depth);
                         });

struct BadCreate {
  int width, height, depth;
  const char* text;
};

TEST(CxImageCreate, RejectsEmptyNegativeAndHugeSizes) {
  const BadCreate cases[] = {
      {0, 5, 24, kZeroSize},        {5, 0, 24, kZeroSize},          {-1, 5, 24, kZeroSize},
      {5, INT_MIN, 8, kZeroSize},   {100000, 100000, 24, kNoMemory}, {INT_MAX, INT_MAX, 24, kNoMemory},
      {INT_MAX, 1, 32, kNoMemory},
  };
  for (const BadCreate& c : cases) {
    CxImage img;
    ASSERT_NE(img.Create(2, 2, 24), nullptr);
    EXPECT_EQ(img.Create(c.width, c.height, c.depth), nullptr) << c.width << "x" << c.height;
    EXPECT_STREQ(img.LastError(), c.text);
    // The old content is gone and the image reports no size.
    EXPECT_TRUE(img.IsEmpty());
    EXPECT_EQ(img.Width(), 0);
    EXPECT_EQ(img.Height(), 0);
    EXPECT_EQ(img.RowPointer(0), nullptr);
  }
}

TEST(CxImageCreate, FreshImageIsEmpty) {
  CxImage img;
  EXPECT_TRUE(img.IsEmpty());
  EXPECT_STREQ(img.LastError(), "");
  EXPECT_EQ(img.Header().xPixelsPerMetre, 3780);
  EXPECT_EQ(img.PixelAt(0, 0), Bgra{});
  EXPECT_EQ(img.PaletteIndexAt(0, 0), 0);
  EXPECT_EQ(img.NearestPaletteIndex(Bgra{1, 2, 3, 0}), 0);
  EXPECT_EQ(img.ToBitmap(), nullptr);
  img.SetPixelAt(0, 0, Bgra{1, 2, 3, 0});  // no storage: ignored
  EXPECT_TRUE(img.FreeStorage());
}

TEST(CxImageRows, RowPointerAddressesStoredRowsBottomFirst) {
  CxImage img;
  ASSERT_NE(img.Create(3, 4, 24), nullptr);
  EXPECT_EQ(img.RowPointer(0), img.Pixels());
  EXPECT_EQ(img.RowPointer(3), img.Pixels() + 3 * 12);
  EXPECT_EQ(img.RowPointer(4), nullptr);
  EXPECT_EQ(img.RowPointer(-1), nullptr);
}

TEST(CxImagePixels, TrueColourAccessAndOutsideReads) {
  CxImage img;
  ASSERT_NE(img.Create(3, 2, 24), nullptr);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) img.SetPixelAt(x, y, Bgra{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 0});
  }
  // Stored bytes: blue, green, red.
  EXPECT_EQ(img.RowPointer(1)[6], 2);
  EXPECT_EQ(img.RowPointer(1)[7], 1);
  EXPECT_EQ(img.RowPointer(1)[8], 7);
  EXPECT_EQ(img.PixelAt(2, 1), (Bgra{2, 1, 7, 0}));

  // Outside the image every read answers pixel (0, 0).
  const Bgra origin{0, 0, 7, 0};
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}, std::pair{INT_MIN, INT_MAX}}) {
    EXPECT_EQ(img.PixelAt(x, y), origin) << x << "," << y;
  }
  // Writes outside are dropped.
  img.SetPixelAt(-1, 0, Bgra{9, 9, 9, 0});
  img.SetPixelAt(3, 1, Bgra{9, 9, 9, 0});
  EXPECT_EQ(img.PixelAt(0, 0), origin);

  // The colour-value form takes red in the lowest byte.
  img.SetPixelAt(1, 0, MakeColour(10, 20, 30));
  EXPECT_EQ(img.PixelAt(1, 0), (Bgra{30, 20, 10, 0}));
}

TEST(CxImagePalette, IndexPackingPerDepth) {
  {
    CxImage img;
    ASSERT_NE(img.Create(3, 1, 4), nullptr);
    img.SetPaletteIndexAt(0, 0, 5);
    img.SetPaletteIndexAt(1, 0, 9);
    EXPECT_EQ(img.Pixels()[0], 0x59);
    img.SetPaletteIndexAt(2, 0, 0x1C);  // masked to the depth
    EXPECT_EQ(img.Pixels()[1] & 0xF0, 0xC0);
    EXPECT_EQ(img.PaletteIndexAt(0, 0), 5);
    EXPECT_EQ(img.PaletteIndexAt(1, 0), 9);
    EXPECT_EQ(img.PaletteIndexAt(2, 0), 0xC);
    img.SetPaletteIndexAt(1, 0, 3);  // the neighbour's nibble stays
    EXPECT_EQ(img.Pixels()[0], 0x53);
  }
  {
    CxImage img;
    ASSERT_NE(img.Create(10, 1, 1), nullptr);
    std::memset(img.Pixels(), 0, img.RowStride());
    img.SetPaletteIndexAt(0, 0, 1);
    img.SetPaletteIndexAt(9, 0, 1);
    EXPECT_EQ(img.Pixels()[0], 0x80);
    EXPECT_EQ(img.Pixels()[1], 0x40);
    EXPECT_EQ(img.PaletteIndexAt(0, 0), 1);
    EXPECT_EQ(img.PaletteIndexAt(1, 0), 0);
    img.SetPaletteIndexAt(0, 0, 0);
    EXPECT_EQ(img.Pixels()[0], 0x00);
  }
  {
    CxImage img;
    ASSERT_NE(img.Create(2, 2, 8), nullptr);
    img.SetPaletteIndexAt(1, 1, 200);
    EXPECT_EQ(img.RowPointer(1)[1], 200);
    img.SetPaletteIndexAt(0, 0, 17);
    // Outside the image: the first byte of the pixel data.
    EXPECT_EQ(img.PaletteIndexAt(-1, 0), 17);
    EXPECT_EQ(img.PaletteIndexAt(2, 1), 17);
  }
  {
    CxImage img;
    ASSERT_NE(img.Create(2, 2, 24), nullptr);
    EXPECT_EQ(img.PaletteIndexAt(0, 0), 0);  // no palette
  }
}

TEST(CxImagePalette, EntriesAndNearestIndex) {
  CxImage img;
  ASSERT_NE(img.Create(4, 1, 4), nullptr);
  img.SetPaletteEntry(1, Bgra{0, 0, 200, 0});
  img.SetPaletteEntry(2, Bgra{0, 0, 100, 0});
  img.SetPaletteEntry(3, Bgra{0, 0, 100, 0});  // same colour as 2: the first one wins
  img.SetPaletteEntry(16, Bgra{1, 1, 1, 0});  // no such entry: ignored
  EXPECT_EQ(img.PaletteEntry(1), (Bgra{0, 0, 200, 0}));
  EXPECT_EQ(img.PaletteEntry(16), Bgra{});
  EXPECT_EQ(img.PaletteEntry(-1), Bgra{});

  EXPECT_EQ(img.NearestPaletteIndex(Bgra{0, 0, 110, 0}), 2);
  EXPECT_EQ(img.NearestPaletteIndex(Bgra{0, 0, 190, 0}), 1);
  EXPECT_EQ(img.NearestPaletteIndex(Bgra{0, 0, 20, 0}), 0);  // entries 4..15 are black too; 0 comes first
  // A changed palette is not answered from the cache.
  img.SetPaletteEntry(5, Bgra{0, 0, 20, 0});
  EXPECT_EQ(img.NearestPaletteIndex(Bgra{0, 0, 20, 0}), 5);

  // Pixels of a palette image read and write through the palette.
  img.SetPixelAt(3, 0, Bgra{0, 0, 180, 0});
  EXPECT_EQ(img.PaletteIndexAt(3, 0), 1);
  EXPECT_EQ(img.PixelAt(3, 0), (Bgra{0, 0, 200, 0}));
}

BitmapPtr Gradient24(int w, int h) {
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, MakeColour(x * 10, y * 10, x + y));
  }
  return b;
}

TEST(CxImageBitmap, LoadFromBitmapCopiesPixelsBottomUp) {
  const BitmapPtr src = Gradient24(5, 3);
  CxImage img;
  ASSERT_TRUE(img.LoadFromBitmap(src.get())) << img.LastError();
  EXPECT_EQ(img.Width(), 5);
  EXPECT_EQ(img.Height(), 3);
  EXPECT_EQ(img.BitsPerPixel(), 24);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Stored row y is picture row height - 1 - y.
      EXPECT_EQ(ToColour(img.PixelAt(x, y)), src->GetPixel(x, 2 - y)) << x << "," << y;
    }
  }
  const BitmapPtr back = img.ToBitmap();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Bits(), src->Bits());
}

TEST(CxImageBitmap, PaletteBitmapsKeepDepthAndPalette) {
  BitmapPtr src = Bitmap::Create(3, 2, 4);
  src->Palette()[0] = Bgra{1, 2, 3, 0};
  src->Palette()[7] = Bgra{70, 80, 90, 0};
  src->TopRow(0)[0] = 0x70;  // pixel (0, 0) -> entry 7
  CxImage img;
  ASSERT_TRUE(img.LoadFromBitmap(src.get()));
  EXPECT_EQ(img.BitsPerPixel(), 4);
  EXPECT_EQ(img.PixelAt(0, 1), (Bgra{70, 80, 90, 0}));
  EXPECT_EQ(img.PixelAt(1, 1), (Bgra{1, 2, 3, 0}));
  const BitmapPtr back = img.ToBitmap();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->BitsPerPixel(), 4);
  EXPECT_EQ(back->Palette(), src->Palette());
  EXPECT_EQ(back->Bits(), src->Bits());

  // A given palette replaces the bitmap's colours for its indices.
  const std::vector<Bgra> realised = {Bgra{9, 9, 9, 0}};
  ASSERT_TRUE(img.LoadFromBitmap(src.get(), &realised));
  EXPECT_EQ(img.PixelAt(1, 1), (Bgra{9, 9, 9, 0}));
  EXPECT_EQ(img.PixelAt(0, 1), (Bgra{70, 80, 90, 0}));
}

TEST(CxImageBitmap, LoadFailuresLeaveAnEmptyImage) {
  CxImage img;
  ASSERT_NE(img.Create(4, 4, 24), nullptr);
  EXPECT_FALSE(img.LoadFromBitmap(nullptr));
  EXPECT_TRUE(img.IsEmpty());
  EXPECT_EQ(img.Width(), 0);
  EXPECT_STRNE(img.LastError(), "");

  BitmapPtr broken = Gradient24(4, 4);
  broken->Bits().resize(10);  // fewer bytes than its rows need
  EXPECT_FALSE(img.LoadFromBitmap(broken.get()));
  EXPECT_STREQ(img.LastError(), "GetDIBits failed");
  EXPECT_TRUE(img.IsEmpty());

  BitmapPtr noPalette = Bitmap::Create(4, 4, 8);
  noPalette->Palette().clear();
  EXPECT_FALSE(img.LoadFromBitmap(noPalette.get()));
  EXPECT_STREQ(img.LastError(), "GetDIBits failed");
}

TEST(CxImageMove, MovingHandsTheBlockOver) {
  CxImage a;
  ASSERT_NE(a.Create(2, 2, 24), nullptr);
  a.SetPixelAt(1, 1, Bgra{5, 6, 7, 0});
  CxImage b(std::move(a));
  EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(b.PixelAt(1, 1), (Bgra{5, 6, 7, 0}));
  CxImage c;
  c = std::move(b);
  EXPECT_EQ(c.PixelAt(1, 1), (Bgra{5, 6, 7, 0}));
  EXPECT_EQ(c.RowPointer(1), c.Pixels() + c.RowStride());
}

}  // namespace
}  // namespace trufflo
