// The game window finder's window rules: which top-level windows may be the
// game, which one is chosen, and the helpers that walk windows.
#include "game/screen/window_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screen/desk.h"

namespace trufflo {
namespace {

using sim::WindowSpec;

WindowSpec Top(const std::string& cls, const std::string& title, int w, int h) {
  return WindowSpec::TopLevel(cls, title, Rect{10, 10, 10 + w, 10 + h});
}

TEST(CandidateFilter, WhichWindowsMayBeTheGame) {
  struct Case {
    const char* name;
    WindowSpec desc;
    bool minimise;
    bool candidate;
  };
  WindowSpec hidden = Top("Chrome_WidgetWin_1", "Grunzel", 800, 600);
  hidden.visible = false;
  const std::string longClass = std::string(99, 'a') + "Button";
  const Case cases[] = {
      {"browser", Top("Chrome_WidgetWin_1", "Grunzel", 800, 600), false, true},
      {"smallest", Top("MozillaWindowClass", "Grunzel", 451, 401), false, true},
      {"450 wide", Top("MozillaWindowClass", "Grunzel", 450, 401), false, false},
      {"400 high", Top("MozillaWindowClass", "Grunzel", 451, 400), false, false},
      {"untitled", Top("Chrome_WidgetWin_1", "", 800, 600), false, false},
      {"hidden", hidden, false, false},
      {"minimised", Top("Chrome_WidgetWin_1", "Grunzel", 800, 600), true, false},
      {"store title", Top("ApplicationFrameWindow", "Microsoft Store", 800, 600), false, false},
      {"store in title", Top("Chrome_WidgetWin_1", "Apps - Microsoft Store - x", 800, 600), false, false},
      {"store, other case", Top("Chrome_WidgetWin_1", "microsoft store", 800, 600), false, true},
      {"task bar", Top("Shell_TrayWnd", "Taskbar", 1600, 800), false, false},
      {"part of a class", Top("MyButtonBar", "Tools", 800, 600), false, false},
      {"dialog", Top("#32770", "Open", 800, 600), false, false},
      {"class case", Top("mybuttonbar", "Tools", 800, 600), false, true},
      {"last excluded", Top("Qt5QWindowIcon", "Tool", 800, 600), false, false},
      {"beyond the class buffer", Top(longClass, "Tool", 800, 600), false, true},
  };
  for (const Case& c : cases) {
    testdesk::GameDesk desk;
    const WindowId w = desk.desktop.AddWindow(c.desc);
    if (c.minimise) desk.desktop.Minimise(w);
    std::vector<WindowId> list;
    EXPECT_EQ(CollectCandidateWindows(desk.platform.GetWindows(), list), c.candidate ? 1 : 0) << c.name;
    EXPECT_EQ(IsCandidateWindow(desk.platform.GetWindows(), w), c.candidate) << c.name;
  }
}

TEST(CandidateFilter, TopmostFirst) {
  testdesk::GameDesk desk;
  const WindowId a = desk.desktop.AddWindow(Top("A", "first", 800, 600));
  desk.desktop.AddWindow(Top("Shell_TrayWnd", "bar", 800, 600));
  const WindowId b = desk.desktop.AddWindow(Top("B", "second", 800, 600));
  std::vector<WindowId> list{99};
  EXPECT_EQ(CollectCandidateWindows(desk.platform.GetWindows(), list), 2);
  EXPECT_EQ(list, (std::vector<WindowId>{99, b, a})) << "appended, topmost first";
}

TEST(FindGameWindow, TopmostCandidateButNeverOurOwnWindow) {
  testdesk::GameDesk desk;
  EXPECT_FALSE(desk.screen.FindGameWindow()) << "no candidate";
  EXPECT_FALSE(desk.screen.HasGameWindow());

  const WindowId browser = desk.desktop.AddWindow(Top("Chrome_WidgetWin_1", "Grunzel", 900, 700));
  const WindowId own = desk.desktop.AddWindow(Top("TrufFlo", "Trufflo 2.4 - Vossa version", 600, 500));
  desk.screen.SetOwnWindow(own);
  ASSERT_TRUE(desk.screen.FindGameWindow());
  EXPECT_EQ(desk.screen.GameWindow(), browser) << "our window is on top but never the game";
  EXPECT_EQ(GameLocateState().cachedGameWindow, kNoWindow) << "without an origin nothing is cached";

  const WindowId other = desk.desktop.AddWindow(Top("Notepad", "notes", 700, 500));
  ASSERT_TRUE(desk.screen.FindGameWindow());
  EXPECT_EQ(desk.screen.GameWindow(), other) << "the topmost candidate for one cycle";
}

TEST(FindGameWindow, CachedWindowStaysUntilClosedHiddenOrMinimised) {
  testdesk::GameDesk desk;
  const WindowId browser = desk.desktop.AddWindow(Top("Chrome_WidgetWin_1", "Grunzel", 900, 700));
  GameLocateState().cachedGameWindow = browser;
  desk.desktop.AddWindow(Top("Notepad", "notes", 700, 500));
  ASSERT_TRUE(desk.screen.FindGameWindow());
  EXPECT_EQ(desk.screen.GameWindow(), browser) << "another window in front does not matter";

  desk.desktop.Minimise(browser);
  ASSERT_TRUE(desk.screen.FindGameWindow());
  EXPECT_NE(desk.screen.GameWindow(), browser);
  desk.desktop.Restore(browser);
  GameLocateState().cachedGameWindow = browser;
  desk.desktop.Hide(browser);
  ASSERT_TRUE(desk.screen.FindGameWindow());
  EXPECT_NE(desk.screen.GameWindow(), browser);
  GameLocateState().cachedGameWindow = browser;
  desk.desktop.RemoveWindow(browser);
  ASSERT_TRUE(desk.screen.FindGameWindow());
  EXPECT_NE(desk.screen.GameWindow(), browser);
}

TEST(WindowHelpers, DescendantsAncestorsAndPoints) {
  testdesk::GameDesk desk;
  auto& d = desk.desktop;
  auto& ws = desk.platform.GetWindows();
  const WindowId frame = d.AddWindow(Top("ApplicationFrameWindow", "Grunzel", 900, 700));
  const WindowId untitled = d.AddWindow(WindowSpec::Child(frame, "ApplicationFrameInputSinkWindow", Rect{0, 0, 5, 5}));
  WindowSpec core = WindowSpec::Child(frame, "Windows.UI.Core.CoreWindow", Rect{8, 40, 800, 600});
  core.title = "Microsoft Edge";
  const WindowId page = d.AddWindow(core);
  const WindowId inner = d.AddWindow(WindowSpec::Child(page, "Inner", Rect{1, 1, 20, 20}));

  EXPECT_EQ(FindChildByTitle(ws, frame, "microsoft EDGE", false), page);
  EXPECT_EQ(FindChildByTitle(ws, frame, "microsoft EDGE", true), kNoWindow);
  EXPECT_EQ(FindChildByTitle(ws, frame, "", false), page) << "untitled descendants are skipped";
  EXPECT_EQ(FindChildByClass(ws, frame, "corewindow", false), page);
  EXPECT_EQ(FindChildByClass(ws, frame, "Input", true), untitled);
  EXPECT_EQ(FindDescendant(ws, frame, WindowName::ClassName, {"Window"}, {"Input", "Core"}, true), kNoWindow);
  EXPECT_EQ(FindChildByClass(ws, frame, "Nothing", false), kNoWindow);

  EXPECT_EQ(TopLevelAncestor(ws, inner), frame);
  EXPECT_EQ(TopLevelAncestor(ws, frame), frame);
  EXPECT_EQ(TopLevelAncestor(ws, kNoWindow), kNoWindow);

  EXPECT_EQ(WindowToScreen(ws, page, Point{5, 6}), (Point{10 + 8 + 5, 10 + 40 + 6}));
  EXPECT_TRUE(IsPointInWindow(ws, frame, 900, 700)) << "both edges included";
  EXPECT_FALSE(IsPointInWindow(ws, frame, 901, 0));
  EXPECT_FALSE(IsPointInWindow(ws, frame, 0, -1));
  EXPECT_FALSE(IsPointInWindow(ws, 12345, 0, 0));

  EXPECT_EQ(RectCentre(10, 20, 22, 32), (Point{16, 26}));
  EXPECT_EQ(RectCentre(0, 0, 1, 1), (Point{1, 1}));
}

TEST(WindowHelpers, PrimaryButtonFollowsTheSwapSetting) {
  testdesk::GameDesk desk;
  auto& input = desk.platform.GetInput();
  desk.desktop.UserButton(MouseButton::Right, true);
  EXPECT_FALSE(IsPrimaryButtonDown(input));
  desk.desktop.SetButtonsSwapped(true);
  EXPECT_TRUE(IsPrimaryButtonDown(input));
  desk.desktop.UserButton(MouseButton::Right, false);
  desk.desktop.UserButton(MouseButton::Left, true);
  EXPECT_FALSE(IsPrimaryButtonDown(input));
}

}  // namespace
}  // namespace trufflo
