// Drawing with white transparent: at the picture's own size, stretched, and
// clipped at the target's edges.
#include "ui/panel/trans_bmp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "tests/matching/pictures.h"
#include "tests/panel/compare.h"

namespace trufflo {
namespace {

using testing::FirstDifference;
using testpics::Noise;
using testpics::Solid;

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kRed = MakeColour(200, 10, 20);

/// Noise with a white frame and a few white pixels inside: something to see through.
BitmapPtr Holey(int w, int h, std::uint32_t seed) {
  BitmapPtr b = Noise(w, h, seed);
  for (int x = 0; x < w; ++x) {
    b->SetPixel(x, 0, kWhite);
    b->SetPixel(x, h - 1, kWhite);
  }
  for (int y = 0; y < h; ++y) b->SetPixel(0, y, kWhite);
  b->SetPixel(w / 2, h / 2, kWhite);
  b->SetPixel(w / 3, h / 2 + 1, MakeColour(255, 255, 254));  // near white is picture
  return b;
}

/// What Draw must leave: `target` with every non-white picture pixel put at
/// its place, where that lies inside the target.
BitmapPtr Overlaid(const Bitmap& target, const Bitmap& picture, int x, int y) {
  BitmapPtr out = target.Clone();
  for (int py = 0; py < picture.Height(); ++py)
    for (int px = 0; px < picture.Width(); ++px) {
      const std::int64_t tx = std::int64_t{x} + px;
      const std::int64_t ty = std::int64_t{y} + py;
      if (tx < 0 || ty < 0 || tx >= target.Width() || ty >= target.Height()) continue;
      if (picture.GetPixel(px, py) != kWhite)
        out->SetPixel(static_cast<int>(tx), static_cast<int>(ty), picture.GetPixel(px, py));
    }
  return out;
}

TEST(TransBmp, SizeAndMaskOfAPictureAndOfNone) {
  const BitmapPtr pic = Holey(10, 4, 1);
  const CTransBmp t(pic.get());
  EXPECT_EQ(t.GetSize(), (PictureSize{10, 4}));
  const BitmapPtr mask = t.CreateMask();
  ASSERT_TRUE(mask);
  ASSERT_EQ(mask->BitsPerPixel(), 1);
  ASSERT_EQ(mask->Width(), 10);
  ASSERT_EQ(mask->Height(), 4);
  // One where white, zero elsewhere, across the byte boundary at x = 8.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(mask->GetPixel(x, y), pic->GetPixel(x, y) == kWhite ? kWhite : MakeColour(0, 0, 0))
          << x << ", " << y;

  const CTransBmp none;
  EXPECT_EQ(none.GetSize(), (PictureSize{0, 0}));
  EXPECT_EQ(none.CreateMask(), nullptr);
  const BitmapPtr target = Solid(5, 5, kRed);
  const BitmapPtr before = target->Clone();
  none.Draw(*target, 0, 0);
  none.DrawStretched(*target, 0, 0, 5, 5);
  EXPECT_EQ(FirstDifference(*target, *before), "");
}

TEST(TransBmp, PalettePictureDrawsItsPaletteColours) {
  BitmapPtr pic = Bitmap::Create(3, 1, 8);
  pic->Palette()[0] = ToBgra(kWhite);
  pic->Palette()[1] = ToBgra(kRed);
  pic->TopRow(0)[1] = 1;
  const BitmapPtr target = Solid(3, 1, MakeColour(1, 2, 3));
  CTransBmp(pic.get()).Draw(*target, 0, 0);
  EXPECT_EQ(target->GetPixel(0, 0), MakeColour(1, 2, 3));
  EXPECT_EQ(target->GetPixel(1, 0), kRed);
  EXPECT_EQ(target->GetPixel(2, 0), MakeColour(1, 2, 3));
}

// Draw, and DrawStretched to the picture's own size, put exactly the
// non-white pixels in place, clipped at every edge of the target.
TEST(TransBmp, OwnSizeDrawsNonWhitePixelsClipped) {
  const BitmapPtr pic = Holey(9, 7, 2);
  const BitmapPtr background = Noise(20, 15, 3);
  const struct {
    int x, y;
  } places[] = {{0, 0}, {5, 4}, {-3, 0}, {0, -2}, {16, 3}, {4, 12}, {-8, -6}, {19, 14}, {-9, 0}, {20, 15},
                {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const auto& p : places) {
    const BitmapPtr expected = Overlaid(*background, *pic, p.x, p.y);
    const BitmapPtr drawn = background->Clone();
    CTransBmp(pic.get()).Draw(*drawn, p.x, p.y);
    EXPECT_EQ(FirstDifference(*drawn, *expected), "") << "Draw at " << p.x << ", " << p.y;
    const BitmapPtr stretched = background->Clone();
    CTransBmp(pic.get()).DrawStretched(*stretched, p.x, p.y, pic->Width(), pic->Height());
    EXPECT_EQ(FirstDifference(*stretched, *expected), "") << "DrawStretched at " << p.x << ", " << p.y;
  }
}

TEST(TransBmp, TargetsOtherThan24BitsAndEmptySizesAreLeftAlone) {
  const BitmapPtr pic = Solid(2, 2, kRed);
  BitmapPtr palette = Bitmap::Create(4, 4, 8);
  const BitmapPtr paletteBefore = palette->Clone();
  CTransBmp(pic.get()).Draw(*palette, 0, 0);
  CTransBmp(pic.get()).DrawStretched(*palette, 0, 0, 4, 4);
  EXPECT_EQ(palette->Bits(), paletteBefore->Bits());

  const BitmapPtr target = Solid(4, 4, kWhite);
  const struct {
    int w, h;
  } sizes[] = {{0, 2}, {2, 0}, {-2, 2}, {2, -1}};
  for (const auto& size : sizes) {
    CTransBmp(pic.get()).DrawStretched(*target, 0, 0, size.w, size.h);
    EXPECT_EQ(target->GetPixel(0, 0), kWhite) << size.w << " x " << size.h;
  }
}

// Shrinking averages the picture's pixels by the area each shares with a
// target pixel, rounding halves up.
TEST(TransBmp, ShrinkingAveragesByArea) {
  BitmapPtr pic = Bitmap::Create(3, 2, 24);
  // Columns 0, 90, 180 (red channel); the second row adds 1.
  for (int x = 0; x < 3; ++x) {
    pic->SetPixel(x, 0, MakeColour(90 * x, 40, 0));
    pic->SetPixel(x, 1, MakeColour(90 * x + 1, 40, 0));
  }
  const BitmapPtr target = Solid(2, 1, kWhite);
  CTransBmp(pic.get()).DrawStretched(*target, 0, 0, 2, 1);
  // Target pixel 0 covers column 0 wholly and half of column 1:
  // (2 x 0 + 90) / 3 = 30, plus the rows' half = 30.5, rounded up to 31.
  EXPECT_EQ(target->GetPixel(0, 0), MakeColour(31, 40, 0));
  // Target pixel 1: (90 + 2 x 180) / 3 = 150, plus the half: 151.
  EXPECT_EQ(target->GetPixel(1, 0), MakeColour(151, 40, 0));
}

TEST(TransBmp, EnlargingByWholeFactorsRepeatsPixels) {
  const BitmapPtr pic = Holey(5, 4, 4);
  const BitmapPtr target = Solid(15, 8, MakeColour(3, 3, 3));
  CTransBmp(pic.get()).DrawStretched(*target, 0, 0, 15, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 15; ++x) {
      const Colour p = pic->GetPixel(x / 3, y / 2);
      EXPECT_EQ(target->GetPixel(x, y), p == kWhite ? MakeColour(3, 3, 3) : p) << x << ", " << y;
    }
}

// A shrunken picture takes a target pixel where at least half its area is
// picture, and then only the picture's colours: no white fringe.
TEST(TransBmp, ShrinkingKeepsWhiteOutOfColoursAndDrawsWhereMostlyPicture) {
  const Colour under = MakeColour(0, 80, 0);
  const struct {
    const char* name;
    int w, h;                // picture, white with a red block
    int rx0, ry0, rx1, ry1;  // the red block, exclusive ends
    int tw, th;              // target size
    const char* drawn;       // the target row by row: 'r' red, '.' seen through
  } cases[] = {
      {"half a target pixel red counts as picture", 2, 1, 0, 0, 1, 1, 1, 1, "r"},
      {"a third red does not", 3, 1, 0, 0, 1, 1, 1, 1, "."},
      {"a block of a quarter of the picture", 6, 6, 0, 0, 3, 3, 2, 2, "r..."},
      {"5 to 2: one fifth red stays out", 5, 5, 0, 0, 3, 3, 2, 2, "r..."},
      {"5 to 2: three fifths red is in", 5, 5, 1, 0, 4, 5, 2, 1, "rr"},
      {"a thin line a third of a row vanishes", 9, 9, 0, 4, 9, 5, 3, 3, "........."},
  };
  for (const auto& c : cases) {
    BitmapPtr pic = Solid(c.w, c.h, kWhite);
    for (int y = c.ry0; y < c.ry1; ++y)
      for (int x = c.rx0; x < c.rx1; ++x) pic->SetPixel(x, y, kRed);
    const BitmapPtr target = Solid(c.tw, c.th, under);
    CTransBmp(pic.get()).DrawStretched(*target, 0, 0, c.tw, c.th);
    std::string got;
    for (int y = 0; y < c.th; ++y)
      for (int x = 0; x < c.tw; ++x) {
        const Colour p = target->GetPixel(x, y);
        EXPECT_TRUE(p == kRed || p == under) << c.name << ": a mixed colour at " << x << ", " << y;
        got += p == kRed ? 'r' : '.';
      }
    EXPECT_EQ(got, c.drawn) << c.name;
  }
}

// Stretched drawing clipped at an edge puts the same pixels as the whole
// drawing would, where it lies inside the target.
TEST(TransBmp, StretchedDrawingIsClippedNotRescaled) {
  const BitmapPtr pic = Holey(23, 17, 5);
  const BitmapPtr whole = Solid(40, 40, MakeColour(9, 9, 9));
  CTransBmp(pic.get()).DrawStretched(*whole, 10, 10, 13, 11);
  const struct {
    int x, y;
  } places[] = {{-5, -3}, {3, 0}, {0, -10}, {-12, 2}};
  for (const auto& p : places) {
    const BitmapPtr clipped = Solid(8, 8, MakeColour(9, 9, 9));
    CTransBmp(pic.get()).DrawStretched(*clipped, p.x, p.y, 13, 11);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(clipped->GetPixel(x, y), whole->GetPixel(x - p.x + 10, y - p.y + 10))
            << "at " << p.x << ", " << p.y << ": " << x << ", " << y;
  }
}

TEST(TransBmp, HugeStretchResamplesOnlyTheTarget) {
  const BitmapPtr pic = Holey(4, 4, 6);
  const BitmapPtr target = Solid(3, 3, kWhite);
  CTransBmp(pic.get()).DrawStretched(*target, -1, -1, INT_MAX, INT_MAX);
  // Every target pixel lies in picture pixel (0, 0)'s enlargement, which is white.
  EXPECT_EQ(target->GetPixel(2, 2), kWhite);
  CTransBmp(pic.get()).DrawStretched(*target, 0, 0, INT_MAX, INT_MAX);
  EXPECT_EQ(target->GetPixel(2, 2), kWhite);
  const BitmapPtr solid = Solid(2, 2, kRed);
  CTransBmp(solid.get()).DrawStretched(*target, 0, 0, INT_MAX, INT_MAX);
  EXPECT_EQ(target->GetPixel(2, 2), kRed);
}

}  // namespace
}  // namespace trufflo
