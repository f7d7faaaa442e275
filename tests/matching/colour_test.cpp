// Counting, finding and splitting by colour, drawing frames, cropping.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <vector>

#include "game/pixels/matching.h"
#include "tests/matching/pictures.h"

namespace trufflo {
namespace {

using testpics::Noise;
using testpics::Solid;

const Colour kRed = MakeColour(255, 0, 0);
const Colour kBlack = MakeColour(0, 0, 0);
const Colour kGreen = MakeColour(0, 255, 0);

class ColourTest : public ::testing::Test {
 protected:
  void TearDown() override { SetMatchTolerance(0); }
};

TEST_F(ColourTest, CountUsesAClosedRangePerChannel) {
  const Colour c = MakeColour(100, 150, 200);
  BitmapPtr img = Solid(6, 2, kBlack);
  img->SetPixel(0, 0, MakeColour(125, 150, 200));  // red + 25
  img->SetPixel(1, 0, MakeColour(100, 125, 200));  // green - 25
  img->SetPixel(2, 0, MakeColour(100, 150, 225));  // blue + 25
  img->SetPixel(3, 0, MakeColour(126, 150, 200));  // red + 26
  img->SetPixel(4, 0, MakeColour(100, 150, 174));  // blue - 26
  img->SetPixel(5, 0, c);
  img->SetPixel(0, 1, MakeColour(125, 175, 225));  // all three + 25
  EXPECT_EQ(CountColourPixels(img.get(), c, 25), 5);
  EXPECT_EQ(CountColourPixels(img.get(), c, 26), 7);
  EXPECT_EQ(CountColourPixels(img.get(), c, 0), 1);
  EXPECT_EQ(CountColourPixels(img.get(), c, -1), 0);
  EXPECT_EQ(CountColourPixels(img.get(), kBlack, 0), 5);
  EXPECT_EQ(CountColourPixels(img.get(), kBlack, 255), 12);
  EXPECT_EQ(CountColourPixels(nullptr, kBlack, 255), 0);
  // The match tolerance plays no part here.
  SetMatchTolerance(200);
  EXPECT_EQ(CountColourPixels(img.get(), c, 0), 1);
}

// A tolerance beyond the channel range accepts every pixel, however large.
TEST_F(ColourTest, TolerancesBeyondTheChannelRangeAcceptEverything) {
  const BitmapPtr img = Noise(7, 5, 31, 0, 255);
  const BitmapPtr tpl = Noise(3, 2, 32, 0, 255);
  const Colour c = MakeColour(10, 245, 128);
  for (const int tolerance : {255, 256, 1000, INT_MAX - 255, INT_MAX}) {
    EXPECT_EQ(CountColourPixels(img.get(), c, tolerance), 35) << tolerance;
    BitmapPtr split;
    EXPECT_TRUE(ReduceToTwoColours(img.get(), c, kBlack, split, tolerance)) << tolerance;
    EXPECT_EQ(CountColourPixels(split.get(), c, 0), 35) << tolerance;

    SetMatchTolerance(tolerance);
    Point out;
    EXPECT_TRUE(FindColourPixel(img.get(), c, out, 0, 0, 7, 5, 0, 1, false)) << tolerance;
    EXPECT_EQ(out, (Point{6, 0})) << tolerance;
    out = Point{};
    EXPECT_TRUE(FindTemplate(img.get(), tpl.get(), out)) << tolerance;
    EXPECT_EQ(out, (Point{1, 1})) << tolerance;
    out = Point{};
    EXPECT_TRUE(FindTemplateLoose(img.get(), tpl.get(), out, 20)) << tolerance;
    EXPECT_EQ(out, (Point{1, 1})) << tolerance;
  }
}

TEST_F(ColourTest, CountTestsPaletteColours) {
  BitmapPtr img = Bitmap::Create(5, 1, 4);
  img->Palette()[0] = ToBgra(MakeColour(10, 10, 10));
  img->Palette()[3] = ToBgra(MakeColour(200, 20, 20));
  img->TopRow(0)[0] = 0x30;  // pixels 3, 0
  img->TopRow(0)[1] = 0x03;  // pixels 0, 3
  EXPECT_EQ(CountColourPixels(img.get(), MakeColour(205, 25, 15), 5), 2);
  EXPECT_EQ(CountColourPixels(img.get(), MakeColour(205, 25, 15), 4), 0);
  EXPECT_EQ(CountColourPixels(img.get(), MakeColour(10, 10, 10), 0), 3);
}

// A 10 x 8 black picture with red pixels at (6, 1), (2, 3), (2, 5), (8, 5),
// (4, 6) and (9, 7).
BitmapPtr Dots() {
  BitmapPtr img = Solid(10, 8, kBlack);
  for (const Point p : {Point{6, 1}, Point{2, 3}, Point{2, 5}, Point{8, 5}, Point{4, 6}, Point{9, 7}}) {
    img->SetPixel(p.x, p.y, kRed);
  }
  return img;
}

struct FindCase {
  const char* what;
  int x0, y0, x1, y1, mode, direction;
  bool inclusive;
  bool found;
  Point out;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

class FindColourPixelCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindColourPixelCases, FindsTheExtremePixel) {
  const FindCase c = GetParam();
  const BitmapPtr img = Dots();
  Point out{55, 55};
  EXPECT_EQ(FindColourPixel(img.get(), kRed, out, c.x0, c.y0, c.x1, c.y1, c.mode, c.direction, c.inclusive), c.found);
  EXPECT_EQ(out, c.out);
}

const Point kNone{-1, -1};
const Point kKept{55, 55};

INSTANTIATE_TEST_SUITE_P(
    Table, FindColourPixelCases,
    ::testing::Values(
        FindCase{"leftmost, topmost among equal x", 0, 0, 10, 8, 0, 0, false, true, {2, 3}},
        FindCase{"rightmost", 0, 0, 10, 8, 0, 1, false, true, {9, 7}},
        FindCase{"rightmost, topmost among equal x", 0, 0, 9, 8, 0, 1, false, true, {8, 5}},
        FindCase{"first row from the top", 0, 0, 10, 8, 1, 0, false, true, {6, 1}},
        FindCase{"first row from the bottom, its leftmost match", 0, 0, 10, 8, 1, 1, false, true, {9, 7}},
        FindCase{"bottom-up from y1 - 1", 0, 0, 10, 7, 1, 1, false, true, {4, 6}},
        FindCase{"bottom-up, leftmost of a row with two", 0, 0, 10, 6, 1, 1, false, true, {2, 5}},
        FindCase{"top-down, leftmost of a row with two", 0, 4, 10, 8, 1, 0, false, true, {2, 5}},
        FindCase{"bounds exclusive: nothing inside", 3, 2, 8, 6, 0, 0, false, false, kNone},
        FindCase{"inclusive reaches x1 and y1", 3, 2, 8, 6, 0, 0, true, true, {4, 6}},
        FindCase{"inclusive, mode 1 from the top", 3, 2, 8, 6, 1, 0, true, true, {8, 5}},
        FindCase{"ends beyond the picture are clipped", 0, 0, 1000, 1000, 0, 1, false, true, {9, 7}},
        FindCase{"inclusive at the picture's edge", 0, 0, 9, 7, 1, 1, true, true, {9, 7}},
        FindCase{"INT_MAX end with inclusive", 0, 0, INT_MAX, INT_MAX, 0, 1, true, true, {9, 7}},
        FindCase{"negative starts are clipped to 0", -5, -5, 3, 4, 0, 0, false, true, {2, 3}},
        FindCase{"start at the width: not searched", 10, 0, 10, 8, 0, 0, false, false, kKept},
        FindCase{"start beyond the width: not searched", 50, 0, 60, 8, 0, 0, false, false, kKept},
        FindCase{"start at the height: not searched", 0, 8, 10, 9, 1, 0, false, false, kKept},
        FindCase{"empty range is searched but finds nothing", 5, 5, 2, 2, 0, 0, false, false, kNone},
        FindCase{"unknown mode", 0, 0, 10, 8, 2, 0, false, false, kNone},
        FindCase{"unknown direction", 0, 0, 10, 8, 0, 2, false, false, kNone},
        FindCase{"mode 1, unknown direction", 0, 0, 10, 8, 1, -1, false, false, kNone}));

TEST_F(ColourTest, FindColourPixelUsesTheMatchTolerance) {
  BitmapPtr img = Solid(6, 4, kBlack);
  img->SetPixel(3, 2, MakeColour(250, 4, 0));
  Point out;
  EXPECT_FALSE(FindColourPixel(img.get(), kRed, out, 0, 0, 6, 4, 0, 0, false));
  EXPECT_EQ(out, kNone);
  SetMatchTolerance(5);
  EXPECT_TRUE(FindColourPixel(img.get(), kRed, out, 0, 0, 6, 4, 0, 0, false));
  EXPECT_EQ(out, (Point{3, 2}));
  SetMatchTolerance(-1);
  EXPECT_FALSE(FindColourPixel(img.get(), MakeColour(250, 4, 0), out, 0, 0, 6, 4, 1, 0, false));
}

TEST_F(ColourTest, FindColourPixelOnPalettePicturesIsExact) {
  BitmapPtr img = Bitmap::Create(9, 3, 1);
  img->Palette()[1] = ToBgra(MakeColour(250, 0, 0));
  img->TopRow(1)[0] = 0x20;  // pixel (2, 1)
  img->TopRow(2)[1] = 0x80;  // pixel (8, 2)
  SetMatchTolerance(10);
  Point out;
  EXPECT_FALSE(FindColourPixel(img.get(), kRed, out, 0, 0, 9, 3, 0, 1, false));
  EXPECT_TRUE(FindColourPixel(img.get(), MakeColour(250, 0, 0), out, 0, 0, 9, 3, 0, 1, false));
  EXPECT_EQ(out, (Point{8, 2}));
  EXPECT_TRUE(FindColourPixel(img.get(), MakeColour(250, 0, 0), out, 0, 0, 9, 3, 1, 0, false));
  EXPECT_EQ(out, (Point{2, 1}));
}

TEST_F(ColourTest, FindColourPixelOnNullLeavesOutAlone) {
  Point out{3, 3};
  EXPECT_FALSE(FindColourPixel(nullptr, kRed, out, 0, 0, 5, 5, 0, 0, true));
  EXPECT_EQ(out, (Point{3, 3}));
}

TEST_F(ColourTest, ReduceToTwoColoursSplitsAndCounts) {
  const Colour fg = MakeColour(147, 255, 26);
  const Colour bg = MakeColour(255, 255, 255);
  BitmapPtr img = Solid(4, 2, MakeColour(40, 40, 40));
  img->SetPixel(1, 0, MakeColour(147 + 35, 255 - 35, 26));  // within 35
  img->SetPixel(2, 1, MakeColour(147, 255, 26 + 36));       // just outside
  BitmapPtr out;
  ASSERT_TRUE(ReduceToTwoColours(img.get(), fg, bg, out, 35));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->BitsPerPixel(), 24);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out->GetPixel(x, y), (x == 1 && y == 0) ? fg : bg) << x << "," << y;
  }
  // The input is untouched.
  EXPECT_EQ(img->GetPixel(1, 0), MakeColour(182, 220, 26));

  // Nothing near the foreground: false, all background.
  BitmapPtr none;
  EXPECT_FALSE(ReduceToTwoColours(img.get(), MakeColour(0, 0, 255), bg, none, 10));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(CountColourPixels(none.get(), bg, 0), 8);
  EXPECT_FALSE(ReduceToTwoColours(img.get(), fg, bg, none, -1));
  EXPECT_EQ(CountColourPixels(none.get(), bg, 0), 8);
}

TEST_F(ColourTest, ReduceToTwoColoursReplacingItsInput) {
  // The working picture is held in `pic` and reduced in place, as the number
  // reader does; the old picture is released only after it has been read.
  BitmapPtr pic = Noise(30, 20, 7);
  const Colour fg = pic->GetPixel(3, 3);
  ASSERT_TRUE(ReduceToTwoColours(pic.get(), fg, kBlack, pic, 0));
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->GetPixel(3, 3), fg);
  EXPECT_GE(CountColourPixels(pic.get(), fg, 0), 1);
  EXPECT_EQ(CountColourPixels(pic.get(), fg, 0) + CountColourPixels(pic.get(), kBlack, 0), 600);

  // A picture held in `out` that is not the input is released as well.
  BitmapPtr other = Solid(2, 2, kRed);
  ASSERT_TRUE(ReduceToTwoColours(pic.get(), fg, kBlack, other, 0));
  EXPECT_EQ(BitmapSize(other.get()), (PictureSize{30, 20}));

  // No picture: no result.
  BitmapPtr out = Solid(2, 2, kRed);
  EXPECT_FALSE(ReduceToTwoColours(nullptr, fg, kBlack, out, 0));
  EXPECT_EQ(out, nullptr);
}

TEST_F(ColourTest, ReduceToTwoColoursOnPalettePictures) {
  BitmapPtr img = Bitmap::Create(3, 1, 8);
  img->Palette()[0] = ToBgra(kBlack);
  img->Palette()[1] = ToBgra(MakeColour(250, 0, 0));
  img->Palette()[2] = ToBgra(MakeColour(255, 255, 255));
  img->TopRow(0)[0] = 1;
  img->TopRow(0)[1] = 2;
  BitmapPtr out;
  ASSERT_TRUE(ReduceToTwoColours(img.get(), kRed, MakeColour(255, 255, 255), out, 5));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->BitsPerPixel(), 8);
  // Foreground and background become the nearest palette colours.
  EXPECT_EQ(out->GetPixel(0, 0), MakeColour(250, 0, 0));
  EXPECT_EQ(out->GetPixel(1, 0), MakeColour(255, 255, 255));
  EXPECT_EQ(out->GetPixel(2, 0), MakeColour(255, 255, 255));
}

// Whether (x, y) lies on the outline of the inclusive rectangle.
bool OnOutline(int x, int y, int l, int t, int r, int b) {
  const bool inX = x >= l && x <= r;
  const bool inY = y >= t && y <= b;
  return (inX && (y == t || y == b)) || (inY && (x == l || x == r));
}

struct FrameCase {
  int l, t, r, b;
};

TEST(DrawFrame, OutlinesClippedToThePicture) {
  const FrameCase cases[] = {
      {4, 4, 6, 6},                    // the 3 x 3 mark the pick-list reader draws
      {-1, -1, 1, 1},                  // over the top-left corner
      {8, 5, 13, 9},                   // over the bottom-right corner
      {2, 3, 2, 7},                    // a line
      {3, 3, 3, 3},                    // a point
      {7, 6, 1, 2},                    // corners given the other way round
      {-20, -20, -10, -10},            // wholly outside
      {INT_MIN, 2, INT_MAX, 5},        // huge
      {-1, -1, 12, 10},                // just around the picture: nothing inside changes
  };
  for (const FrameCase& c : cases) {
    const BitmapPtr original = Noise(12, 10, 3);
    BitmapPtr img = original->Clone();
    DrawFrameOnBitmap(img.get(), c.l, c.t, c.r, c.b);
    const int l = std::min(c.l, c.r), r = std::max(c.l, c.r), t = std::min(c.t, c.b), b = std::max(c.t, c.b);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        const Colour want = OnOutline(x, y, l, t, r, b) ? kGreen : original->GetPixel(x, y);
        ASSERT_EQ(img->GetPixel(x, y), want) << c.l << "," << c.t << "," << c.r << "," << c.b << " at " << x << ","
                                             << y;
      }
    }
  }
  DrawFrameOnBitmap(nullptr, 0, 0, 1, 1);  // nothing to draw on
}

TEST(DrawFrame, PalettePicturesGetTheNearestEntry) {
  BitmapPtr img = Bitmap::Create(6, 5, 4);
  img->Palette()[2] = ToBgra(MakeColour(20, 230, 10));
  DrawFrameOnBitmap(img.get(), 1, 1, 3, 3);
  EXPECT_EQ(img->GetPixel(1, 1), MakeColour(20, 230, 10));
  EXPECT_EQ(img->GetPixel(3, 2), MakeColour(20, 230, 10));
  EXPECT_EQ(img->GetPixel(2, 2), kBlack);
}

TEST(Crop, CopiesTheInclusiveRectangle) {
  const BitmapPtr src = Noise(20, 15, 4);
  struct Case {
    int l, t, r, b;
  } cases[] = {
      {3, 2, 9, 7}, {0, 0, 19, 14}, {-3, -2, 4, 5}, {15, 10, 25, 20}, {30, 30, 33, 31}, {-10, -10, -1, -1}, {5, 5, 5, 5},
  };
  for (const Case& c : cases) {
    const BitmapPtr out = CropBitmap(src.get(), c.l, c.t, c.r, c.b);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(BitmapSize(out.get()), (PictureSize{c.r - c.l + 1, c.b - c.t + 1}));
    for (int y = 0; y < out->Height(); ++y) {
      for (int x = 0; x < out->Width(); ++x) {
        const int sx = c.l + x, sy = c.t + y;
        const bool inside = sx >= 0 && sy >= 0 && sx < 20 && sy < 15;
        ASSERT_EQ(out->GetPixel(x, y), inside ? src->GetPixel(sx, sy) : kBlack) << sx << "," << sy;
      }
    }
  }
}

TEST(Crop, PalettePicturesKeepDepthPaletteAndIndices) {
  for (const int depth : {1, 4, 8}) {
    BitmapPtr src = Bitmap::Create(21, 3, depth);
    const int entries = src->PaletteSize();
    for (int i = 0; i < entries; ++i) src->Palette()[static_cast<std::size_t>(i)] = ToBgra(MakeColour(i, 255 - i, 7));
    for (std::size_t i = 0; i < src->Bits().size(); ++i) src->Bits()[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (const int left : {-3, 0, 1, 3, 5, 7}) {
      const BitmapPtr out = CropBitmap(src.get(), left, 1, left + 12, 2);
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(out->BitsPerPixel(), depth);
      EXPECT_EQ(out->Palette(), src->Palette());
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 13; ++x) {
          const int sx = left + x;
          const Colour want = sx >= 0 ? src->GetPixel(sx, 1 + y) : ToColour(src->Palette()[0]);
          ASSERT_EQ(out->GetPixel(x, y), want) << "depth " << depth << " left " << left << " x " << x;
        }
      }
    }
  }
}

TEST(Crop, BadInputGivesNoPicture) {
  const BitmapPtr src = Noise(8, 8, 5);
  BitmapPtr broken = src->Clone();
  broken->Bits().resize(5);
  EXPECT_EQ(CropBitmap(nullptr, 0, 0, 3, 3), nullptr);
  EXPECT_EQ(CropBitmap(broken.get(), 0, 0, 3, 3), nullptr);
  EXPECT_EQ(CropBitmap(src.get(), 4, 0, 3, 3), nullptr);   // right < left
  EXPECT_EQ(CropBitmap(src.get(), 0, 4, 3, 3), nullptr);   // bottom < top
  EXPECT_EQ(CropBitmap(src.get(), INT_MIN, 0, INT_MAX, 3), nullptr);  // wider than any picture
  EXPECT_EQ(CropBitmap(src.get(), 0, INT_MIN, 3, INT_MAX), nullptr);
  EXPECT_EQ(CropBitmap(src.get(), 0, 0, 200000, 200000), nullptr);  // more than 2^31 bytes
}

TEST(PictureSizeOf, NullIsEmpty) {
  EXPECT_EQ(BitmapSize(nullptr), (PictureSize{0, 0}));
  const BitmapPtr b = Solid(7, 3, kBlack);
  EXPECT_EQ(BitmapSize(b.get()), (PictureSize{7, 3}));
}

}  // namespace
}  // namespace trufflo
