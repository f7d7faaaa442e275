#include "game/pixels/bmp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace trufflo {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::size_t at, std::uint32_t v, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

int Entries(int depth) { return depth == 24 ? 0 : 1 << depth; }

// The colour the test pictures have at (x, y), y from the top.
Colour Expected(int depth, int x, int y) {
  if (depth == 24) return MakeColour(x * 40, y * 50, x + y * 7);
  const int index = (x + 2 * y) % Entries(depth);
  return MakeColour(index * 13, 255 - index, index * 3);
}

Bgra PaletteColour(int index) { return ToBgra(MakeColour(index * 13, 255 - index, index * 3)); }

// A valid file of the test picture: `headerSize` 12 (core header), 40 or
// longer; rows bottom-up, or top-down with a negative height.
Bytes BuildBmp(int width, int height, int depth, bool topDown, std::uint32_t headerSize = 40) {
  const bool core = headerSize == 12;
  const int entries = Entries(depth);
  const std::size_t entrySize = core ? 3 : 4;
  const std::size_t stride = ((static_cast<std::size_t>(width) * depth + 31) / 32) * 4;
  const std::size_t offset = 14 + headerSize + entrySize * static_cast<std::size_t>(entries);
  Bytes b(offset + stride * static_cast<std::size_t>(height), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<std::uint32_t>(b.size()));
  Put(b, 10, static_cast<std::uint32_t>(offset));
  Put(b, 14, headerSize);
  if (core) {
    Put(b, 18, static_cast<std::uint32_t>(width), 2);
    Put(b, 20, static_cast<std::uint32_t>(height), 2);
    Put(b, 22, 1, 2);
    Put(b, 24, static_cast<std::uint32_t>(depth), 2);
  } else {
    Put(b, 18, static_cast<std::uint32_t>(width));
    Put(b, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    Put(b, 26, 1, 2);
    Put(b, 28, static_cast<std::uint32_t>(depth), 2);
  }
  for (int i = 0; i < entries; ++i) {
    const Bgra c = PaletteColour(i);
    const std::size_t at = 14 + headerSize + entrySize * static_cast<std::size_t>(i);
    b[at] = c.blue;
    b[at + 1] = c.green;
    b[at + 2] = c.red;
  }
  for (int y = 0; y < height; ++y) {
    const int fileRow = topDown ? y : height - 1 - y;
    std::uint8_t* row = b.data() + offset + stride * static_cast<std::size_t>(fileRow);
    for (int x = 0; x < width; ++x) {
      if (depth == 24) {
        const Bgra c = ToBgra(Expected(24, x, y));
        row[x * 3] = c.blue;
        row[x * 3 + 1] = c.green;
        row[x * 3 + 2] = c.red;
      } else {
        const int index = (x + 2 * y) % entries;
        const int perByte = 8 / depth;
        const int shift = 8 - depth * (x % perByte + 1);
        row[x / perByte] = static_cast<std::uint8_t>(row[x / perByte] | (index << shift));
      }
    }
  }
  return b;
}

struct ReadCase {
  int depth;
  bool topDown;
  std::uint32_t headerSize;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.depth << " bits, " << (c.topDown ? "top-down" : "bottom-up") << ", " << c.headerSize << "-byte header";
}

class ReadBmpValid : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadBmpValid, DecodesEveryPixel) {
  const ReadCase c = GetParam();
  // Widths that leave padding at each depth.
  for (const int width : {1, 3, 9, 13}) {
    const int height = 4;
    const Bytes file = BuildBmp(width, height, c.depth, c.topDown, c.headerSize);
    std::string error = "stale";
    const BitmapPtr b = ReadBmp(file, &error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(b->Width(), width);
    EXPECT_EQ(b->Height(), height);
    EXPECT_EQ(b->BitsPerPixel(), c.depth);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(b->GetPixel(x, y), Expected(c.depth, x, y)) << "width " << width << " at " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ReadBmpValid,
                         ::testing::Values(ReadCase{1, false, 40}, ReadCase{1, true, 40}, ReadCase{4, false, 40},
                                           ReadCase{4, true, 40}, ReadCase{8, false, 40}, ReadCase{8, true, 40},
                                           ReadCase{24, false, 40}, ReadCase{24, true, 40},
                                           ReadCase{24, false, 124},  // version 5 header
                                           ReadCase{8, false, 12}, ReadCase{24, false, 12}),  // core header
                         [](const ::testing::TestParamInfo<ReadCase>& param) {
                           const ReadCase& c = param.param;
                           return std::to_string(c.depth) + "bit_" + (c.topDown ? "topdown" : "bottomup") + "_header" +
                                  std::to_string(c.headerSize);
                         });

TEST(ReadBmp, ShortPaletteLeavesTheRestBlack) {
  Bytes file = BuildBmp(4, 1, 8, false);
  // Claim 4 colours and move the pixel data right behind them.
  Put(file, 46, 4);
  const std::size_t pixelsAt = 14 + 40 + 256 * 4;
  Bytes shortened(file.begin(), file.begin() + 14 + 40 + 4 * 4);
  shortened.insert(shortened.end(), file.begin() + static_cast<std::ptrdiff_t>(pixelsAt), file.end());
  Put(shortened, 10, 14 + 40 + 4 * 4);
  std::string error;
  const BitmapPtr b = ReadBmp(shortened, &error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->Palette()[3], PaletteColour(3));
  EXPECT_EQ(b->Palette()[4], Bgra{});
}

TEST(ReadBmp, IgnoresAWrongFileSizeField) {
  Bytes file = BuildBmp(3, 3, 24, false);
  Put(file, 2, 12345678);
  EXPECT_NE(ReadBmp(file), nullptr);
}

struct Malformed {
  const char* what;
  std::size_t at;
  std::uint32_t value;
  int bytes;
  const char* errorPart;
};

TEST(ReadBmp, RejectsMalformedHeaders) {
  const Malformed cases[] = {
      {"signature", 0, 'X', 1, "signature"},
      {"header size 0", 14, 0, 4, "header size"},
      {"header size 13", 14, 13, 4, "header size"},
      {"header size beyond the file", 14, 124 + 1, 4, "header size"},
      {"width 0", 18, 0, 4, "width"},
      {"negative width", 18, static_cast<std::uint32_t>(-5), 4, "width"},
      {"height 0", 22, 0, 4, "height"},
      {"most negative height", 22, 0x80000000u, 4, "height"},
      {"huge height", 22, 0x7FFFFFFFu, 4, "past the end"},
      {"huge width", 18, 0x7FFFFFFFu, 4, "past the end"},
      {"two planes", 26, 2, 2, "plane"},
      {"16 bits", 28, 16, 2, "depth"},
      {"32 bits", 28, 32, 2, "depth"},
      {"2 bits", 28, 2, 2, "depth"},
      {"run-length compression", 30, 1, 4, "compress"},
      {"bit fields", 30, 3, 4, "compress"},
      {"more colours than the depth has", 46, 257, 4, "palette"},
      {"offset inside the palette", 10, 14 + 40 + 10, 4, "offset"},
      {"offset inside the headers", 10, 2, 4, "offset"},
      {"offset past the end", 10, 0xFFFFFFF0u, 4, "past the end"},
  };
  for (const Malformed& c : cases) {
    Bytes file = BuildBmp(5, 4, 8, false);
    Put(file, c.at, c.value, c.bytes);
    std::string error;
    EXPECT_EQ(ReadBmp(file, &error), nullptr) << c.what;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReadBmp, RejectsPaletteBeyondTheFile) {
  Bytes file = BuildBmp(2, 1, 8, false);
  file.resize(14 + 40 + 100);  // ends inside the palette
  std::string error;
  EXPECT_EQ(ReadBmp(file, &error), nullptr);
  EXPECT_NE(error.find("palette"), std::string::npos) << error;
}

TEST(ReadBmp, EveryTruncationFailsCleanly) {
  for (const int depth : {1, 4, 8, 24}) {
    const Bytes file = BuildBmp(6, 3, depth, depth == 8);
    for (std::size_t n = 0; n < file.size(); ++n) {
      const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
      std::string error;
      EXPECT_EQ(ReadBmp(cut, &error), nullptr) << "depth " << depth << ", " << n << " bytes";
      EXPECT_FALSE(error.empty());
    }
    EXPECT_NE(ReadBmp(file), nullptr);
  }
}

TEST(ReadBmp, HugeDimensionsInATinyFileAreRejectedWithoutAllocating) {
  Bytes file = BuildBmp(1, 1, 24, false);
  Put(file, 18, 60000);
  Put(file, 22, static_cast<std::uint32_t>(-60000));
  std::string error;
  EXPECT_EQ(ReadBmp(file, &error), nullptr);
  EXPECT_NE(error.find("past the end"), std::string::npos) << error;
}

TEST(WriteBmp, TwentyFourBitRoundTripAndPaletteExpansion) {
  for (const int depth : {1, 4, 8, 24}) {
    const BitmapPtr src = ReadBmp(BuildBmp(7, 5, depth, false));
    ASSERT_NE(src, nullptr);
    const Bytes file = EncodeBmp24(*src);
    // 7 pixels of 3 bytes padded to 24 bytes per row.
    ASSERT_EQ(file.size(), 14u + 40u + 24u * 5u);
    EXPECT_EQ(file[28], 24);
    const BitmapPtr back = ReadBmp(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->BitsPerPixel(), 24);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) ASSERT_EQ(back->GetPixel(x, y), src->GetPixel(x, y)) << depth;
    }
  }
}

TEST(WriteBmp, FilesOnDisk) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("trufflo_bmp_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "pic.bmp").string();
  const BitmapPtr src = ReadBmp(BuildBmp(4, 3, 24, true));
  ASSERT_NE(src, nullptr);
  std::string error;
  ASSERT_TRUE(WriteBmp24File(path, *src, &error)) << error;
  const BitmapPtr back = ReadBmpFile(path, &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->Bits(), src->Bits());

  EXPECT_EQ(ReadBmpFile((dir / "missing.bmp").string(), &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  EXPECT_FALSE(WriteBmp24File((dir / "no" / "such" / "dir.bmp").string(), *src, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(WriteBmp, MalformedBitmapIsNotEncoded) {
  BitmapPtr b = Bitmap::Create(4, 4, 24);
  b->Bits().resize(3);
  EXPECT_TRUE(EncodeBmp24(*b).empty());
}

}  // namespace
}  // namespace trufflo
