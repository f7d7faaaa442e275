// The page's scale: the mapping between screen and page pixels, the capture
// turned back into page pixels, and the scale read off a capture's repetition.
#include "game/pixels/page_scale.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/matching/pictures.h"

namespace trufflo {
namespace {

using testpics::Noise;
using testpics::Paste;
using testpics::Solid;

// A page with detail where a game has it (blocks of a few pixels, thin
// lines) and flat areas where it has none.
BitmapPtr GameLikePage(int w, int h, std::uint32_t seed) {
  BitmapPtr page = Solid(w, h, MakeColour(20, 60, 120));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> colour(0, 255);
  std::uniform_int_distribution<int> size(1, 9);
  for (int y = 0; y < h; y += 40) {
    for (int x = 0; x < w; x += 40) {
      // Every other block left flat.
      if (((x + y) / 40) % 2 == 0) continue;
      for (int by = y; by < std::min(y + 40, h);) {
        const int bh = size(rng);
        for (int bx = x; bx < std::min(x + 40, w);) {
          const int bw = size(rng);
          const Colour c = MakeColour(colour(rng), colour(rng), colour(rng));
          for (int yy = by; yy < std::min(by + bh, h); ++yy)
            for (int xx = bx; xx < std::min(bx + bw, w); ++xx) page->SetPixel(xx, yy, c);
          bx += bw;
        }
        by += bh;
      }
    }
  }
  return page;
}

// What a browser draws: screen pixel x shows page pixel floor((x*den + phase)/num).
BitmapPtr Repeated(const Bitmap& page, const PageScale& s) {
  int w = 0;
  while (s.ToPageX(w) < page.Width()) ++w;
  int h = 0;
  while (s.ToPageY(h) < page.Height()) ++h;
  BitmapPtr out = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out->SetPixel(x, y, page.GetPixel(s.ToPageX(x), s.ToPageY(y)));
  return out;
}

bool SamePictures(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

TEST(PageScaleTest, EveryPagePixelMapsToTheMiddleOfItsOwnRun) {
  for (const PageScale& ratio : CandidateScales()) {
    for (const int phase : {0, ratio.num / 2, ratio.num - 1}) {
      const PageScale s{ratio.num, ratio.den, phase, phase};
      SCOPED_TRACE(ScaleText(s) + " phase " + std::to_string(phase));
      for (int u = 0; u < 200; ++u) {
        const int first = s.RunStartX(u);
        const int next = s.RunStartX(u + 1);
        ASSERT_EQ(s.ToPageX(first), u);
        ASSERT_EQ(s.ToPageX(next - 1), u);
        ASSERT_EQ(s.ToPageX(s.ToScreenX(u)), u);
        // Runs are the scale rounded down or up.
        ASSERT_GE((next - first) * s.den, s.num - s.den + 1);
        ASSERT_LE((next - first) * s.den, s.num + s.den - 1);
      }
    }
  }
  EXPECT_EQ(ScaleText(PageScale{3, 2}), "150 %");
  EXPECT_EQ(ScaleText(PageScale{30, 17}), "176.5 %");
  EXPECT_EQ((PageScale{5, 4}).ScreenWidth(848), 1060);
}

TEST(PageScaleTest, ACaptureTurnsBackIntoThePageAndTheScaleIsReadOffIt) {
  const BitmapPtr page = GameLikePage(420, 300, 7);
  int cases = 0;
  for (const PageScale& ratio : CandidateScales()) {
    for (const int phase : {0, 1, ratio.num - 1}) {
      const PageScale s{ratio.num, ratio.den, phase % ratio.num, (phase * 3) % ratio.num};
      SCOPED_TRACE(ScaleText(s) + " phases " + std::to_string(s.phaseX) + "," + std::to_string(s.phaseY));
      const BitmapPtr screen = Repeated(*page, s);
      const BitmapPtr back = SampleToPage(*screen, s);
      ASSERT_TRUE(back);
      EXPECT_TRUE(SamePictures(*back, *page));
      EXPECT_EQ(FitPageScale(*screen, Rect{}).scale, s);
      ++cases;
    }
  }
  EXPECT_GT(cases, 20);
}

TEST(PageScaleTest, BarsDrawnAtTheScreensOwnPixelsDoNotHideTheScale) {
  // A browser's bars and frame above and left of the page, drawn 1:1.
  const PageScale s{7, 4, 3, 5};
  const BitmapPtr page = GameLikePage(500, 360, 11);
  const BitmapPtr drawn = Repeated(*page, s);
  BitmapPtr window = Noise(drawn->Width() + 40, drawn->Height() + 150, 3);
  Paste(*window, *drawn, 40, 150);
  const ScaleFit fit = FitPageScale(*window, Rect{});
  EXPECT_TRUE(fit.Holds());
  const PageScale& found = fit.scale;
  EXPECT_EQ(found.num, 7);
  EXPECT_EQ(found.den, 4);
  // The phases name the same runs in window coordinates.
  for (int u = 0; u < 100; ++u) EXPECT_EQ(found.RunStartX(u + found.ToPageX(40)) - 40, s.RunStartX(u) - s.RunStartX(0));
}

// Chromium at 175 %: the page pixel under each screen pixel's centre, but a
// centre exactly on an edge between two page pixels goes to the later one in
// some of the browser's 256-pixel tiles and to the earlier one in others.
TEST(PageScaleTest, TiesRoundedEitherWayFromTileToTileAreReadAtTheEarlierPhase) {
  const BitmapPtr page = GameLikePage(700, 420, 13);
  for (const PageScale& ratio : {PageScale{7, 4}, PageScale{11, 8}}) {
    for (const int offset : {0, 3, 101}) {
      SCOPED_TRACE(ScaleText(ratio) + " page at " + std::to_string(offset));
      // Centred: page = floor(((k - offset) * den + den / 2) / num), k counted
      // in the capture; a tie is where that division comes out whole.
      const auto pageAt = [&](int k) {
        const std::int64_t v = std::int64_t{k - offset} * ratio.den + ratio.den / 2;
        const bool tie = v % ratio.num == 0;
        const bool earlier = (k / 256) % 2 == 1;
        return static_cast<int>(v / ratio.num) - (tie && earlier ? 1 : 0);
      };
      int w = offset;
      while (pageAt(w) < page->Width()) ++w;
      int h = offset;
      while (pageAt(h) < page->Height()) ++h;
      BitmapPtr screen = Solid(w, h, MakeColour(20, 60, 120));
      for (int y = offset; y < h; ++y)
        for (int x = offset; x < w; ++x) screen->SetPixel(x, y, page->GetPixel(pageAt(x), pageAt(y)));

      const ScaleFit fit = FitPageScale(*screen, Rect{});
      ASSERT_TRUE(fit.Holds()) << fit.votes << " for, " << fit.oneToOne << " against";
      ASSERT_EQ(fit.scale.num, ratio.num);
      ASSERT_EQ(fit.scale.den, ratio.den);
      // Every page pixel is read, and clicked, where both ways show it.
      for (int u = 0; u < page->Width(); ++u) {
        ASSERT_EQ(pageAt(fit.scale.ToScreenX(u + fit.scale.ToPageX(offset))), u) << "column " << u;
      }
      for (int v = 0; v < page->Height(); ++v) {
        ASSERT_EQ(pageAt(fit.scale.ToScreenY(v + fit.scale.ToPageY(offset))), v) << "row " << v;
      }
    }
  }
}

TEST(PageScaleTest, PicturesAtTheirOwnPixelsReadAsOneToOne) {
  for (const BitmapPtr& picture : {GameLikePage(900, 600, 5), Noise(600, 400, 9), Solid(600, 400, MakeColour(1, 2, 3)),
                                   Solid(10, 10, MakeColour(1, 2, 3))}) {
    const ScaleFit fit = FitPageScale(*picture, Rect{});
    EXPECT_FALSE(fit.Suggests()) << ScaleText(fit.scale) << " " << fit.votes;
  }
  // A picture at its own pixels with art drawn at twice its size here and
  // there: the detail around it denies the scale.
  BitmapPtr page = GameLikePage(900, 600, 5);
  const BitmapPtr art = GameLikePage(100, 100, 8);
  Paste(*page, *Repeated(*art, PageScale{2, 1, 0, 0}), 300, 200);
  EXPECT_FALSE(FitPageScale(*page, Rect{}).Holds());
}

}  // namespace
}  // namespace trufflo
