// The locate step: the search phases, the user's held button, resizes, the
// zoom reset, the page-area shaping and the play-again panel's confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/screen/desk.h"
#include "game/pixels/templates.h"
#include "standin/game/layout.h"

namespace trufflo {
namespace {

using testdesk::GameDesk;
using testdesk::OpenBrowser;
using testdesk::PageInWindow;

grunzel::Scene SlotScene() {
  grunzel::Scene s = grunzel::RandomScene(grunzel::Screen::Slot, 3);
  s.spinning = false;
  return s;
}

TEST(LocateGame, PhasesRotateUntilFoundThenStayNearTheMatch) {
  GameDesk desk;
  const auto b = OpenBrowser(desk, Rect{50, 40, 1450, 940}, *testdesk::PagePicture(SlotScene()));
  const Point origin = PageInWindow(grunzel::layout::kSlotOrigin);  // lies in the bottom-left quarter
  LocateState& state = GameLocateState();

  EXPECT_FALSE(desk.screen.LocateGame());
  EXPECT_EQ(state.searchPhase, 1);
  EXPECT_EQ(desk.screen.Origin(), (Point{0, 0}));
  EXPECT_FALSE(desk.screen.IsGameValid());
  EXPECT_FALSE(desk.screen.LocateGame());
  EXPECT_EQ(state.searchPhase, 2);
  ASSERT_TRUE(desk.screen.LocateGame());
  EXPECT_EQ(state.searchPhase, 3);
  EXPECT_EQ(desk.screen.Origin(), origin);
  EXPECT_EQ(desk.screen.ScreenKind(), 4);
  EXPECT_TRUE(desk.screen.IsGameValid());
  EXPECT_EQ(desk.screen.GameWindow(), b.frame);
  EXPECT_EQ(desk.screen.ControlRects()[6], (Rect{origin.x + 19, origin.y + 2, origin.x + 101, origin.y + 31}));
  EXPECT_EQ(desk.screen.ControlRects()[10], kUnplacedControl);
  EXPECT_EQ(desk.model.haloPoint, (Point{origin.x + 99, origin.y - 284}));

  ASSERT_TRUE(desk.screen.LocateGame());
  EXPECT_EQ(state.searchPhase, 7) << "located: only around the last match";
  EXPECT_EQ(state.cachedGameWindow, b.frame) << "the origin was confirmed visible in the window";

  // The game goes away: the search fails near the old match, then starts over.
  desk.desktop.ClearContent(b.page);
  EXPECT_FALSE(desk.screen.LocateGame());
  EXPECT_EQ(state.searchPhase, 7);
  EXPECT_EQ(desk.screen.ScreenKind(), 0);
  EXPECT_EQ(desk.screen.Origin(), (Point{0, 0}));
  EXPECT_FALSE(desk.screen.LocateGame());
  EXPECT_EQ(state.searchPhase, 1);
}

TEST(LocateGame, HeldButtonKeepsThePreviousResult) {
  GameDesk desk;
  OpenBrowser(desk, Rect{50, 40, 1450, 940}, *testdesk::PagePicture(SlotScene()));
  desk.desktop.UserButton(MouseButton::Left, true);
  EXPECT_FALSE(desk.screen.LocateGame());
  EXPECT_EQ(GameLocateState().searchPhase, 0) << "nothing done";
  desk.desktop.UserButton(MouseButton::Left, false);
  ASSERT_EQ(desk.LocateWithin(6), 3);
  const BoardString board = desk.screen.ReadBoard();

  desk.desktop.UserButton(MouseButton::Left, true);
  EXPECT_TRUE(desk.screen.LocateGame());
  EXPECT_EQ(desk.screen.ScreenKind(), 0);
  EXPECT_EQ(desk.screen.ReadBoard(), board);
  desk.desktop.UserButton(MouseButton::Left, false);
  EXPECT_TRUE(desk.screen.LocateGame());
  EXPECT_EQ(desk.screen.ScreenKind(), 4);
}

TEST(LocateGame, ResizeStartsOverWithPhaseOne) {
  GameDesk desk;
  const auto b = OpenBrowser(desk, Rect{50, 40, 1450, 940}, *testdesk::PagePicture(SlotScene()));
  ASSERT_EQ(desk.LocateWithin(6), 3);
  ASSERT_TRUE(desk.screen.LocateGame());
  desk.desktop.ResizeWindow(b.frame, 1390, 900);
  EXPECT_FALSE(desk.screen.LocateGame()) << "the top-left quarter holds no anchor";
  EXPECT_EQ(GameLocateState().searchPhase, 1);
  EXPECT_EQ(desk.LocateWithin(6), 2);
}

/// The page area of a Chrome window is sized to 848 x 600 once the home icon
/// is seen at the window's right edge; the window keeps its place.
TEST(LocateGame, ShapesTheChromePageArea) {
  struct Case {
    int pageWidth;
    int pageHeight;
    int dw;  // expected change of the outer width
    int dh;
  };
  // A page area smaller than the game page is first grown to it (848 x 599
  // then needs no shaping); a larger one is shaped down.
  const Case cases[] = {{848, 599, 0, 1}, {848, 600, 0, 0}, {850, 600, -2, 0}, {845, 640, 8, -40}};
  const sim::Insets in = sim::SimDesktop::BrowserPageInsets();
  for (const Case& c : cases) {
    GameDesk desk;
    const int W = c.pageWidth + in.left + in.right;
    const int H = c.pageHeight + in.top + in.bottom;
    const Rect outer{30, 20, 30 + W, 20 + H};
    const auto b = OpenBrowser(desk, outer, *testdesk::PagePicture(SlotScene()));
    desk.screen.LocateGame();  // sees the home icon
    const Rect first = desk.desktop.ScreenRect(b.frame);
    if (c.pageWidth >= kGamePageWidth && c.pageHeight >= kGamePageHeight) {
      EXPECT_TRUE(GameLocateState().homeIconSeen);
      EXPECT_EQ(first, outer) << "shaping follows the call that saw the icon";
    } else {
      // Too small for the game page: enlarged at first sight, searched at the next call.
      EXPECT_EQ(first.Width(), W + std::max(0, kGamePageWidth - c.pageWidth));
      EXPECT_EQ(first.Height(), H + std::max(0, kGamePageHeight - c.pageHeight));
      desk.screen.LocateGame();
      EXPECT_TRUE(GameLocateState().homeIconSeen);
    }
    desk.screen.LocateGame();
    const Rect now = desk.desktop.ScreenRect(b.frame);
    EXPECT_EQ(now.left, outer.left);
    EXPECT_EQ(now.top, outer.top);
    EXPECT_EQ(now.Width(), W + c.dw) << c.pageWidth << " x " << c.pageHeight;
    EXPECT_EQ(now.Height(), H + c.dh) << c.pageWidth << " x " << c.pageHeight;
    EXPECT_EQ(desk.desktop.TopLevelWindows().front(), b.frame) << "stacking unchanged";
  }
}

TEST(LocateGame, ShapingOnlyForChromeAndTheStoreAppBrowser) {
  const sim::Insets in = sim::SimDesktop::BrowserPageInsets();
  const auto page = testdesk::PagePicture(SlotScene());
  // A Mozilla window with the same page area is left alone.
  {
    GameDesk desk;
    sim::WindowSpec frame = sim::WindowSpec::TopLevel("MozillaWindowClass", "Grunzel", Rect{0, 0, 856, 660});
    const WindowId f = desk.desktop.AddWindow(frame);
    sim::WindowSpec area = sim::WindowSpec::Child(f, "Chrome_RenderWidgetHostHWND", Rect{4, 68, 852, 656});
    const WindowId a = desk.desktop.AddWindow(area);
    desk.desktop.SetContent(a, *page);
    desk.screen.LocateGame();
    desk.screen.LocateGame();
    EXPECT_TRUE(GameLocateState().homeIconSeen);
    EXPECT_EQ(desk.desktop.ScreenRect(f), (Rect{0, 0, 856, 660}));
  }
  // The store-app browser: its page area is sized from the home icon.
  {
    GameDesk desk;
    const WindowId f = desk.desktop.AddWindow(
        sim::WindowSpec::TopLevel("ApplicationFrameWindow", "Grunzel - Microsoft Edge", Rect{0, 0, 856, 700}));
    sim::WindowSpec core = sim::WindowSpec::Child(f, "Windows.UI.Core.CoreWindow", Rect{4, 68, 852, 696});
    core.title = "Microsoft Edge";
    const WindowId a = desk.desktop.AddWindow(core);
    desk.desktop.SetContent(a, *page);
    desk.screen.LocateGame();
    const Point icon = GameLocateState().homeIconPos;
    ASSERT_TRUE(GameLocateState().homeIconSeen);
    desk.screen.LocateGame();
    const int wanted = icon.y + 0 - 68 + 520;
    EXPECT_EQ(desk.desktop.ScreenRect(f).Height(), 700 - 628 + wanted);
    EXPECT_EQ(desk.desktop.ScreenRect(f).Width(), 856 + 5);
    (void)in;
  }
}

/// Key events that reached a window.
std::vector<sim::InputEvent> KeysTo(const sim::SimDesktop& d, WindowId w) {
  std::vector<sim::InputEvent> keys;
  for (const auto& e : d.EventsFor(w))
    if (e.kind == sim::EventKind::KeyDown || e.kind == sim::EventKind::KeyUp) keys.push_back(e);
  return keys;
}

TEST(LocateGame, ZoomResetOncePerNewWindowAfterThreeSecondsInFront) {
  GameDesk desk;
  auto& clock = desk.desktop.GetClock();
  const auto page = testdesk::PagePicture(SlotScene());
  const auto b = OpenBrowser(desk, Rect{50, 40, 1450, 940}, *page);

  desk.screen.LocateGame();
  EXPECT_TRUE(desk.screen.IsZoomResetPending());
  clock.Advance(2999);
  desk.screen.LocateGame();
  EXPECT_TRUE(KeysTo(desk.desktop, b.frame).empty()) << "not before 3 s";

  // Another window in front: the reset waits for the browser.
  const WindowId notes = desk.desktop.AddWindow(sim::WindowSpec::TopLevel("Notepad", "notes", Rect{0, 0, 300, 200}));
  clock.Advance(5000);
  desk.screen.LocateGame();
  EXPECT_TRUE(KeysTo(desk.desktop, b.frame).empty());
  EXPECT_TRUE(KeysTo(desk.desktop, notes).empty());
  EXPECT_TRUE(desk.screen.IsZoomResetPending());

  desk.desktop.SetForegroundWindow(b.frame);
  desk.screen.LocateGame();
  const auto keys = KeysTo(desk.desktop, b.frame);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].kind, sim::EventKind::KeyDown);
  EXPECT_EQ(keys[0].key, KeyCode::Control);
  EXPECT_EQ(keys[1].kind, sim::EventKind::KeyDown);
  EXPECT_EQ(keys[1].key, KeyCode::Digit0);
  EXPECT_EQ(keys[2].kind, sim::EventKind::KeyUp);
  EXPECT_EQ(keys[2].key, KeyCode::Digit0);
  EXPECT_EQ(keys[3].kind, sim::EventKind::KeyUp);
  EXPECT_EQ(keys[3].key, KeyCode::Control);
  EXPECT_FALSE(desk.screen.IsZoomResetPending());
  for (int i = 0; i < 20; ++i) {
    clock.Advance(500);
    desk.screen.LocateGame();
  }
  EXPECT_EQ(KeysTo(desk.desktop, b.frame).size(), 4u) << "once per game window";

  // A new game window gets its own reset, 3 s after it became the game window.
  const auto second = OpenBrowser(desk, Rect{60, 50, 1460, 950}, *page);
  GameLocateState().cachedGameWindow = kNoWindow;
  desk.screen.LocateGame();
  ASSERT_EQ(desk.screen.GameWindow(), second.frame);
  clock.Advance(3000);
  desk.screen.LocateGame();
  EXPECT_EQ(KeysTo(desk.desktop, second.frame).size(), 4u);
}

TEST(LocateGame, NoZoomKeysForOtherPrograms) {
  GameDesk desk;
  const WindowId app =
      desk.desktop.AddWindow(sim::WindowSpec::TopLevel("SomeEditor", "A document", Rect{0, 0, 900, 700}));
  desk.screen.LocateGame();
  desk.desktop.GetClock().Advance(3000);
  desk.screen.LocateGame();
  EXPECT_FALSE(desk.screen.IsZoomResetPending()) << "due once, whatever the window";
  EXPECT_TRUE(KeysTo(desk.desktop, app).empty());
}

/// A play-again panel anchor alone on a plain page, with or without the
/// dark band beside it and the orange frame below it.
struct PanelCase {
  const char* name;
  bool band;
  bool orange;
  int expectedKind;
};

TEST(LocateGame, PlayAgainPanelNeedsItsBandAndFrame) {
  const PanelCase cases[] = {{"both", true, true, 5}, {"no band", false, true, 4}, {"no orange", true, false, 4}};
  for (const PanelCase& c : cases) {
    GameDesk desk;
    // One unframed window; the anchor's centre at (100, 100), a slot anchor
    // further on, both in the top-left quarter.
    const WindowId w = testdesk::PlainGameWindow(desk, 800, 600);
    BitmapPtr page = Bitmap::Create(801, 601, 24);
    testdesk::Fill(*page, 0, 0, 800, 600, MakeColour(255, 255, 255));
    const BitmapPtr anchor = LoadTemplate(998);
    const auto paste = [&](const Bitmap& pic, int cx, int cy) {
      for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x)
          page->SetPixel(cx - pic.Width() / 2 + x, cy - pic.Height() / 2 + y, pic.GetPixel(x, y));
    };
    if (c.band) testdesk::Fill(*page, 135, 92, 200, 110, MakeColour(0x21, 0x21, 0x21));
    if (c.orange) testdesk::Fill(*page, 118, 112, 132, 130, MakeColour(0xFF, 0x96, 0x00));
    paste(*anchor, 100, 100);
    paste(*LoadTemplate(157), 300, 250);
    desk.desktop.SetContent(w, *page);
    ASSERT_TRUE(desk.screen.LocateGame()) << c.name;
    EXPECT_EQ(desk.screen.ScreenKind(), c.expectedKind) << c.name;
    EXPECT_EQ(desk.screen.Origin(), (c.expectedKind == 5 ? Point{100, 100} : Point{300, 250})) << c.name;
    EXPECT_EQ(desk.screen.LeftThirdFlag(), c.expectedKind == 5) << c.name << ": 100 < 800 / 3";
  }
}

}  // namespace
}  // namespace trufflo
