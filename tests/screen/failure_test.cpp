// What the eyes answer when the game cannot be seen: covered, minimised,
// closed, zoomed, under a dialog, behind a second browser. Nothing crashes;
// each gives the result the finder's rules give, and reading resumes once
// the game shows again.
#include <gtest/gtest.h>

#include <memory>

#include "tests/screen/desk.h"
#include "standin/bridge/sim_page.h"
#include "platform/sim/sim_browser.h"

namespace trufflo {
namespace {

/// A slot screen in a Chrome window on a desktop, located and cached.
struct Scene {
  explicit Scene(int zoom = 100) {
    grunzel::Scene s = grunzel::RandomScene(grunzel::Screen::Slot, 21);
    s.spinning = s.haloNote = s.bigWinNote = false;
    page = std::make_unique<grunzel::GamePage>(grunzel::Game::FromScene(s, 3));
    sim::BrowserOptions o;
    o.outer = Rect{100, 60, 1300, 900};
    o.zoomPercent = zoom;
    browser = std::make_unique<sim::SimBrowser>(desk.desktop, *page, o);
    origin = browser->PageToScreen(Point{grunzel::layout::kSlotOrigin.x, grunzel::layout::kSlotOrigin.y});
  }
  /// Locates within a full phase rotation and once more (the cache confirms).
  bool Locate() { return desk.LocateWithin(6) > 0 && desk.screen.LocateGame(); }

  testdesk::GameDesk desk{1600, 1000};
  std::unique_ptr<grunzel::GamePage> page;
  std::unique_ptr<sim::SimBrowser> browser;
  Point origin;  // the game's origin on the screen
};

/// A page of another site: plain white.
class OtherSite final : public sim::PageSource {
 public:
  int PageWidth() const override { return 900; }
  int PageHeight() const override { return 700; }
  std::uint64_t Version() const override { return 1; }
  BitmapPtr Render() const override {
    BitmapPtr b = Bitmap::Create(900, 700, 24);
    for (auto& byte : b->Bits()) byte = 0xFF;
    return b;
  }
  void Click(Point) override {}
  void AdvanceTime(std::uint64_t) override {}
};

WindowId AddDialog(sim::SimDesktop& d, const char* cls, Rect r) {
  sim::WindowSpec s = sim::WindowSpec::TopLevel(cls, "Message", r);
  return d.AddWindow(s);
}

TEST(Failures, CoveredGame) {
  Scene sc;
  ASSERT_TRUE(sc.Locate());
  ASSERT_EQ(GameLocateState().cachedGameWindow, sc.browser->Frame());
  // A message box over the game's anchor: the cached browser stays the game
  // window, but the game is not seen.
  const Point o = sc.origin;
  const WindowId box = AddDialog(sc.desk.desktop, "#32770", Rect{o.x - 60, o.y - 60, o.x + 200, o.y + 80});
  EXPECT_FALSE(sc.desk.screen.LocateGame());
  EXPECT_EQ(sc.desk.screen.GameWindow(), sc.browser->Frame());
  EXPECT_EQ(sc.desk.screen.ReadBoard(), DefaultBoard());
  EXPECT_FALSE(sc.desk.screen.IsGameValid());
  sc.desk.desktop.RemoveWindow(box);
  EXPECT_GT(sc.desk.LocateWithin(6), 0) << "found again once uncovered";
}

TEST(Failures, CoveredBeforeTheCacheIsConfirmed) {
  Scene sc;
  ASSERT_GT(sc.desk.LocateWithin(6), 0);
  ASSERT_EQ(GameLocateState().cachedGameWindow, kNoWindow);
  const Point o = sc.origin;
  const WindowId box = AddDialog(sc.desk.desktop, "#32770", Rect{o.x - 40, o.y - 40, o.x + 40, o.y + 40});
  // The game's pixels at the origin are the dialog's: not confirmed, forgotten.
  EXPECT_FALSE(sc.desk.screen.LocateGame());
  EXPECT_FALSE(sc.desk.screen.HasGameWindow());
  EXPECT_EQ(sc.desk.screen.Origin(), (Point{0, 0}));
  EXPECT_EQ(GameLocateState().cachedGameWindow, kNoWindow);
  sc.desk.desktop.RemoveWindow(box);
  EXPECT_TRUE(sc.Locate());
  EXPECT_EQ(GameLocateState().cachedGameWindow, sc.browser->Frame());
}

TEST(Failures, DialogOverPartOfTheGame) {
  Scene sc;
  ASSERT_TRUE(sc.Locate());
  const BoardString before = sc.desk.screen.ReadBoard();
  ASSERT_EQ(before[6], 'X');
  // A dialog over the spin button only: that control is not seen.
  const Rect spin = sc.desk.screen.ControlRects()[6];
  const Rect frame = sc.desk.desktop.ScreenRect(sc.browser->Frame());
  AddDialog(sc.desk.desktop, "#32770",
            Rect{frame.left + spin.left - 5, frame.top + spin.top - 5, frame.left + spin.right + 5,
                 frame.top + spin.bottom + 5});
  BoardString expected = before;
  expected[6] = '.';
  EXPECT_EQ(sc.desk.screen.ReadBoard(), expected);
}

TEST(Failures, MinimisedAndRestored) {
  Scene sc;
  ASSERT_TRUE(sc.Locate());
  sc.desk.desktop.Minimise(sc.browser->Frame());
  EXPECT_FALSE(sc.desk.screen.LocateGame());
  EXPECT_FALSE(sc.desk.screen.HasGameWindow()) << "\"Game Not Found\"";
  EXPECT_EQ(sc.desk.screen.ReadBoard(), DefaultBoard());
  sc.desk.desktop.Restore(sc.browser->Frame());
  EXPECT_GT(sc.desk.LocateWithin(6), 0);
}

TEST(Failures, ClosedBetweenTwoReadings) {
  Scene sc;
  ASSERT_TRUE(sc.Locate());
  sc.desk.screen.ReadBoard();
  sc.browser->Close();
  EXPECT_EQ(sc.desk.screen.ReadBoard(), DefaultBoard());
  EXPECT_FALSE(sc.desk.screen.HasGameWindow());
  EXPECT_FALSE(sc.desk.screen.IsGameValid());
  EXPECT_EQ(sc.desk.screen.ReadTokenCount(), 0);
  EXPECT_FALSE(sc.desk.screen.LocateGame());
}

TEST(Failures, ZoomedUntilTheResetComes) {
  Scene sc(110);
  auto& clock = sc.desk.desktop.GetClock();
  // Scaled, the game's pictures no longer sit where the reader looks: a
  // smooth anchor may still pass its tolerance, but nothing is read.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sc.desk.screen.ReadBoard(), DefaultBoard());
    clock.Advance(400);
  }
  EXPECT_TRUE(sc.desk.screen.HasGameWindow());
  EXPECT_TRUE(sc.desk.screen.IsZoomResetPending()) << "\"searching for game area\"";
  // 3 s after the window became the game window, in front: Ctrl+0.
  clock.Advance(1000);
  sc.desk.screen.LocateGame();
  EXPECT_FALSE(sc.desk.screen.IsZoomResetPending());
  EXPECT_EQ(sc.browser->ZoomPercent(), 100);
  for (int i = 0; i < 8 && sc.desk.screen.Origin() != sc.browser->PageToWindow(
                                                             Point{grunzel::layout::kSlotOrigin.x,
                                                                   grunzel::layout::kSlotOrigin.y});
       ++i)
    sc.desk.screen.LocateGame();
  EXPECT_EQ(sc.desk.screen.ReadBoard()[6], 'X') << "read again at 100 %";
}

TEST(Failures, SecondBrowserInFront) {
  Scene sc;
  ASSERT_TRUE(sc.Locate());
  // A second browser opens in front and covers the game: the cached window
  // stays the game window, and the game is not seen through the other one.
  OtherSite other;
  sim::BrowserOptions o;
  o.outer = Rect{50, 40, 1250, 880};
  o.pageTitle = "News";
  sim::SimBrowser second(sc.desk.desktop, other, o);
  EXPECT_FALSE(sc.desk.screen.LocateGame());
  EXPECT_EQ(sc.desk.screen.GameWindow(), sc.browser->Frame());
  // Side by side, the game is read again.
  sc.desk.desktop.MoveWindow(second.Frame(), Point{1400, 40});
  EXPECT_GT(sc.desk.LocateWithin(6), 0);
  EXPECT_EQ(sc.desk.screen.GameWindow(), sc.browser->Frame());
}

}  // namespace
}  // namespace trufflo
