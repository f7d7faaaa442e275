// The number reader: the glyph lookup, cutting a row of digits into glyphs,
// and turning the text into a number.
#include "recog/text_recog.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "game/pixels/matching.h"
#include "tests/screen/glyphs.h"
#include "platform/sim/sim_platform.h"

namespace trufflo {
namespace {

namespace tg = testglyphs;

constexpr Colour kInk = MakeColour(147, 255, 26);
constexpr Colour kPaper = MakeColour(0, 0, 0);
constexpr WindowId kGameWindow = 7;  // any window but the desktop reads the snapshot

std::span<const int> Table() { return std::span<const int>(kGlyphTable, kGlyphTableSize); }

GlyphCode CodeOf(const tg::Entry& e) {
  GlyphCode code;
  for (const auto& row : e.rows) {
    code.insert(code.end(), row.begin(), row.end());
    code.push_back(0);
  }
  code.push_back(-1);
  return code;
}

TEST(GlyphLookup, ExactCodesOnly) {
  const GlyphCode zero = {3, 3, 3, 0, 2, 2, 2, 1, 2, 0, 2, 1, 3, 2, 1, 0, 2, 1, 3, 2, 1, 0, 1, 2, 4, 1, 1, 0,
                          1, 2, 4, 1, 1, 0, 1, 2, 4, 1, 1, 0, 2, 1, 3, 2, 1, 0, 2, 2, 2, 2, 1, 0, 3, 4, 2, 0, -1};
  EXPECT_EQ(LookUpGlyph(Table(), kDigitGlyphSet, zero), '0');

  GlyphCode runChanged = zero;
  runChanged[1] = 4;
  EXPECT_EQ(LookUpGlyph(Table(), kDigitGlyphSet, runChanged), '.');

  GlyphCode extraRow = zero;
  extraRow.insert(extraRow.end() - 1, {9, 0});
  EXPECT_EQ(LookUpGlyph(Table(), kDigitGlyphSet, extraRow), '.');

  GlyphCode missingRow(zero.begin() + 4, zero.end());
  EXPECT_EQ(LookUpGlyph(Table(), kDigitGlyphSet, missingRow), '.');

  EXPECT_EQ(LookUpGlyph(Table(), 1234, zero), '.') << "no such glyph set";
  EXPECT_EQ(LookUpGlyph(Table(), kDigitGlyphSet, GlyphCode{}), '.');
  EXPECT_EQ(LookUpGlyph(Table(), kDigitGlyphSet, GlyphCode{-1}), '.');

  // Every entry of the table is found as itself (first matching entry wins).
  for (const tg::Entry& e : tg::Entries()) EXPECT_EQ(LookUpGlyph(Table(), kDigitGlyphSet, CodeOf(e)), e.ch);
}

TEST(GlyphLookup, TolerancesOfASection) {
  // A section with run tolerance 1 and row tolerance 1: one run off by one
  // and one row of a different length still match; two row errors do not.
  const std::vector<int> table = {77, 1, 1, 2, 3, 2, 0, 1, 5, 1, 0, -5, 2000};
  EXPECT_EQ(LookUpGlyph(table, 77, GlyphCode{2, 4, 1, 0, 1, 5, 1, 0, -1}), '5');
  EXPECT_EQ(LookUpGlyph(table, 77, GlyphCode{2, 3, 2, 0, 1, 5, 1, 1, 1, 0, -1}), '5') << "one row error";
  EXPECT_EQ(LookUpGlyph(table, 77, GlyphCode{2, 3, 0, 1, 5, 0, -1}), '.') << "two row errors";
  EXPECT_EQ(LookUpGlyph(table, 77, GlyphCode{2, 3, 2, 0, -1}), '.') << "a row short";
  const std::vector<int> letters = {77, 0, 0, 1, 1, 1, 0, -65, 2000};
  EXPECT_EQ(LookUpGlyph(letters, 77, GlyphCode{1, 1, 1, 0, -1}), 'A');
  const std::vector<int> truncated = {77, 0, 0, 1, 1};
  EXPECT_EQ(LookUpGlyph(truncated, 77, GlyphCode{1, 1, 1, 0, -1}), '.');
}

TEST(GlyphCode, RowsOfRuns) {
  BitmapPtr b = Bitmap::Create(5, 2, 24);
  b->SetPixel(1, 0, kInk);
  b->SetPixel(2, 0, kInk);
  b->SetPixel(3, 1, kInk);
  EXPECT_EQ(MakeGlyphCode(b.get(), kInk), (GlyphCode{1, 2, 2, 0, 3, 1, 1, 0, -1}));
  b->SetPixel(0, 1, kInk);
  EXPECT_TRUE(MakeGlyphCode(b.get(), kInk).empty()) << "digit pixels at the edge: no glyph box";
  EXPECT_TRUE(MakeGlyphCode(nullptr, kInk).empty());
}

TEST(ParseNumber, Cases) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {{"0", 0},         {"", 0},         {"7.3", 73},  {"-5", -5},  {"1.5", 15},
                        {"...", 0},       {"12a34", 1234}, {"5-", 5},    {"-", 0},    {"2147483647", 2147483647},
                        {"4294967296", 0}, {"4294967295", -1}};
  for (const Case& c : cases) EXPECT_EQ(TextRecog::ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

/// A number display drawn from table entries into a frame snapshot.
class ReadTextTest : public ::testing::Test {
 protected:
  void SetUp() override { picture_ = Bitmap::Create(80, 20, 24); }
  void TearDown() override { ReleaseFrameSnapshot(); }

  /// Draws `ch` with its left background column at x; returns the x just past its right background column.
  int Put(char ch, int x, int y = 4) {
    const tg::Entry e = tg::First(ch);
    tg::Draw(*picture_, e, x, y, kInk);
    return x + e.Width();
  }
  std::string Read(const Rect& r, bool trim = true) {
    SetFrameSnapshot(picture_->Clone());
    TextRecog recog(platform_);
    recog.Init(kGameWindow, kDigitGlyphSet);
    return recog.ReadText(r, kInk, kPaper, 35, 1, trim);
  }

  sim::SimPlatform platform_{200, 200};
  BitmapPtr picture_;
};

TEST_F(ReadTextTest, DigitsApartByOneEmptyColumn) {
  // Each glyph box holds one background column on each side; boxes sharing
  // that column leave exactly one empty column between the digits.
  int x = Put('4', 5);
  x = Put('0', x - 1);
  Put('9', x - 1);
  EXPECT_EQ(Read(Rect{0, 0, 79, 19}), "409");
}

TEST_F(ReadTextTest, TouchingDigitsFormOneUnknownGlyph) {
  const int x = Put('7', 5);
  Put('3', x - 2);  // overlaps the shared empty column
  EXPECT_EQ(Read(Rect{0, 0, 79, 19}), ".");
}

TEST_F(ReadTextTest, EdgesOfTheRectangle) {
  const int x = Put('1', 10);
  Put('2', x - 1);
  // The one's first digit column is the rectangle's left edge: it is skipped.
  const tg::Entry one = tg::First('1');
  int leftmost = one.Width();
  for (const auto& row : one.rows) leftmost = std::min(leftmost, row[0]);
  EXPECT_EQ(Read(Rect{10 + leftmost, 0, 79, 19}), "2");
  // A glyph running into the right edge ends the reading unread.
  EXPECT_EQ(Read(Rect{0, 0, x + 1, 19}), "1");
  EXPECT_EQ(Read(Rect{0, 0, 79, 19}), "12");
}

TEST_F(ReadTextTest, TrimLeavesOutTheLastRow) {
  Put('5', 5, 2);
  const tg::Entry five = tg::First('5');
  const int bottom = 2 + five.Height() - 1;
  EXPECT_EQ(Read(Rect{0, 0, 79, 19}), "5");
  // The rectangle ends on the digit's last row: that row is cut off, and the
  // shortened glyph is no digit any more.
  EXPECT_EQ(Read(Rect{0, 0, 79, bottom}), ".");
  // Without trimming, the box has the rectangle's rows, blank ones included.
  EXPECT_EQ(Read(Rect{0, 2, 79, bottom}, false), "5");
  // Digit pixels only in the last row give no rows to read.
  BitmapPtr line = Bitmap::Create(20, 5, 24);
  for (int x = 3; x < 8; ++x) line->SetPixel(x, 4, kInk);
  picture_ = std::move(line);
  EXPECT_EQ(Read(Rect{0, 0, 19, 4}), ".");
}

TEST_F(ReadTextTest, NothingToRead) {
  EXPECT_EQ(Read(Rect{0, 0, 79, 19}), "") << "no digit pixels";
  Put('8', 5);
  EXPECT_EQ(Read(Rect{0, 0, -1, 19}), "") << "empty rectangle";
  EXPECT_EQ(Read(Rect{500, 500, 520, 520}), "") << "outside the snapshot";
}

}  // namespace
}  // namespace trufflo
