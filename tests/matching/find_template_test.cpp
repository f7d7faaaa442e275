#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "game/pixels/matching.h"
#include "tests/matching/pictures.h"

namespace trufflo {
namespace {

using testpics::Noise;
using testpics::Nudge;
using testpics::Paste;
using testpics::Solid;

const Colour kBackground = MakeColour(0, 0, 0);
const Point kUntouched{-77, -77};

class FindTemplateTest : public ::testing::Test {
 protected:
  void TearDown() override { SetMatchTolerance(0); }
};

TEST_F(FindTemplateTest, TemplateAsLargeAsTheImageIsTriedOnce) {
  const BitmapPtr tpl = Noise(9, 7, 1);
  BitmapPtr img = tpl->Clone();
  Point out = kUntouched;
  ASSERT_TRUE(FindTemplate(img.get(), tpl.get(), out));
  EXPECT_EQ(out, (Point{4, 3}));

  Nudge(*img, 8, 6, 2, 1);  // the very last pixel
  out = kUntouched;
  EXPECT_FALSE(FindTemplate(img.get(), tpl.get(), out));
  EXPECT_EQ(out, kUntouched);
}

struct ToleranceCase {
  int tolerance;
  int delta;
  bool matches;
};

TEST_F(FindTemplateTest, PerChannelToleranceBoundaries) {
  const ToleranceCase cases[] = {
      {0, 0, true},   {0, 1, false},   {0, -1, false},   {25, 25, true},  {25, -25, true},
      {25, 26, false}, {25, -26, false}, {1, 1, true},    {1, 2, false},
  };
  const BitmapPtr tpl = Noise(6, 5, 2);
  // The changed pixel: the first one (rejected before any row compare), one
  // inside the first row, and the last one.
  const Point pixels[] = {{0, 0}, {3, 0}, {2, 2}, {5, 4}};
  for (const ToleranceCase& c : cases) {
    for (const Point p : pixels) {
      for (int channel = 0; channel < 3; ++channel) {
        BitmapPtr img = Solid(20, 15, kBackground);
        Paste(*img, *tpl, 7, 4);
        Nudge(*img, 7 + p.x, 4 + p.y, channel, c.delta);
        SetMatchTolerance(c.tolerance);
        Point out = kUntouched;
        const bool found = FindTemplate(img.get(), tpl.get(), out);
        EXPECT_EQ(found, c.matches) << "tolerance " << c.tolerance << " delta " << c.delta << " at " << p.x << ","
                                    << p.y << " channel " << channel;
        EXPECT_EQ(out, c.matches ? (Point{10, 6}) : kUntouched);
      }
    }
  }
}

TEST_F(FindTemplateTest, FirstMatchInScanOrderWins) {
  const BitmapPtr tpl = Noise(5, 4, 3);
  for (const int tolerance : {0, 10}) {
    SetMatchTolerance(tolerance);
    {
      // The higher top edge wins even when it lies further right.
      BitmapPtr img = Solid(50, 30, kBackground);
      Paste(*img, *tpl, 30, 5);
      Paste(*img, *tpl, 5, 10);
      Point out;
      ASSERT_TRUE(FindTemplate(img.get(), tpl.get(), out));
      EXPECT_EQ(out, (Point{32, 7}));
    }
    {
      // On the same row the left one wins.
      BitmapPtr img = Solid(50, 30, kBackground);
      Paste(*img, *tpl, 20, 7);
      Paste(*img, *tpl, 8, 7);
      Point out;
      ASSERT_TRUE(FindTemplate(img.get(), tpl.get(), out));
      EXPECT_EQ(out, (Point{10, 9}));
    }
  }
}

TEST_F(FindTemplateTest, CentreIsTopLeftPlusHalfTheSize) {
  const BitmapPtr tpl = Noise(7, 25, 4);
  BitmapPtr img = Solid(40, 60, kBackground);
  Paste(*img, *tpl, 10, 20);
  Point out;
  ASSERT_TRUE(FindTemplate(img.get(), tpl.get(), out));
  EXPECT_EQ(out, (Point{13, 32}));
}

TEST_F(FindTemplateTest, BadInputFindsNothing) {
  const BitmapPtr img = Noise(10, 10, 5);
  const BitmapPtr wide = Noise(11, 3, 6);
  const BitmapPtr tall = Noise(3, 11, 7);
  BitmapPtr brokenImg = img->Clone();
  brokenImg->Bits().resize(brokenImg->Bits().size() - 1);
  BitmapPtr brokenTpl = Noise(2, 2, 8);
  brokenTpl->Bits().clear();
  BitmapPtr brokenPalette = Bitmap::Create(2, 2, 8);
  brokenPalette->Palette().resize(3);
  const BitmapPtr small = Noise(2, 2, 9);

  struct Case {
    const char* what;
    const Bitmap* image;
    const Bitmap* templ;
  } cases[] = {
      {"null image", nullptr, small.get()},
      {"null template", img.get(), nullptr},
      {"template wider than the image", img.get(), wide.get()},
      {"template taller than the image", img.get(), tall.get()},
      {"image shorter than its rows", brokenImg.get(), small.get()},
      {"template without pixels", img.get(), brokenTpl.get()},
      {"palette shorter than the depth", img.get(), brokenPalette.get()},
  };
  for (const int tolerance : {0, 25, -1, 1000}) {
    SetMatchTolerance(tolerance);
    for (const Case& c : cases) {
      Point out = kUntouched;
      EXPECT_FALSE(FindTemplate(c.image, c.templ, out)) << c.what;
      EXPECT_FALSE(FindTemplateLoose(c.image, c.templ, out, 50)) << c.what;
      EXPECT_EQ(out, kUntouched) << c.what;
    }
  }
}

TEST_F(FindTemplateTest, ExtremeTolerances) {
  const BitmapPtr img = Noise(12, 9, 10);
  const BitmapPtr tpl = Noise(4, 4, 11);
  Point out;
  SetMatchTolerance(255);  // every pixel matches: the first position wins
  ASSERT_TRUE(FindTemplate(img.get(), tpl.get(), out));
  EXPECT_EQ(out, (Point{2, 2}));
  SetMatchTolerance(-1);  // no pixel is within a negative tolerance
  const BitmapPtr same = img->Clone();
  EXPECT_FALSE(FindTemplate(img.get(), same.get(), out));
}

// An 8-bit picture holding `colours` as palette entries 0.. and pixel (x, y)
// = entry index(x, y).
BitmapPtr PalettePicture(int w, int h, int depth, const std::vector<Colour>& colours, int (*index)(int, int)) {
  BitmapPtr b = Bitmap::Create(w, h, depth);
  for (std::size_t i = 0; i < colours.size(); ++i) b->Palette()[i] = ToBgra(colours[i]);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int v = index(x, y);
      std::uint8_t* row = b->TopRow(y);
      if (depth == 8) {
        row[x] = static_cast<std::uint8_t>(v);
      } else if (depth == 4) {
        row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | (x % 2 == 0 ? v << 4 : v));
      } else {
        row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (v << (7 - x % 8)));
      }
    }
  }
  return b;
}

TEST_F(FindTemplateTest, PalettePicturesCompareColoursExactly) {
  const std::vector<Colour> colours = {MakeColour(10, 10, 10), MakeColour(200, 40, 40)};
  auto diagonal = [](int x, int y) { return (x == y + 3) ? 1 : 0; };
  for (const int depth : {1, 4, 8}) {
    const BitmapPtr img = PalettePicture(13, 6, depth, colours, diagonal);
    // A true-colour template of the diagonal from (4, 1) to (6, 3).
    BitmapPtr tpl = Solid(3, 3, colours[0]);
    for (int i = 0; i < 3; ++i) tpl->SetPixel(i, i, colours[1]);
    SetMatchTolerance(0);
    Point out;
    ASSERT_TRUE(FindTemplate(img.get(), tpl.get(), out)) << depth;
    EXPECT_EQ(out, (Point{4, 1})) << depth;  // first diagonal position (3, 0), centre + 1

    // One channel off by one: no match even with a generous tolerance.
    Nudge(*tpl, 1, 1, 0, 1);
    SetMatchTolerance(25);
    out = kUntouched;
    EXPECT_FALSE(FindTemplate(img.get(), tpl.get(), out)) << depth;
    EXPECT_FALSE(FindTemplateLoose(img.get(), tpl.get(), out, 50)) << depth;
    EXPECT_EQ(out, kUntouched);

    // A palette template in a true-colour picture.
    BitmapPtr trueImg = Solid(13, 6, colours[0]);
    for (int y = 0; y < 6; ++y) trueImg->SetPixel(y + 3, y, colours[1]);
    const BitmapPtr palTpl = PalettePicture(3, 3, depth, colours, [](int x, int y) { return x == y ? 1 : 0; });
    SetMatchTolerance(0);
    ASSERT_TRUE(FindTemplate(trueImg.get(), palTpl.get(), out)) << depth;
    EXPECT_EQ(out, (Point{4, 1}));
  }
}

TEST_F(FindTemplateTest, LooseZeroPercentIsStrict) {
  const BitmapPtr tpl = Noise(5, 5, 12);
  BitmapPtr img = Solid(30, 20, kBackground);
  Paste(*img, *tpl, 11, 9);
  Nudge(*img, 13, 10, 1, 30);
  Point strict = kUntouched;
  Point loose = kUntouched;
  SetMatchTolerance(25);
  EXPECT_FALSE(FindTemplate(img.get(), tpl.get(), strict));
  EXPECT_FALSE(FindTemplateLoose(img.get(), tpl.get(), loose, 0));
  SetMatchTolerance(30);
  EXPECT_TRUE(FindTemplate(img.get(), tpl.get(), strict));
  EXPECT_TRUE(FindTemplateLoose(img.get(), tpl.get(), loose, 0));
  EXPECT_EQ(strict, loose);
  // A negative share counts as none.
  SetMatchTolerance(25);
  EXPECT_FALSE(FindTemplateLoose(img.get(), tpl.get(), loose, -10));
}

TEST_F(FindTemplateTest, LooseAllowsFifteenPercentOfTwentyThreeSquaredAs79) {
  const BitmapPtr tpl = Noise(23, 23, 13);
  for (const int tolerance : {0, 25}) {
    for (const int badPixels : {79, 80}) {
      BitmapPtr img = Solid(40, 35, kBackground);
      Paste(*img, *tpl, 6, 5);
      // Spoil the first pixels in scan order, each on one channel by more
      // than the tolerance.
      for (int i = 0; i < badPixels; ++i) {
        const int x = 6 + i % 23;
        const int y = 5 + i / 23;
        const Colour c = img->GetPixel(x, y);
        img->SetPixel(x, y, MakeColour(RedOf(c), GreenOf(c) > 127 ? 0 : 255, BlueOf(c)));
      }
      SetMatchTolerance(tolerance);
      Point out = kUntouched;
      const bool found = FindTemplateLoose(img.get(), tpl.get(), out, 15);
      EXPECT_EQ(found, badPixels == 79) << badPixels << " bad at tolerance " << tolerance;
      EXPECT_EQ(out, badPixels == 79 ? (Point{17, 16}) : kUntouched);
    }
  }
}

TEST_F(FindTemplateTest, LooseExtremePercentages) {
  const BitmapPtr img = Noise(12, 9, 14);
  const BitmapPtr tpl = Noise(4, 3, 15);
  SetMatchTolerance(0);
  for (const int percent : {100, 1000, INT_MAX}) {
    Point out;
    ASSERT_TRUE(FindTemplateLoose(img.get(), tpl.get(), out, percent)) << percent;
    EXPECT_EQ(out, (Point{2, 1}));
  }
  // A negative tolerance spoils every pixel; only "all may miss" matches.
  SetMatchTolerance(-1);
  Point out = kUntouched;
  EXPECT_FALSE(FindTemplateLoose(img.get(), tpl.get(), out, 99));
  EXPECT_TRUE(FindTemplateLoose(img.get(), tpl.get(), out, 100));
}

// Pictures with few colours have many partial matches, which exercises every
// early exit of the search paths; the answers must equal the plain search.
TEST_F(FindTemplateTest, AgreesWithThePlainSearchOnRandomPictures) {
  std::mt19937 rng(20240601);
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    const int w = 1 + static_cast<int>(rng() % 24);
    const int h = 1 + static_cast<int>(rng() % 16);
    const int tw = 1 + static_cast<int>(rng() % 6);
    const int th = 1 + static_cast<int>(rng() % 6);
    // Two base colours with small random offsets.
    auto pick = [&rng]() {
      const int base = (rng() % 2 == 0) ? 60 : 70;
      const int jitter = static_cast<int>(rng() % 3);
      return MakeColour(base + jitter, base, base - jitter);
    };
    BitmapPtr img = Bitmap::Create(w, h, 24);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) img->SetPixel(x, y, pick());
    }
    BitmapPtr tpl = Bitmap::Create(tw, th, 24);
    const bool cut = tw <= w && th <= h && rng() % 2 == 0;
    const int cx = cut ? static_cast<int>(rng() % static_cast<unsigned>(w - tw + 1)) : 0;
    const int cy = cut ? static_cast<int>(rng() % static_cast<unsigned>(h - th + 1)) : 0;
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) tpl->SetPixel(x, y, cut ? img->GetPixel(cx + x, cy + y) : pick());
    }
    const int tolerances[] = {0, 1, 2, 9, 255};
    const int tolerance = tolerances[rng() % 5];
    const int percents[] = {0, 0, 5, 15, 40};
    const int percent = percents[rng() % 5];
    const int maxBad = static_cast<int>(static_cast<float>(percent / 100.0 * tw * th));

    SetMatchTolerance(tolerance);
    Point want = kUntouched;
    const bool expected = testpics::ReferenceFind(*img, *tpl, tolerance, maxBad, want);
    Point got = kUntouched;
    const bool actual = percent == 0 ? FindTemplate(img.get(), tpl.get(), got)
                                     : FindTemplateLoose(img.get(), tpl.get(), got, percent);
    ASSERT_EQ(actual, expected) << "round " << round;
    ASSERT_EQ(got, want) << "round " << round;
    found += expected;
  }
  // The rounds cover both outcomes in good numbers.
  EXPECT_GT(found, 600);
  EXPECT_LT(found, 2400);
}

}  // namespace
}  // namespace trufflo
