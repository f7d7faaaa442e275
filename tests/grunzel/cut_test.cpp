// The committed pictures and glyph table are what cutting the game gives, and
// the glyph table has the reader's format.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "tools/cut/cuts.h"
#include "res/glyph_table.h"

namespace grunzel {
namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(Cut, CuttingAgainGivesTheCommittedFilesByteForByte) {
  std::string error;
  const std::vector<cut::OutputFile> files = cut::AllOutputs(&error);
  ASSERT_FALSE(files.empty()) << error;
  EXPECT_EQ(files.size(), 40u + 2u);
  for (const cut::OutputFile& f : files) {
    const std::vector<unsigned char> committed = ReadFile(std::string(GRUNZEL_SOURCE_DIR) + "/res/" + f.name);
    EXPECT_EQ(committed, f.bytes) << f.name << " differs from a fresh cut: run grunzel_cut";
  }
}

TEST(Cut, PicturesHaveTheirListedSizes) {
  const std::map<int, std::pair<int, int>> kSizes = {
      {988, {23, 23}}, {994, {23, 23}}, {184, {15, 15}}, {182, {13, 13}}, {157, {9, 9}},  {194, {9, 9}},
      {171, {19, 19}}, {205, {19, 19}}, {173, {12, 27}}, {174, {12, 27}}, {996, {7, 25}}, {997, {6, 25}},
      {998, {7, 23}},  {172, {9, 9}},   {175, {9, 9}},   {206, {8, 6}},   {995, {33, 28}}, {192, {9, 9}},
      {193, {9, 9}},   {202, {7, 5}},   {203, {9, 4}},   {188, {9, 9}},   {189, {9, 9}},   {199, {7, 5}},
      {186, {9, 9}},   {187, {9, 9}},   {198, {11, 4}},  {176, {7, 7}},   {177, {7, 7}},   {195, {9, 6}},
      {196, {9, 5}},   {178, {7, 7}},   {201, {8, 7}},   {179, {7, 7}},   {200, {7, 7}},   {180, {7, 7}},
      {181, {7, 7}},   {183, {11, 11}}, {185, {11, 11}}, {204, {12, 7}}};
  const std::vector<cut::Picture> pictures = cut::CutPictures();
  ASSERT_EQ(pictures.size(), kSizes.size());
  for (const cut::Picture& p : pictures) {
    ASSERT_TRUE(kSizes.count(p.id)) << p.id;
    EXPECT_EQ(p.pixels.Width(), kSizes.at(p.id).first) << p.id;
    EXPECT_EQ(p.pixels.Height(), kSizes.at(p.id).second) << p.id;
  }
}

TEST(Cut, AnchorStripesHaveTheirColours) {
  std::map<int, Canvas> byId;
  for (cut::Picture& p : cut::CutPictures()) byId.emplace(p.id, std::move(p.pixels));
  auto column = [&](int id, int x, Rgb c) {
    for (int y = 0; y < byId.at(id).Height(); ++y) EXPECT_EQ(byId.at(id).At(x, y), c) << id << " (" << x << ", " << y << ")";
  };
  for (int x = 0; x < 2; ++x) {
    column(996, x, Hex(0xFF9600));
    column(997, x, Hex(0xFF9600));
    column(998, x, Hex(0xEE910C));
  }
  for (int x = 2; x < 7; ++x) column(996, x, Hex(0xFEE202));
  for (int x = 2; x < 6; ++x) column(997, x, Hex(0xF2E14E));
  EXPECT_EQ(byId.at(998).At(4, 0), Hex(0xFADD02));
  EXPECT_EQ(byId.at(998).At(4, 22), Hex(0xE7C300));
  for (int x = 0; x < 12; ++x) {
    for (int y : {0, 1, 25, 26}) {
      EXPECT_EQ(byId.at(173).At(x, y), Hex(0xFF9600));
      EXPECT_EQ(byId.at(174).At(x, y), Hex(0xFF9600));
    }
    EXPECT_EQ(byId.at(173).At(x, 2), Hex(0xFCE001));
    EXPECT_EQ(byId.at(173).At(x, 24), Hex(0xE6C100));
    for (int y = 2; y < 25; ++y) EXPECT_EQ(byId.at(174).At(x, y), Hex(0xFEE202));
  }
  EXPECT_EQ(byId.at(988).At(0, 0), Hex(0x0A2E40));
}

TEST(GlyphTable, OneSectionOfSixtyFiveDigitsStartingWithTheZero) {
  using trufflo::kGlyphTableSize;
  ASSERT_GT(kGlyphTableSize, 4u);
  const int* t = trufflo::kGlyphTable;
  EXPECT_EQ(t[0], 2001);
  EXPECT_EQ(t[1], 0);
  EXPECT_EQ(t[2], 0);
  EXPECT_EQ(t[kGlyphTableSize - 1], 2000);
  const std::vector<int> firstZero = {3, 3, 3, 0, 2, 2, 2, 1, 2, 0, 2, 1, 3, 2, 1, 0, 2, 1, 3, 2, 1, 0, 1, 2, 4,
                                      1, 1, 0, 1, 2, 4, 1, 1, 0, 1, 2, 4, 1, 1, 0, 2, 1, 3, 2, 1, 0, 2, 2, 2, 2,
                                      1, 0, 3, 4, 2, 0, -9999};
  EXPECT_EQ(std::vector<int>(t + 3, t + 3 + firstZero.size()), firstZero);
  std::map<int, int> perCharacter;
  std::size_t i = 3;
  while (i < kGlyphTableSize - 1) {
    while (t[i] >= 0) ++i;
    ++perCharacter[t[i] == -9999 ? 0 : -t[i]];
    ++i;
  }
  EXPECT_EQ(i, kGlyphTableSize - 1);
  EXPECT_EQ(perCharacter, (std::map<int, int>{{0, 6}, {1, 9}, {2, 6}, {3, 6}, {4, 7}, {5, 6}, {6, 6}, {7, 6}, {8, 6}, {9, 7}}));
}

}  // namespace
}  // namespace grunzel
