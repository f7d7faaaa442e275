// The stand-in game's screens, read with the program's rules and matching
// operations and held against what the game says it shows: every anchor is
// found where the game drew it and nowhere else, every control check finds
// its control exactly when it is shown, every cell sample, pick list and
// number place reads what the game drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/pixels/templates.h"
#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/game.h"
#include "standin/game/layout.h"
#include "tests/grunzel/reader.h"

namespace grunzel::testing {
namespace {

using trufflo::MakeColour;

struct Variant {
  const char* name;
  Screen screen;
  int style;      // game over panel, bonus intro bar
  bool free;      // slot machine in free-spin colours
};

constexpr Variant kVariants[] = {
    {"Slot", Screen::Slot, 0, false},
    {"SlotFreeSpins", Screen::Slot, 0, true},
    {"GameOver998", Screen::GameOver, 0, false},
    {"GameOver997", Screen::GameOver, 1, false},
    {"GameOver996", Screen::GameOver, 2, false},
    {"Welcome", Screen::Welcome, 0, false},
    {"FreeSpinsIntro", Screen::FreeSpinsIntro, 0, false},
    {"BonusIntroTruffles", Screen::BonusIntro, 0, false},
    {"BonusIntroGifts", Screen::BonusIntro, 1, false},
    {"BonusEnd", Screen::BonusEnd, 0, false},
    {"GiftPick", Screen::GiftPick, 0, false},
    {"TrufflePick", Screen::TrufflePick, 0, false},
};

Scene SceneFor(const Variant& v, std::uint64_t seed) {
  Scene s = RandomScene(v.screen, seed);
  s.style = v.style;
  if (v.screen == Screen::Slot) s.freeSpinsLeft = v.free ? 1 + static_cast<int>(seed % 5) : 0;
  return s;
}

Rect Rel(Point o, int l, int t, int r, int b) { return Rect{o.x + l, o.y + t, o.x + r, o.y + b}; }

struct ControlCheck {
  int position;
  Rect rect;  // relative to the origin
  std::vector<int> ids;
};

const std::vector<ControlCheck>& SlotChecks() {
  static const std::vector<ControlCheck> kChecks = {
      {2, {-160, -92, -112, -60}, {192, 193, 202, 203}},
      {4, {-152, 4, -88, 33}, {188, 189, 199}},
      {5, {-238, 5, -174, 33}, {186, 187, 198}},
      {6, {19, 2, 101, 31}, {176, 177, 195, 196}},
      {7, {-168, -163, -88, -132}, {178, 201}},
      {11, {80, -275, 90, -265}, {179, 200}},
      {12, {81, -328, 91, -318}, {180}},
      {13, {83, -381, 93, -371}, {181}},
  };
  return kChecks;
}

// The page point of a window point.
Spot OnPage(const Window& w, Point p) { return Spot{p.x - w.page.x, p.y - w.page.y}; }

// Clicks `points` (window coordinates) on fresh copies of the game and
// expects each to land on `target` number `index`.
void ExpectClicksHit(const Scene& scene, const Window& w, const std::vector<Point>& points, Target target, int index) {
  for (Point p : points) {
    Game g = Game::FromScene(scene, 7);
    const Spot s = OnPage(w, p);
    const ClickRecord rec = g.Click(s.x, s.y);
    EXPECT_EQ(rec.target, target) << "click at page (" << s.x << ", " << s.y << ")";
    EXPECT_EQ(rec.index, index) << "click at page (" << s.x << ", " << s.y << ")";
  }
}

std::vector<Point> Corners(const Rect& r) {
  return {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.left, r.bottom}, Point{r.right, r.bottom},
          Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
}

// Each of the six search regions of the rotation finds the screen of `kind`
// at `origin`, or nothing; and at least one of them finds it.
void ExpectEveryPhaseFindsTheScreenOrNothing(const Window& w, int kind, Point origin, const std::string& where) {
  bool found = false;
  for (int phase = 1; phase <= 6; ++phase) {
    const Located r = LocateInRegion(w, PhaseRegion(phase, w.width, w.height));
    if (r.kind == 0) continue;
    found = true;
    EXPECT_EQ(r, (Located{kind, origin})) << where << "phase " << phase << " found kind " << r.kind << " at ("
                                          << r.origin.x << ", " << r.origin.y << ")";
  }
  EXPECT_TRUE(found) << where << "no phase finds the screen";
}

void ExpectScreenRead(const Scene& scene, const Window& w) {
  const GameState truth = Game::FromScene(scene, 7).State();
  const Point origin = w.At(truth.origin);

  // Locate: every phase finds this screen at its origin, or nothing.
  ExpectEveryPhaseFindsTheScreenOrNothing(w, truth.screenKind, origin, "");
  EXPECT_EQ(LocateInRegion(w, PhaseRegion(7, w.width, w.height, origin)), (Located{truth.screenKind, origin}));
  Point home;
  ASSERT_TRUE(FindHomeIcon(w, home));
  EXPECT_EQ(home, w.At(Spot{layout::kHomeIcon.left + 11, layout::kHomeIcon.top + 11}));

  // Controls.
  const std::string& shown = truth.controls;
  Point c;
  switch (truth.screenKind) {
    case 4: {
      for (const ControlCheck& k : SlotChecks()) {
        const Rect r = Rel(origin, k.rect.left, k.rect.top, k.rect.right, k.rect.bottom);
        const bool hit = CheckControl(w, origin, k.rect, k.ids, c);
        EXPECT_EQ(hit, shown[static_cast<std::size_t>(k.position)] == 'X') << "control " << k.position;
        if (!hit) continue;
        if (k.position >= 11) {
          // The halo point is that halo's centre.
          const Spot h = layout::HaloCentre(k.position - 10);
          EXPECT_EQ((Point{c.x + 10, c.y - 10}), (Point{origin.x + h.x, origin.y + h.y})) << "halo " << k.position - 10;
          ExpectClicksHit(scene, w, {Point{c.x + 10, c.y - 10}}, Target::Halo, k.position - 10);
        } else if (!scene.spinning && (scene.haloNote || scene.bigWinNote) == (k.position == 2 || k.position == 7)) {
          ExpectClicksHit(scene, w, Corners(r), Target::Control, k.position);
        }
      }
      break;
    }
    case 6:
      ASSERT_TRUE(CheckControl(w, origin, Rect{-9, 71, 106, 110}, {172, 175, 206}, c));
      ExpectClicksHit(scene, w, Corners(Rel(origin, -9, 71, 106, 110)), Target::Control, 0);
      break;
    case 1:
      ASSERT_TRUE(CheckControl(w, origin, Rect{90, 117, 310, 209}, {995}, c));
      EXPECT_EQ(c, (Point{origin.x + 150, origin.y + 145}));
      ExpectClicksHit(scene, w, Corners(Rect{c.x - 20, c.y - 13, c.x + 101, c.y + 12}), Target::Control, 1);
      break;
    case 7:
      ASSERT_TRUE(CheckControl(w, origin, Rect{-24, -21, 96, 24}, {173, 174}, c));
      EXPECT_EQ(c, origin);
      ExpectClicksHit(scene, w, Corners(Rect{c.x - 5, c.y - 9, c.x + 78, c.y + 11}), Target::Control, 8);
      break;
    case 5: {
      Rect r;
      ASSERT_TRUE(CheckPlayAgain(w, origin, r));
      ExpectClicksHit(scene, w, Corners(r), Target::Control, 9);
      break;
    }
    default: break;
  }

  // Cells.
  if ((truth.screenKind == 4 || truth.screenKind == 5) && !truth.spinning) {
    for (int i = 0; i < kCells; ++i) {
      const Point sample{origin.x - 318 + 86 * (i % 5), origin.y - 398 + 51 * (i / 5)};
      EXPECT_EQ(CellValue(w, sample), truth.cells[static_cast<std::size_t>(i)].value) << "cell " << i;
      EXPECT_EQ(w.At(truth.cells[static_cast<std::size_t>(i)].centre), (Point{sample.x + 6, sample.y + 6}));
    }
  }

  // Pick lists.
  if (truth.screenKind == 2 || truth.screenKind == 3) {
    const std::vector<Point> list = truth.screenKind == 2
                                        ? ReadPickList(w, {185, 204}, 45, Rel(origin, 16, -84, 417, 57))
                                        : ReadPickList(w, {183}, 65, Rel(origin, 45, -47, 352, 207));
    std::vector<Point> expected;
    for (int form : {0, 1})
      for (const PickTruth& p : truth.picks)
        if (p.form == form) expected.push_back(w.At(p.centre));
    std::vector<Point> got = list;
    auto order = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(got.begin(), got.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(got, expected);
    for (Point p : list) {
      Game g = Game::FromScene(scene, 7);
      const Spot s = OnPage(w, p);
      EXPECT_EQ(g.Click(s.x, s.y).target, Target::PickItem) << "pick at page (" << s.x << ", " << s.y << ")";
    }
  }

  // Numbers: every glyph is in the table with its digit.
  const trufflo::Colour green = MakeColour(147, 255, 26), black = MakeColour(0, 0, 0), white = MakeColour(255, 255, 255);
  if (truth.screenKind == 4 || truth.screenKind == 5) {
    EXPECT_EQ(ReadText(w, Rel(origin, -335, -22, -243, -6), green, black, 35), std::to_string(truth.tokens));
    EXPECT_EQ(ReadText(w, Rel(origin, -192, -22, -168, -7), green, black, 35), std::to_string(truth.lines));
    EXPECT_EQ(ReadText(w, Rel(origin, -134, -21, -107, -8), green, black, 35), std::to_string(truth.bet));
    EXPECT_EQ(ReadText(w, Rel(origin, 55, -25, 114, -5), green, white, 35), std::to_string(truth.lastResult));
  }
  if (truth.screenKind == 1) {
    EXPECT_EQ(ReadText(w, Rel(origin, 99, 190, 237, 217), MakeColour(36, 35, 35), white, 25),
              std::to_string(truth.award));
  }
}

class ScreenTest : public ::testing::TestWithParam<Variant> {};

TEST_P(ScreenTest, ReadsWhatTheGameShowsInAPlainWindowAndInABrowser) {
  for (std::uint64_t seed = 0; seed < 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Scene scene = SceneFor(GetParam(), seed);
    const Canvas page = Game::FromScene(scene, 7).Render();
    {
      SCOPED_TRACE("plain window");
      ExpectScreenRead(scene, PlainWindow(page));
    }
    {
      SCOPED_TRACE("browser window");
      ExpectScreenRead(scene, BrowserWindow(page));
    }
  }
}

// Every anchor over the whole window: only the screen's own, only where drawn.
TEST_P(ScreenTest, AnchorsMatchOnlyWhereTheGameDrewThem) {
  struct Anchor {
    int id;
    int tolerance;
  };
  static constexpr Anchor kAnchors[] = {{998, 35}, {997, 35}, {996, 35}, {994, 80}, {184, 80},
                                        {182, 45}, {157, 25}, {194, 25}, {171, 25}, {205, 25},
                                        {173, 25}, {174, 25}};
  for (std::uint64_t seed = 0; seed < 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Scene scene = SceneFor(GetParam(), seed);
    const Canvas page = Game::FromScene(scene, 7).Render();
    const GameState truth = Game::FromScene(scene, 7).State();
    for (const Window& w : {PlainWindow(page), BrowserWindow(page)}) {
      const Point origin = w.At(truth.origin);
      for (const Anchor& a : kAnchors) {
        const trufflo::BitmapPtr templ = trufflo::LoadTemplate(a.id);
        ASSERT_NE(templ, nullptr) << a.id;
        std::vector<Point> expected;
        if (a.id == truth.anchorId) expected.push_back(a.id == 996 ? Point{origin.x, origin.y + 1} : origin);
        // Any 23 of the flat panel's 25 rows are also the gradient panel's
        // picture; the first, centred on the origin, is the one found.
        if (a.id == 998 && truth.anchorId == 996)
          expected = {origin, Point{origin.x, origin.y + 1}, Point{origin.x, origin.y + 2}};
        EXPECT_EQ(AllMatches(*w.snapshot, *templ, a.tolerance), expected) << "anchor " << a.id;
      }
    }
  }
}

// The page anywhere in a larger window: the search regions cut the page at
// other places, and still each finds the screen at its origin or nothing.
TEST_P(ScreenTest, LocatesTheScreenWhereverThePageLiesInTheWindow) {
  const Scene scene = SceneFor(GetParam(), 4);
  const Canvas page = Game::FromScene(scene, 7).Render();
  const GameState truth = Game::FromScene(scene, 7).State();
  struct Placement {
    int left, top, right, bottom;  // margins around the page
  };
  static constexpr Placement kPlacements[] = {{1, 1, 0, 0}, {8, 91, 8, 8}, {37, 130, 211, 17}, {300, 3, 5, 260}};
  for (const Placement& m : kPlacements) {
    Window w;
    w.width = page.Width() + m.left + m.right;
    w.height = page.Height() + m.top + m.bottom;
    w.page = Point{m.left, m.top};
    w.snapshot = Bitmap::Create(w.width + 1, w.height + 1, 24);
    for (int y = 0; y <= w.height; ++y)
      for (int x = 0; x <= w.width; ++x) w.snapshot->SetPixel(x, y, MakeColour(200, 200, 200));
    DrawInto(page, *w.snapshot, m.left, m.top);
    const Point origin = w.At(truth.origin);
    ExpectEveryPhaseFindsTheScreenOrNothing(
        w, truth.screenKind, origin, "page at (" + std::to_string(m.left) + ", " + std::to_string(m.top) + "), ");
  }
}

INSTANTIATE_TEST_SUITE_P(AllScreens, ScreenTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& p) { return p.param.name; });

}  // namespace
}  // namespace grunzel::testing
