// The template search against the plain transcription of its rules
// (testpics::ReferenceFind), on every vector unit this machine has and
// candidate by candidate (as small searches go): random pictures full of
// near matches, and the frames that defeat a row-by-row compare, in small
// sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/pixels/matching.h"
#include "game/pixels/template_search.h"
#include "tests/matching/pictures.h"

namespace trufflo {
namespace {

using testpics::Solid;

const Point kUntouched{-77, -77};

std::vector<SearchUnit> Units() {
  std::vector<SearchUnit> units;
  for (const SearchUnit u : {SearchUnit::kPlain, SearchUnit::kSse2, SearchUnit::kAvx2, SearchUnit::kAvx512}) {
    if (SearchUnitAvailable(u)) units.push_back(u);
  }
  return units;
}

class SearchDifferentialTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetMatchTolerance(0);
    UseSearchUnit(widest_);
    SearchDirectlyUpTo(directLimit_);
  }
  SearchUnit widest_ = UseSearchUnit(SearchUnit::kPlain);
  std::int64_t directLimit_ = SearchDirectlyUpTo(0);
};

int Allowance(int percent, const Bitmap& tpl) {
  return static_cast<int>(static_cast<float>(percent / 100.0 * tpl.Width() * tpl.Height()));
}

// Runs the search on every unit and expects the reference's answer; returns
// whether it found something.
bool ExpectAsReference(const Bitmap& img, const Bitmap& tpl, int tolerance, int percent, const std::string& what) {
  SetMatchTolerance(tolerance);
  Point want = kUntouched;
  const bool expected = testpics::ReferenceFind(img, tpl, tolerance, Allowance(percent, tpl), want);
  auto check = [&](const std::string& how) {
    Point got = kUntouched;
    const bool found = percent == 0 ? FindTemplate(&img, &tpl, got) : FindTemplateLoose(&img, &tpl, got, percent);
    EXPECT_EQ(found, expected) << what << ", " << how;
    EXPECT_EQ(got, want) << what << ", " << how;
  };
  for (const SearchUnit unit : Units()) {
    UseSearchUnit(unit);
    check("unit " + std::to_string(static_cast<int>(unit)));
  }
  SearchDirectlyUpTo(INT64_MAX);
  check("candidate by candidate");
  SearchDirectlyUpTo(0);
  return expected;
}

// Pictures of a few colours with small offsets: many candidates match for a
// while and fail late, and rows are wide enough to span several 64-byte
// words with a partial one at the end.
TEST_F(SearchDifferentialTest, RandomPicturesOfFewColours) {
  std::mt19937 rng(777);
  int found = 0;
  const int rounds = 1500;
  for (int round = 0; round < rounds; ++round) {
    const int w = 1 + static_cast<int>(rng() % 90);
    const int h = 1 + static_cast<int>(rng() % 14);
    const int tw = 1 + static_cast<int>(rng() % std::min(w, 9));
    const int th = 1 + static_cast<int>(rng() % std::min(h, 7));
    const int colours = 1 + static_cast<int>(rng() % 3);
    auto pick = [&] {
      const int base = 40 + 60 * static_cast<int>(rng() % static_cast<unsigned>(colours));
      const int jitter = static_cast<int>(rng() % 4);
      return MakeColour(base + jitter, base - jitter, base + 2 * jitter);
    };
    BitmapPtr img = Bitmap::Create(w, h, 24);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) img->SetPixel(x, y, pick());
    }
    // Half the templates are cut from the picture, some then spoilt a little.
    BitmapPtr tpl = Bitmap::Create(tw, th, 24);
    const bool cut = rng() % 2 == 0;
    const int cx = static_cast<int>(rng() % static_cast<unsigned>(w - tw + 1));
    const int cy = static_cast<int>(rng() % static_cast<unsigned>(h - th + 1));
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) tpl->SetPixel(x, y, cut ? img->GetPixel(cx + x, cy + y) : pick());
    }
    for (int spoil = static_cast<int>(rng() % 3); cut && spoil > 0; --spoil) {
      testpics::Nudge(*tpl, static_cast<int>(rng() % static_cast<unsigned>(tw)),
                      static_cast<int>(rng() % static_cast<unsigned>(th)), static_cast<int>(rng() % 3), 30);
    }
    const int tolerances[] = {0, 0, 1, 3, 25, 300};
    const int percents[] = {0, 0, 0, 10, 15, 40};
    const int tolerance = tolerances[rng() % 6];
    const int percent = percents[rng() % 6];
    found += ExpectAsReference(*img, *tpl, tolerance, percent, "round " + std::to_string(round));
    if (HasFailure()) return;
  }
  // Both outcomes in good numbers.
  EXPECT_GT(found, rounds / 5);
  EXPECT_LT(found, rounds * 4 / 5);
}

// Frames where most candidates match nearly everywhere.
TEST_F(SearchDifferentialTest, AdversarialFrames) {
  const Colour grey = MakeColour(90, 90, 90);
  const Colour odd = MakeColour(200, 0, 0);
  struct Size {
    int w, h, tw, th;
  } sizes[] = {{70, 12, 1, 1}, {70, 12, 3, 2}, {90, 20, 9, 9}, {130, 30, 23, 23}, {40, 40, 40, 40}};
  for (const Size& s : sizes) {
    const std::string size = std::to_string(s.tw) + "x" + std::to_string(s.th) + " in " + std::to_string(s.w) + "x" +
                             std::to_string(s.h);
    const BitmapPtr flat = Solid(s.w, s.h, grey);
    const int pixels = s.tw * s.th;

    BitmapPtr lastDiffers = Solid(s.tw, s.th, grey);
    lastDiffers->SetPixel(s.tw - 1, s.th - 1, odd);

    // One more differing pixel than 15 % allows, spread evenly.
    BitmapPtr spread = Solid(s.tw, s.th, grey);
    const int differing = static_cast<int>(static_cast<float>(0.15 * pixels)) + 1;
    for (int i = 0; i < differing; ++i) {
      const int at = static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * pixels / (2 * differing));
      spread->SetPixel(at % s.tw, at / s.tw, odd);
    }

    // A template of noise, and the frame covered with copies of it moved one
    // pixel right and down in their cells.
    const BitmapPtr noise = testpics::Noise(s.tw, s.th, 5);
    BitmapPtr tiled = Bitmap::Create(s.w, s.h, 24);
    for (int y = 0; y < s.h; ++y) {
      for (int x = 0; x < s.w; ++x) {
        const int cx = x % s.tw, cy = y % s.th;
        tiled->SetPixel(x, y, cx == 0 || cy == 0 ? odd : noise->GetPixel(cx - 1, cy - 1));
      }
    }
    // The same with one whole copy at the very last position.
    BitmapPtr lastPlace = tiled->Clone();
    testpics::Paste(*lastPlace, *noise, s.w - s.tw, s.h - s.th);

    struct Case {
      const char* name;
      const Bitmap* img;
      const Bitmap* tpl;
    } cases[] = {
        {"flat, last pixel differs", flat.get(), lastDiffers.get()},
        {"flat, spread pixels differ", flat.get(), spread.get()},
        {"tiled, shifted by one", tiled.get(), noise.get()},
        {"tiled, whole copy at the end", lastPlace.get(), noise.get()},
    };
    for (const Case& c : cases) {
      for (const int tolerance : {0, 25}) {
        for (const int percent : {0, 15}) {
          ExpectAsReference(*c.img, *c.tpl, tolerance, percent,
                            std::string(c.name) + ", " + size + ", tolerance " + std::to_string(tolerance) +
                                ", percent " + std::to_string(percent));
        }
      }
    }
  }
}

}  // namespace
}  // namespace trufflo
