// The sweep: seeded states of the stand-in game, in every browser family, at
// many window places and sizes. Once the locate step has found the game,
// everything read must be what the game shows: the board string, the cells,
// the pick lists and every number. Prints its figures; every case is drawn
// from the sweep's seed and its number, so a failure names what to replay.
#include <gtest/gtest.h>

#include "platform/log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/screen/desk.h"
#include "game/pixels/matching.h"
#include "platform/sim/pixel_repeat.h"
#include "standin/truth/game_truth.h"
#include "standin/bridge/sim_page.h"
#include "platform/sim/sim_browser.h"
#include "tests/common/run_size.h"

namespace trufflo {
namespace {

using grunzel::Scene;
using grunzel::Screen;

constexpr std::uint64_t kSweepSeed = 20261213;
// Fewer cases where every pixel operation is many times slower (sanitizers, Wine).
const int kCases = runsize::Pick(500, 80);
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

/// The display the browser draws on: its scale, how the browser repeats
/// page pixels at it, and the screen's size in screen pixels.
struct Display {
  sim::ScaleRatio scale;
  sim::PixelRepeat repeat = sim::PixelRepeat::Centred;
  int width = kScreenWidth;
  int height = kScreenHeight;
  /// Where page coordinate `p` starts on the screen, from the page's top-left.
  int Screen(int p) const { return sim::RepeatedScreenCoordinate(p, scale, repeat); }
  bool IsOne() const { return scale.num == scale.den; }
};
constexpr Display kOneToOne{};

/// The scaled displays: Chromium's ratios (centred; at 175 % its ties go
/// either way) and Firefox's 60/n (from the left) at 125, 150, 175 and
/// 200 %, on screens that large (a 200 % display is 3840 x 2160).
Display Scaled(int num, int den, sim::PixelRepeat r) {
  return Display{sim::ScaleRatio{num, den}, r, kScreenWidth * num / den, kScreenHeight * num / den};
}
const Display kScaledDisplays[] = {
    Scaled(5, 4, sim::PixelRepeat::Centred),    Scaled(60, 40, sim::PixelRepeat::FromLeft),
    Scaled(7, 4, sim::PixelRepeat::CentredTiesByTile), Scaled(60, 30, sim::PixelRepeat::FromLeft),
    Scaled(60, 48, sim::PixelRepeat::FromLeft), Scaled(3, 2, sim::PixelRepeat::Centred),
    Scaled(60, 34, sim::PixelRepeat::FromLeft), Scaled(2, 1, sim::PixelRepeat::Centred),
};
const int kScaledCases = runsize::Pick(240, 32);

/// The screen looks the sweep goes through in turn.
struct Look {
  Screen screen;
  int style;
  bool freeSpins;
};
constexpr Look kLooks[] = {
    {Screen::Slot, 0, false},       {Screen::Slot, 0, true},        {Screen::GameOver, 0, false},
    {Screen::GameOver, 1, false},   {Screen::GameOver, 2, false},   {Screen::Welcome, 0, false},
    {Screen::FreeSpinsIntro, 0, false}, {Screen::BonusIntro, 0, false}, {Screen::BonusIntro, 1, false},
    {Screen::BonusEnd, 0, false},   {Screen::GiftPick, 0, false},   {Screen::TrufflePick, 0, false},
    {Screen::Slot, 0, false},
};

/// A number of `digits` digits (0 for one digit may come out).
std::int64_t NumberOfLength(std::mt19937_64& rng, int digits) {
  std::int64_t low = 1;
  for (int i = 1; i < digits; ++i) low *= 10;
  const std::int64_t high = low * 10 - 1;
  if (digits == 1) return std::uniform_int_distribution<std::int64_t>(0, 9)(rng);
  return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
}

/// A scene with the game's whole range of values.
Scene DrawScene(std::mt19937_64& rng, const Look& look) {
  Scene s = grunzel::RandomScene(look.screen, rng());
  s.style = look.style;
  const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
  s.tokens = NumberOfLength(rng, 1 + below(8));
  s.lines = 1 + below(9);
  s.bet = 1 + below(10);
  s.lastResult = below(4) == 0 ? 0 : NumberOfLength(rng, 1 + below(5));
  s.award = NumberOfLength(rng, 1 + below(6));
  s.halos = below(4);
  if (look.screen == Screen::Slot) {
    s.freeSpinsLeft = look.freeSpins ? 1 + below(grunzel::kFreeSpins) : 0;
    s.haloNote = below(3) == 0;
    s.bigWinNote = below(3) == 0;
    s.spinning = below(6) == 0;
    for (int& v : s.cells) v = below(4);
  }
  if (look.screen == Screen::GiftPick || look.screen == Screen::TrufflePick) {
    const int slots = look.screen == Screen::GiftPick ? grunzel::layout::kGiftSlots : grunzel::layout::kTruffleSlots;
    std::vector<int> all(static_cast<std::size_t>(slots));
    for (int i = 0; i < slots; ++i) all[static_cast<std::size_t>(i)] = i;
    std::shuffle(all.begin(), all.end(), rng);
    const int count = 1 + below(slots);
    s.pickSlots.assign(all.begin(), all.begin() + count);
    std::sort(s.pickSlots.begin(), s.pickSlots.end());
    s.pickForms.clear();
    for (int i = 0; i < count; ++i) s.pickForms.push_back(below(2));
  }
  return s;
}

/// Window looks of real desktops: the simulated default, a common X11
/// window manager's frame (1, 1, 20 with its title, 5) without and with a
/// browser strip, and an app-mode window.
sim::BrowserLook DrawLook(std::mt19937_64& rng) {
  sim::BrowserLook look;
  switch (rng() % 4) {
    case 0: break;
    case 1: look = sim::BrowserLook{sim::Insets{1, 0, 1, 5}, 20, 0}; break;
    case 2: look = sim::BrowserLook{sim::Insets{1, 0, 1, 5}, 20, 87}; break;
    default: look.toolbar = 0; break;
  }
  return look;
}

/// One drawn case: what the game shows and where its browser stands.
struct Case {
  int index = 0;
  Look look;
  Scene scene;
  sim::BrowserOptions browser;
  Settings settings;
  Display display;
  std::string Describe() const {
    char text[320];
    std::snprintf(text, sizeof text,
                  "case %d: screen %d style %d, family %d, window (%d, %d) %d x %d, page at (%d, %d), display %d/%d %s",
                  index, static_cast<int>(look.screen), look.style, static_cast<int>(browser.family),
                  browser.outer.left, browser.outer.top, browser.outer.Width(), browser.outer.Height(),
                  browser.pageOffset.x, browser.pageOffset.y, display.scale.num, display.scale.den,
                  display.repeat == sim::PixelRepeat::FromLeft            ? "from the left"
                  : display.repeat == sim::PixelRepeat::CentredTiesByTile ? "centred, ties by tile"
                                                                          : "centred");
    return text;
  }
};

/// Places the window and the page so that everything the program reads on
/// this screen shows: inside the page area and on the screen. Small
/// windows take the screens that fit them; partly off-screen windows keep
/// the game on the screen.
Case DrawCase(int index, const Display& display = kOneToOne) {
  // Scaled cases draw from seeds of their own.
  std::mt19937_64 rng(kSweepSeed * 1000003u + static_cast<std::uint64_t>(index) + (display.IsOne() ? 0u : 7777777u));
  Case c;
  c.display = display;
  c.browser.displayScale = display.scale;
  c.browser.displayRepeat = display.repeat;
  c.index = index;
  c.look = kLooks[static_cast<std::size_t>(index) % std::size(kLooks)];
  c.scene = DrawScene(rng, c.look);
  c.browser.family = static_cast<sim::BrowserFamily>(index % 4);
  c.browser.look = DrawLook(rng);
  c.settings.useall = rng() % 2 == 0;
  c.settings.lines = static_cast<int>(rng() % 10);
  c.settings.betper = static_cast<int>(rng() % 11);

  const grunzel::Spot o = grunzel::OriginOf(c.look.screen);
  const truth::Area a = truth::ReadArea(grunzel::ScreenKindOf(c.look.screen));
  const sim::BrowserLook l = c.browser.look.ScaledBy(display.scale);
  const int screenWidth = display.width;
  const int screenHeight = display.height;
  const int decoW = l.border.left + l.border.right;
  const int decoH = l.border.top + l.titleBar + l.toolbar + l.border.bottom;
  const int needW = display.Screen(a.right + 1) - display.Screen(a.left);
  const int needH = display.Screen(a.bottom + 1) - display.Screen(a.top);
  for (int attempt = 0;; ++attempt) {
    // Sizes from the smallest candidate to the full screen; after a few
    // tries the window grows until the reading area fits.
    const int minW = std::max(451, attempt < 8 ? 451 : needW + decoW + 2 * attempt);
    const int minH = std::max(401, attempt < 8 ? 401 : needH + decoH + 2 * attempt);
    const int w = std::uniform_int_distribution<int>(std::min(minW, screenWidth), screenWidth)(rng);
    const int h = std::uniform_int_distribution<int>(std::min(minH, screenHeight), screenHeight)(rng);
    // Up to a third of the window off any side of the screen.
    const int x = std::uniform_int_distribution<int>(-w / 3, screenWidth - w + w / 3)(rng);
    const int y = std::uniform_int_distribution<int>(-h / 3, screenHeight - h + h / 3)(rng);
    // The visible part of the page area, in page-area coordinates.
    const int areaLeft = x + l.border.left;
    const int areaTop = y + l.border.top + l.titleBar + l.toolbar;
    const int visL = std::max(0, -areaLeft);
    const int visT = std::max(0, -areaTop);
    const int visR = std::min(w - decoW, screenWidth - areaLeft) - 1;
    const int visB = std::min(h - decoH, screenHeight - areaTop) - 1;
    if (visR - visL + 1 < needW || visB - visT + 1 < needH) continue;
    // The page offset puts the reading area somewhere in the visible part.
    const int offL = visL - display.Screen(o.x + a.left);
    const int offR = visR + 1 - display.Screen(o.x + a.right + 1);
    const int offT = visT - display.Screen(o.y + a.top);
    const int offB = visB + 1 - display.Screen(o.y + a.bottom + 1);
    // Mostly the page at the area's top-left as sites lay out, else anywhere.
    Point offset{std::uniform_int_distribution<int>(offL, offR)(rng),
                 std::uniform_int_distribution<int>(offT, offB)(rng)};
    if (rng() % 2 == 0 && offL <= 0 && 0 <= offR && offT <= 0 && 0 <= offB) offset = Point{0, 0};
    c.browser.outer = Rect{x, y, x + w, y + h};
    c.browser.pageOffset = offset;
    return c;
  }
}

/// Makes the case's reading area visible again after the locate step
/// resized the browser to the game's page, as a user would: scroll the page
/// (keeping it as near as it was), or bring the window onto the screen first.
/// True when the area was visible already.
bool KeepReadAreaVisible(const Case& c, sim::SimBrowser& b, sim::SimDesktop& d) {
  const grunzel::Spot o = grunzel::OriginOf(c.look.screen);
  const truth::Area a = truth::ReadArea(grunzel::ScreenKindOf(c.look.screen));
  const Display& display = c.display;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Rect area = b.PageAreaRect();
    const int visL = std::max(area.left, 0) - area.left;
    const int visT = std::max(area.top, 0) - area.top;
    const int visR = std::min(area.right, d.Width()) - area.left - 1;
    const int visB = std::min(area.bottom, d.Height()) - area.top - 1;
    const int offL = visL - display.Screen(o.x + a.left);
    const int offR = visR + 1 - display.Screen(o.x + a.right + 1);
    const int offT = visT - display.Screen(o.y + a.top);
    const int offB = visB + 1 - display.Screen(o.y + a.bottom + 1);
    if (offL <= offR && offT <= offB) {
      const Point now = b.PageOffset();
      const Point fit{std::clamp(now.x, offL, offR), std::clamp(now.y, offT, offB)};
      if (fit == now) return true;
      b.SetPageOffset(fit);
      return false;
    }
    const Rect frame = d.ScreenRect(b.Frame());
    d.MoveWindow(b.Frame(), Point{std::clamp(frame.left, 0, std::max(0, d.Width() - frame.Width())),
                                  std::clamp(frame.top, 0, std::max(0, d.Height() - frame.Height()))});
    b.Refresh();
  }
  return false;
}

struct Tally {
  int cases = 0;
  int located = 0;
  int boards = 0;
  int cells = 0;
  int picks = 0;
  int numbers = 0;
  int misreads = 0;
  std::array<int, 8> kinds{};
  std::array<int, 4> families{};
};

void RunCase(const Case& c, Tally& t) {
  SCOPED_TRACE(c.Describe());
  testdesk::GameDesk desk(c.display.width, c.display.height);
  desk.settings = c.settings;
  grunzel::GamePage page(grunzel::Game::FromScene(c.scene, 7));
  sim::SimBrowser browser(desk.desktop, page, c.browser);
  const grunzel::GameState s = page.GetGame().State();
  ++t.cases;
  ++t.kinds[static_cast<std::size_t>(s.screenKind)];
  ++t.families[static_cast<std::size_t>(c.browser.family)];

  // Locate until the window keeps its shape (a browser may be resized to
  // the game's page); if that moved the reading area out of sight, scroll
  // it back as a user would.
  bool found = false;
  for (int round = 0; round < 3 && !found; ++round) {
    for (int call = 0; call < 14; ++call) {
      const Rect before = desk.desktop.ScreenRect(browser.Frame());
      const bool ok = desk.screen.LocateGame();
      browser.Refresh();
      if (ok && desk.desktop.ScreenRect(browser.Frame()) == before && GameLocateState().searchPhase == 7) {
        found = true;
        break;
      }
    }
    if (found && !KeepReadAreaVisible(c, browser, desk.desktop)) found = false;
  }
  if (!found) {
    // Counted, and the sweep goes on: its figures tell how far off it is.
    ADD_FAILURE() << "not located";
    return;
  }
  ++t.located;

  const auto misread = [&](bool ok) {
    if (!ok) ++t.misreads;
    return ok;
  };
  // What the program read at a place is right when the screen pixel it
  // would click there shows that page pixel.
  const auto showsPage = [&](Point read, grunzel::Spot wanted) {
    Point shown;
    return browser.WindowToPage(SnapshotScale().ToScreen(read), shown) && shown == Point{wanted.x, wanted.y};
  };
  EXPECT_TRUE(misread(showsPage(desk.screen.Origin(), s.origin))) << "origin";
  EXPECT_TRUE(misread(desk.screen.ScreenKind() == s.screenKind)) << "kind";

  const BoardString board = desk.screen.ReadBoard();
  ++t.boards;
  EXPECT_TRUE(misread(board == truth::ExpectedBoard(s, c.settings))) << board << " vs "
                                                                      << truth::ExpectedBoard(s, c.settings);

  if (s.screenKind == 4) {
    desk.screen.ReadCells();
    const std::vector<int> values = truth::VisibleCells(s);
    ASSERT_EQ(desk.model.cells.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
      const auto& cell = desk.model.cells[i];
      EXPECT_TRUE(misread(cell.value == values[i] && showsPage(Point{cell.x, cell.y}, s.cells[i].centre)))
          << "cell " << i;
    }
    ++t.cells;
  }
  if (s.screenKind == 2 || s.screenKind == 3) {
    const PointList& list = s.screenKind == 3 ? desk.model.pickA : desk.model.pickB;
    EXPECT_TRUE(misread(list.size() == s.picks.size())) << "pick count";
    for (const auto& item : s.picks) {
      const auto matches = [&](Point read) { return showsPage(read, item.centre); };
      EXPECT_TRUE(misread(std::count_if(list.begin(), list.end(), matches) == 1))
          << "pick at " << item.centre.x << ", " << item.centre.y;
    }
    ++t.picks;
  }
  const auto number = [&](const char* what, long long read, long long shown) {
    ++t.numbers;
    EXPECT_TRUE(misread(read == shown)) << what << ": read " << read << ", shown " << shown;
  };
  const Point o = desk.screen.Origin();
  if (s.screenKind == 4 || s.screenKind == 5) {
    number("tokens", desk.screen.ReadTokenCount(), s.tokens);
    number("lines", desk.screen.ReadNumberIn(Rect{o.x - 192, o.y - 22, o.x - 168, o.y - 7}), s.lines);
    number("bet", desk.screen.ReadNumberIn(Rect{o.x - 134, o.y - 21, o.x - 107, o.y - 8}), s.bet);
    number("last result", desk.screen.ReadLastWin(), s.lastResult);
  }
  if (s.screenKind == 1) number("award", desk.screen.ReadAward(), s.award);
}

/// Runs cases [first, end) on the displays `displays` picks for each, and
/// prints and checks the figures.
template <typename DisplayOf>
void Sweep(const char* name, int cases, DisplayOf displayOf) {
  Tally t;
  // TRUFFLO_SWEEP_CASE=N replays case N alone.
  int first = 0;
  int end = cases;
  if (const char* only = std::getenv("TRUFFLO_SWEEP_CASE")) {
    first = std::atoi(only);
    end = first + 1;
    // A case replayed alone tells what the finder did.
    Log().SetEnabled(true);
  }
  for (int i = first; i < end; ++i) {
    RunCase(DrawCase(i, displayOf(i)), t);
    if (::testing::Test::HasFatalFailure()) break;
  }
  std::printf("%s seed %llu: %d cases, %d located, %d boards, %d cell lists, %d pick lists, %d numbers, %d misreads\n",
              name, static_cast<unsigned long long>(kSweepSeed), t.cases, t.located, t.boards, t.cells, t.picks,
              t.numbers, t.misreads);
  std::printf("  screen kinds 1..7:");
  for (int k = 1; k <= 7; ++k) std::printf(" %d", t.kinds[static_cast<std::size_t>(k)]);
  std::printf("; families (Chrome, Mozilla, IE, Edge): %d %d %d %d\n", t.families[0], t.families[1], t.families[2],
              t.families[3]);
  EXPECT_EQ(t.misreads, 0);
  EXPECT_EQ(t.located, end - first);
}

TEST(Sweep, EverythingReadIsWhatTheGameShows) {
  Sweep("sweep", kCases, [](int) { return kOneToOne; });
}

TEST(Sweep, EverythingReadAtDisplayScalesIsWhatTheGameShows) {
  Sweep("scaled sweep", kScaledCases,
        [](int i) { return kScaledDisplays[static_cast<std::size_t>(i) % std::size(kScaledDisplays)]; });
}

}  // namespace
}  // namespace trufflo
