// Windows of the simulated desktop: names and places, stacking, the
// foreground window, and which window is at a point.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"

namespace trufflo::sim {
namespace {

WindowId AddTop(SimDesktop& d, const std::string& cls, Rect r, bool topmost = false, bool activate = true) {
  WindowSpec s;
  s.className = cls;
  s.title = cls + " title";
  s.rect = r;
  s.topmost = topmost;
  s.activate = activate;
  return d.AddWindow(s);
}

TEST(SimWindows, PropertiesTheWindowFinderReads) {
  SimDesktop d;
  const BrowserWindow b = d.CreateBrowserWindow("Grunzel - Vossa", Rect{100, 50, 1100, 850});
  WindowSpec hidden;
  hidden.className = "Hidden";
  hidden.rect = Rect{0, 0, 10, 10};
  hidden.visible = false;
  const WindowId h = d.AddWindow(hidden);

  EXPECT_EQ(d.ClassName(b.frame), "Chrome_WidgetWin_1");
  EXPECT_EQ(d.Title(b.frame), "Grunzel - Vossa");
  EXPECT_EQ(d.ClassName(b.page), "Chrome_RenderWidgetHostHWND");
  EXPECT_EQ(d.Program(b.page), "browser");  // children belong to their parent's program
  EXPECT_EQ(d.ScreenRect(b.frame), (Rect{100, 50, 1100, 850}));
  const Insets in = SimDesktop::BrowserPageInsets();
  EXPECT_EQ(d.ScreenRect(b.page), (Rect{100 + in.left, 50 + in.top, 1100 - in.right, 850 - in.bottom}));
  EXPECT_EQ(d.ClientRect(b.frame), d.ScreenRect(b.page)) << "the page fills the browser's client area";

  EXPECT_TRUE(d.IsVisible(b.frame));
  EXPECT_FALSE(d.IsVisible(h));
  EXPECT_FALSE(d.IsMinimised(b.frame));
  d.Minimise(b.frame);
  EXPECT_TRUE(d.IsMinimised(b.frame));
  EXPECT_TRUE(d.IsVisible(b.frame)) << "a minimised window is still shown";
  EXPECT_EQ(d.ScreenRect(b.frame), (Rect{100, 50, 1100, 850})) << "minimising keeps the rectangle";
  d.Restore(b.frame);
  d.Hide(b.frame);
  EXPECT_FALSE(d.IsVisible(b.page)) << "a child of a hidden window is not visible";

  // Parents and enumeration.
  EXPECT_EQ(d.Parent(b.frame), d.DesktopWindow());
  EXPECT_EQ(d.Parent(b.page), b.frame);
  EXPECT_EQ(d.Parent(d.DesktopWindow()), kNoWindow);
  EXPECT_EQ(d.TopLevelOf(b.page), b.frame);
  EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{b.frame, h})) << "restoring raised the browser";
  EXPECT_EQ(d.Descendants(b.frame), (std::vector<WindowId>{b.page}));
  EXPECT_EQ(d.Descendants(d.DesktopWindow()), (std::vector<WindowId>{b.frame, b.page, h}));

  // A window that went away answers nothing.
  EXPECT_TRUE(d.RemoveWindow(b.frame));
  for (WindowId gone : {b.frame, b.page}) {
    EXPECT_FALSE(d.IsWindow(gone));
    EXPECT_EQ(d.ClassName(gone), "");
    Rect r;
    EXPECT_FALSE(d.OuterRect(gone, r));
  }
  EXPECT_FALSE(d.RemoveWindow(d.DesktopWindow()));
  EXPECT_EQ(d.AddWindow(WindowSpec::Child(b.page, "Orphan", Rect{})), kNoWindow) << "no parent, no window";
}

TEST(SimWindows, NestedChildrenAreRelativeToTheirParent) {
  SimDesktop d;
  const WindowId top = AddTop(d, "Top", Rect{200, 100, 800, 600});
  const WindowId mid = d.AddWindow(WindowSpec::Child(top, "Mid", Rect{10, 20, 310, 220}));
  const WindowId leaf = d.AddWindow(WindowSpec::Child(mid, "Leaf", Rect{5, 6, 55, 66}));
  EXPECT_EQ(d.ScreenRect(leaf), (Rect{215, 126, 265, 186}));
  d.MoveWindow(top, Point{0, 0});
  EXPECT_EQ(d.ScreenRect(leaf), (Rect{15, 26, 65, 86})) << "children move with their parent";
  const WindowId second = d.AddWindow(WindowSpec::Child(top, "Second", Rect{0, 0, 5, 5}));
  EXPECT_EQ(d.Children(top), (std::vector<WindowId>{second, mid})) << "a new child goes on top";
  EXPECT_EQ(d.Descendants(top), (std::vector<WindowId>{second, mid, leaf}));
}

// Stacking: each step is one operation, then the expected order, topmost first.
TEST(SimWindows, StackingKeepsTopmostWindowsAboveNormalOnes) {
  SimDesktop d;
  const WindowId t = AddTop(d, "T", Rect{0, 0, 100, 100}, /*topmost=*/true);
  const WindowId a = AddTop(d, "A", Rect{0, 0, 100, 100});
  const WindowId b = AddTop(d, "B", Rect{0, 0, 100, 100});
  const WindowId c = AddTop(d, "C", Rect{0, 0, 100, 100});
  EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{t, c, b, a})) << "new normal windows stay below topmost";

  struct Step {
    const char* what;
    std::function<void()> op;
    std::vector<WindowId> order;
  };
  const Step steps[] = {
      {"raise a", [&] { d.Raise(a); }, {t, a, c, b}},
      {"b topmost", [&] { d.SetTopmost(b, true); }, {b, t, a, c}},
      {"raise t", [&] { d.Raise(t); }, {t, b, a, c}},
      {"b normal again, on top of the normal band", [&] { d.SetTopmost(b, false); }, {t, b, a, c}},
      {"activate c", [&] { d.SetForegroundWindow(c); }, {t, c, b, a}},
      {"lower c", [&] { d.Lower(c); }, {t, b, a, c}},
      {"lower t stays above normal windows", [&] { d.Lower(t); }, {t, b, a, c}},
      {"resize keeps the order", [&] { d.ResizeWindow(a, 300, 200); }, {t, b, a, c}},
  };
  for (const Step& s : steps) {
    s.op();
    EXPECT_EQ(d.TopLevelWindows(), s.order) << s.what;
  }
  const WindowId e = AddTop(d, "E", Rect{0, 0, 9, 9}, true, false);
  EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{e, t, b, a, c}));
  EXPECT_TRUE(d.IsTopmost(e));
  EXPECT_FALSE(d.IsTopmost(b));
  EXPECT_FALSE(d.SetTopmost(d.DesktopWindow(), true));
}

TEST(SimWindows, ResizeKeepsPositionAndStackingAndPageAreaFollows) {
  SimDesktop d;
  const BrowserWindow b = d.CreateBrowserWindow("Grunzel", Rect{120, 80, 1020, 780});
  const WindowId other = AddTop(d, "Other", Rect{0, 0, 500, 500});
  const auto order = d.TopLevelWindows();
  const Rect page = d.ScreenRect(b.page);

  ASSERT_TRUE(d.ResizeWindow(b.frame, 905, 701));
  EXPECT_EQ(d.ScreenRect(b.frame), (Rect{120, 80, 1025, 781}));
  EXPECT_EQ(d.TopLevelWindows(), order);
  EXPECT_EQ(d.ForegroundWindow(), other) << "a resize does not activate";
  // The outer size minus the page size stays the same, as in a real browser.
  const Rect grown = d.ScreenRect(b.page);
  EXPECT_EQ(grown.left, page.left);
  EXPECT_EQ(grown.top, page.top);
  EXPECT_EQ(grown.Width(), page.Width() + 5);
  EXPECT_EQ(grown.Height(), page.Height() + 1);

  EXPECT_FALSE(d.ResizeWindow(b.frame, -1, 10));
  EXPECT_FALSE(d.ResizeWindow(d.DesktopWindow(), 10, 10));
  EXPECT_FALSE(d.ResizeWindow(kNoWindow, 10, 10));
}

TEST(SimWindows, ForegroundRules) {
  SimDesktop d;
  EXPECT_EQ(d.ForegroundWindow(), kNoWindow);
  const WindowId a = AddTop(d, "A", Rect{0, 0, 600, 600});
  EXPECT_EQ(d.ForegroundWindow(), a) << "a new visible window is activated";
  const WindowId b = AddTop(d, "B", Rect{100, 100, 700, 700});
  const WindowId quiet = AddTop(d, "Quiet", Rect{0, 0, 50, 50}, false, /*activate=*/false);
  const WindowId child = d.AddWindow(WindowSpec::Child(a, "Child", Rect{10, 10, 60, 60}));
  EXPECT_EQ(d.ForegroundWindow(), b);

  // Activating a child activates and raises its top-level window.
  EXPECT_TRUE(d.SetForegroundWindow(child));
  EXPECT_EQ(d.ForegroundWindow(), a);
  EXPECT_EQ(d.TopLevelWindows().front(), a);

  // Refusals.
  EXPECT_FALSE(d.SetForegroundWindow(kNoWindow));
  EXPECT_FALSE(d.SetForegroundWindow(d.DesktopWindow()));
  d.Hide(quiet);
  EXPECT_FALSE(d.SetForegroundWindow(quiet));
  d.SetForegroundRefused(true);
  EXPECT_FALSE(d.SetForegroundWindow(b));
  EXPECT_EQ(d.ForegroundWindow(), a);
  d.SetForegroundRefused(false);

  // Losing the foreground window passes it to the next shown top-level
  // window in stacking order (hidden and minimised ones are passed over).
  d.Show(quiet);
  d.Raise(quiet);
  d.Minimise(quiet);  // order now quiet (minimised), a, b
  EXPECT_EQ(d.ForegroundWindow(), a);
  d.Minimise(a);
  EXPECT_EQ(d.ForegroundWindow(), b);
  EXPECT_FALSE(d.SetForegroundWindow(a)) << "a minimised window cannot be activated";
  d.Restore(a);
  EXPECT_EQ(d.ForegroundWindow(), a) << "restoring activates";
  d.Hide(a);
  EXPECT_EQ(d.ForegroundWindow(), b);
  d.RemoveWindow(b);
  EXPECT_EQ(d.ForegroundWindow(), kNoWindow) << "only minimised or hidden windows are left";
  d.Restore(quiet);
  EXPECT_EQ(d.ForegroundWindow(), quiet);
}

TEST(SimWindows, WindowAtPointFindsTheDeepestShownWindow) {
  SimDesktop d;  // 1600 x 1000
  const BrowserWindow b = d.CreateBrowserWindow("Grunzel", Rect{100, 100, 1000, 800});
  const WindowId button =
      d.AddWindow(WindowSpec::Child(b.page, "Button", Rect{20, 30, 120, 60}));
  WindowSpec hiddenChild = WindowSpec::Child(b.page, "HiddenChild", Rect{300, 300, 400, 400});
  hiddenChild.visible = false;
  d.AddWindow(hiddenChild);
  // A child sticking out of its parent only counts inside the parent.
  const WindowId overhang =
      d.AddWindow(WindowSpec::Child(b.frame, "Overhang", Rect{850, 200, 1000, 260}));
  const WindowId topmost = AddTop(d, "Topmost", Rect{900, 700, 1100, 900}, true, false);
  const WindowId gone = AddTop(d, "Minimised", Rect{0, 0, 1600, 1000}, false, false);
  d.Minimise(gone);
  const Rect page = d.ScreenRect(b.page);

  struct Case {
    Point p;
    WindowId expected;
    const char* what;
  };
  const Case cases[] = {
      {{page.left, page.top}, b.page, "page area top-left"},
      {{page.left + 20, page.top + 30}, button, "child of the page area, its corner"},
      {{page.left + 119, page.top + 59}, button, "last pixel of the child"},
      {{page.left + 120, page.top + 59}, b.page, "right edge is outside"},
      {{page.left + 350, page.top + 350}, b.page, "hidden child passed through"},
      {{110, 110}, b.frame, "title bar"},
      {{page.left - 1, page.top}, b.frame, "frame beside the page"},
      {{960, 330}, overhang, "child inside its parent"},
      {{999, 330}, overhang, "child at its parent's last column"},
      {{1000, 330}, d.DesktopWindow(), "child outside its parent"},
      {{950, 750}, topmost, "topmost window over the browser"},
      {{1099, 899}, topmost, "topmost window's last pixel"},
      {{1500, 900}, d.DesktopWindow(), "empty desktop (a minimised window is not there)"},
      {{1600, 10}, kNoWindow, "off the screen"},
      {{-1, 10}, kNoWindow, "off the screen, left"},
  };
  for (const Case& c : cases) EXPECT_EQ(d.WindowAtPoint(c.p), c.expected) << c.what;
}

}  // namespace
}  // namespace trufflo::sim
