// The X11 window system: the window list and its order, names, frames,
// minimised windows, the window at a point, activation, resizing, moving
// and keeping above, with openbox and with no window manager at all; and
// windows that vanish between two calls.
#include <X11/Xatom.h>

#include <cstdlib>
#include <string>

#include "game/screen/window_finder.h"
#include "tests/x11/x11_fixture.h"

namespace trufflo::xtest {
namespace {

using WindowSystemWithWm = X11WmTest;
using WindowSystemWithoutWm = X11Test;

WindowSpec Named(const std::string& cls, const std::string& title, Rect r) {
  WindowSpec s;
  s.cls = cls;
  s.netTitle = title;
  s.rect = r;
  return s;
}

TEST_F(WindowSystemWithWm, ListsClientWindowsTopmostFirstWithTheirNames) {
  WindowSpec a = Named("Chromium", "Grünzel — Vossa ♠ 🎰", Rect{40, 40, 840, 640});
  a.instance = "127.0.0.1__page.html";
  WindowSpec b = Named("firefox-esr", "", Rect{100, 80, 900, 700});
  b.instance = "Navigator";
  b.latin1Title = "Caf\xe9 au lait";  // ICCCM STRING is Latin-1
  WindowSpec c = Named("", "only an instance", Rect{160, 120, 960, 720});
  c.instance = "gamma";
  WindowSpec both = Named("Both", "from _NET_WM_NAME", Rect{200, 160, 1000, 760});
  both.latin1Title = "from WM_NAME";
  const Window wa = client->Make(a);
  const Window wb = client->Make(b);
  const Window wc = client->Make(c);
  const Window wboth = client->Make(both);
  WindowSpec popup = Named("Popup", "menu", Rect{0, 0, 600, 500});
  popup.overrideRedirect = true;
  const Window wpopup = client->Make(popup);

  const std::vector<Window> ours = {wa, wb, wc, wboth, wpopup};
  ASSERT_TRUE(WaitFor([&] { return OrderOf(ours).size() == 4; })) << "the menu is nobody's top-level window";
  // openbox puts each new window on top.
  EXPECT_EQ(OrderOf(ours), (std::vector<WindowId>{wboth, wc, wb, wa}));
  ASSERT_TRUE(Windows().SetForegroundWindow(wa));
  EXPECT_TRUE(WaitFor([&] { return OrderOf(ours).front() == wa; })) << "activation raises";
  EXPECT_EQ(OrderOf(ours), (std::vector<WindowId>{wa, wboth, wc, wb}));

  EXPECT_EQ(Windows().ClassName(wa), "Chromium") << "the class, not the instance";
  EXPECT_EQ(Windows().Title(wa), "Grünzel — Vossa ♠ 🎰");
  EXPECT_EQ(Windows().ClassName(wb), "firefox-esr");
  EXPECT_EQ(Windows().Title(wb), "Café au lait") << "Latin-1 comes back as UTF-8";
  EXPECT_EQ(Windows().ClassName(wc), "gamma") << "the instance where there is no class";
  EXPECT_EQ(Windows().Title(wboth), "from _NET_WM_NAME");

  // Compound text, as older toolkits set it; plain Latin-1 is its default set.
  const std::string ct = "Compound caf\xe9";
  XDeleteProperty(client->d, wboth, client->AtomOf("_NET_WM_NAME"));
  XChangeProperty(client->d, wboth, XA_WM_NAME, client->AtomOf("COMPOUND_TEXT"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(ct.data()), static_cast<int>(ct.size()));
  XSync(client->d, False);
  EXPECT_EQ(Windows().Title(wboth), "Compound café");
}

TEST_F(WindowSystemWithWm, OuterRectIsTheFrameClientRectTheWindow) {
  const Window w = client->Make(Named("Chromium", "Grunzel", Rect{300, 200, 1148, 800}));
  ASSERT_TRUE(WaitFor([&] { return client->Items(w, "_NET_FRAME_EXTENTS").size() == 4; }));
  const auto extents = client->Items(w, "_NET_FRAME_EXTENTS");
  EXPECT_GT(extents[2], 0u) << "openbox draws a title bar";
  Rect outer, inner;
  ASSERT_TRUE(WaitFor([&] {
    return Windows().OuterRect(w, outer) && outer == client->Geometry(client->FrameOf(w));
  })) << "the frame window is the truth";
  ASSERT_TRUE(Windows().ClientRect(w, inner));
  EXPECT_EQ(inner, client->Geometry(w));
  EXPECT_EQ(inner.Width(), 848);
  EXPECT_EQ(inner.Height(), 600);
  EXPECT_EQ(inner.left - outer.left, static_cast<int>(extents[0]));
  EXPECT_EQ(outer.right - inner.right, static_cast<int>(extents[1]));
  EXPECT_EQ(inner.top - outer.top, static_cast<int>(extents[2]));
  EXPECT_EQ(outer.bottom - inner.bottom, static_cast<int>(extents[3]));
  EXPECT_EQ(Windows().Parent(w), Windows().DesktopWindow()) << "the frame is no parent of the program's";
  EXPECT_EQ(TopLevelAncestor(Windows(), w), w);
}

TEST_F(WindowSystemWithWm, MinimisedWindowsAreNoCandidates) {
  const Window w = client->Make(Named("Chromium", "Grunzel", Rect{100, 100, 900, 700}));
  ASSERT_TRUE(WaitFor([&] { return IsCandidateWindow(Windows(), w); }));
  EXPECT_FALSE(Windows().IsMinimised(w));
  XIconifyWindow(client->d, w, DefaultScreen(client->d));
  XSync(client->d, False);
  ASSERT_TRUE(WaitFor([&] { return Windows().IsMinimised(w); }));
  EXPECT_FALSE(IsCandidateWindow(Windows(), w));
  // openbox marks the window hidden a moment before it unmaps it.
  EXPECT_TRUE(WaitFor([&] { return !Windows().IsVisible(w); })) << "a minimised window shows nothing to capture";
  EXPECT_TRUE(Windows().IsMinimised(w));
  EXPECT_FALSE(Windows().SetForegroundWindow(w)) << "the user's minimising is not undone";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Windows().IsMinimised(w));
  EXPECT_FALSE(Windows().IsVisible(w));
}

TEST_F(WindowSystemWithWm, WindowAtPointAnswersClientsAndTheirChildren) {
  const Window back = client->Make(Named("Back", "back", Rect{50, 50, 650, 550}));
  const Window w = client->Make(Named("Chromium", "front", Rect{400, 300, 1200, 900}));
  WindowSpec childSpec = Named("", "", Rect{100, 100, 300, 200});
  childSpec.instance.clear();
  childSpec.parent = w;
  const Window child = client->Make(childSpec);
  childSpec.rect = Rect{150, 150, 250, 400};
  const Window upper = client->Make(childSpec);  // made later: above `child`
  Rect inner, outer, backOuter;
  ASSERT_TRUE(WaitFor([&] { return Windows().OuterRect(w, outer) && outer == client->Geometry(client->FrameOf(w)); }));
  ASSERT_TRUE(Windows().ClientRect(w, inner));
  ASSERT_TRUE(Windows().OuterRect(back, backOuter));

  struct Case {
    const char* where;
    Point at;
    WindowId expected;
  };
  const Case cases[] = {
      {"client area", Point{inner.left + 10, inner.top + 10}, w},
      {"title bar", Point{(outer.left + outer.right) / 2, outer.top + 3}, w},
      {"child", Point{inner.left + 120, inner.top + 120}, child},
      {"upper child", Point{inner.left + 200, inner.top + 180}, upper},
      {"window behind", Point{backOuter.left + 20, backOuter.top + 30}, back},
      {"desktop", Point{1500, 20}, Windows().DesktopWindow()},
      {"off the screen", Point{1600, 20}, kNoWindow},
      {"left of the screen", Point{-1, 20}, kNoWindow},
  };
  for (const Case& c : cases) EXPECT_EQ(Windows().WindowAtPoint(c.at), c.expected) << c.where;
  EXPECT_EQ(TopLevelAncestor(Windows(), Windows().WindowAtPoint(Point{inner.left + 120, inner.top + 120})), w);
  EXPECT_EQ(Windows().Parent(child), w);
  EXPECT_EQ(Windows().Descendants(w), (std::vector<WindowId>{upper, child})) << "topmost first";
}

TEST_F(WindowSystemWithWm, ActiveWindowFollowsActivation) {
  const Window a = client->Make(Named("Alpha", "a", Rect{100, 100, 900, 700}));
  const Window b = client->Make(Named("Beta", "b", Rect{200, 200, 1000, 800}));
  EXPECT_TRUE(WaitFor([&] { return Windows().ForegroundWindow() == b; })) << "openbox activates new windows";
  ASSERT_TRUE(Windows().SetForegroundWindow(a));
  EXPECT_TRUE(WaitFor([&] { return Windows().ForegroundWindow() == a; }));
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(client->d, &focus, &revert);
  EXPECT_EQ(focus, a) << "keys go to it";
  EXPECT_FALSE(Windows().SetForegroundWindow(Windows().DesktopWindow()));
}

TEST_F(WindowSystemWithWm, ResizeKeepsTheCornerAndTheStacking) {
  const Window back = client->Make(Named("Back", "back", Rect{10, 10, 610, 510}));
  const Window w = client->Make(Named("Chromium", "Grunzel", Rect{250, 150, 1250, 900}));
  Rect before;
  ASSERT_TRUE(WaitFor([&] { return Windows().OuterRect(w, before) && before == client->Geometry(client->FrameOf(w)); }));
  ASSERT_TRUE(Windows().ResizeWindow(w, 855, 626));
  Rect after;
  ASSERT_TRUE(WaitFor([&] { return Windows().OuterRect(w, after) && after.Width() == 855 && after.Height() == 626; }))
      << after.Width() << " x " << after.Height();
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(OrderOf({back, w}), (std::vector<WindowId>{w, back}));
  // The window behind, which is not active, stays behind.
  ASSERT_TRUE(Windows().ResizeWindow(back, 700, 500));
  ASSERT_TRUE(WaitFor([&] { return Windows().OuterRect(back, after) && after.Width() == 700; }));
  EXPECT_EQ(OrderOf({back, w}), (std::vector<WindowId>{w, back}));
  EXPECT_FALSE(Windows().ResizeWindow(w, 1, 1)) << "no room for the client inside the frame";
}

TEST_F(WindowSystemWithWm, MoveKeepsTheSizeAndTheStacking) {
  const Window back = client->Make(Named("Back", "back", Rect{10, 10, 610, 510}));
  const Window w = client->Make(Named("Chromium", "Grunzel", Rect{500, 300, 1260, 860}));
  Rect before;
  ASSERT_TRUE(WaitFor([&] { return Windows().OuterRect(w, before) && before == client->Geometry(client->FrameOf(w)); }));
  // Up and left, as a browser grown past the screen's edges is put back on it.
  ASSERT_TRUE(Windows().MoveWindow(w, Point{40, 30}));
  Rect after;
  ASSERT_TRUE(WaitFor([&] { return Windows().OuterRect(w, after) && after.left == 40 && after.top == 30; }))
      << after.left << "," << after.top;
  EXPECT_EQ(after.Width(), before.Width());
  EXPECT_EQ(after.Height(), before.Height());
  EXPECT_EQ(OrderOf({back, w}), (std::vector<WindowId>{w, back}));
  // The window behind moves and stays behind.
  ASSERT_TRUE(Windows().MoveWindow(back, Point{200, 100}));
  ASSERT_TRUE(WaitFor([&] { return Windows().OuterRect(back, after) && after.left == 200 && after.top == 100; }));
  EXPECT_EQ(OrderOf({back, w}), (std::vector<WindowId>{w, back}));
}

/// The program asks again to be kept above after it grew a browser: that
/// raises its window over whatever came to lie above it meanwhile.
TEST_F(WindowSystemWithWm, TopmostAgainRaisesTheWindow) {
  const Window a = client->Make(Named("Trufflo", "Trufflo", Rect{10, 10, 300, 200}));
  const Window c = client->Make(Named("Other", "other", Rect{100, 100, 500, 400}));
  ASSERT_TRUE(Windows().SetTopmost(a, true));
  ASSERT_TRUE(WaitFor([&] { return OrderOf({a, c}) == std::vector<WindowId>{a, c}; }));
  ASSERT_TRUE(Windows().SetTopmost(c, true));
  ASSERT_TRUE(WaitFor([&] { return OrderOf({a, c}) == std::vector<WindowId>{c, a}; })) << "both above: the newer on top";
  ASSERT_TRUE(Windows().SetTopmost(a, true));
  EXPECT_TRUE(WaitFor([&] { return OrderOf({a, c}) == std::vector<WindowId>{a, c}; }));
  EXPECT_NE(Windows().ForegroundWindow(), a) << "raised, not activated";
}

TEST_F(WindowSystemWithWm, TopmostStaysAboveActiveWindows) {
  const Window a = client->Make(Named("Trufflo", "Trufflo", Rect{10, 10, 300, 200}));
  const Window b = client->Make(Named("Chromium", "Grunzel", Rect{100, 100, 900, 700}));
  const auto above = [&] {
    const auto states = client->Items(a, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), client->AtomOf("_NET_WM_STATE_ABOVE")) != states.end();
  };
  ASSERT_TRUE(Windows().SetTopmost(a, true));
  ASSERT_TRUE(WaitFor(above));
  Windows().SetForegroundWindow(b);
  ASSERT_TRUE(WaitFor([&] { return Windows().ForegroundWindow() == b; }));
  EXPECT_EQ(OrderOf({a, b}), (std::vector<WindowId>{a, b})) << "above the active window";
  ASSERT_TRUE(Windows().SetTopmost(a, false));
  ASSERT_TRUE(WaitFor([&] { return !above(); }));
  Windows().SetForegroundWindow(a);
  ASSERT_TRUE(WaitFor([&] { return Windows().ForegroundWindow() == a; }));
  Windows().SetForegroundWindow(b);
  EXPECT_TRUE(WaitFor([&] { return OrderOf({a, b}) == std::vector<WindowId>{b, a}; }));
}

/// A browser closed between the program's enumeration and its next questions.
TEST_F(WindowSystemWithWm, AVanishedWindowAnswersNothing) {
  WindowSpec s = Named("Chromium", "Grunzel", Rect{100, 100, 900, 700});
  const Window w = client->Make(s);
  s.parent = w;
  s.rect = Rect{10, 10, 50, 50};
  client->Make(s);
  ASSERT_TRUE(WaitFor([&] { return OrderOf({w}).size() == 1; }));
  const std::vector<WindowId> listed = Windows().TopLevelWindows();
  XDestroyWindow(client->d, w);
  XSync(client->d, False);

  WindowSystem& ws = Windows();
  Rect r{1, 2, 3, 4};
  const Rect untouched = r;
  for (const WindowId gone : {static_cast<WindowId>(w), WindowId{0x7ff00001}}) {
    EXPECT_FALSE(ws.IsWindow(gone));
    EXPECT_EQ(ws.ClassName(gone), "");
    EXPECT_EQ(ws.Title(gone), "");
    EXPECT_FALSE(ws.IsVisible(gone));
    EXPECT_FALSE(ws.IsMinimised(gone));
    EXPECT_FALSE(ws.OuterRect(gone, r));
    EXPECT_FALSE(ws.ClientRect(gone, r));
    EXPECT_EQ(r, untouched);
    EXPECT_TRUE(ws.Descendants(gone).empty());
    EXPECT_EQ(ws.Parent(gone), kNoWindow);
    EXPECT_FALSE(ws.SetForegroundWindow(gone));
    EXPECT_FALSE(ws.ResizeWindow(gone, 800, 600));
    EXPECT_FALSE(ws.MoveWindow(gone, Point{0, 0}));
    EXPECT_FALSE(ws.SetTopmost(gone, true));
    EXPECT_FALSE(IsCandidateWindow(ws, gone));
  }
  // The finder's walk over the stale list answers for the living ones.
  for (const WindowId x : listed) (void)IsCandidateWindow(ws, x);
  EXPECT_TRUE(platform->Connected());
  const Window later = client->Make(Named("Later", "later", Rect{0, 0, 500, 450}));
  EXPECT_TRUE(WaitFor([&] { return OrderOf({later}).size() == 1; })) << "the connection goes on";
}

TEST_F(WindowSystemWithoutWm, TheRootsChildrenAreTheTopLevelWindows) {
  const Window a = client->Make(Named("Alpha", "a", Rect{100, 100, 900, 700}));
  WindowSpec bordered = Named("Beta", "b", Rect{300, 200, 1100, 800});
  bordered.borderWidth = 3;
  const Window b = client->Make(bordered);
  WindowSpec hidden = Named("Hidden", "h", Rect{0, 0, 800, 600});
  hidden.map = false;
  const Window h = client->Make(hidden);
  WindowSpec menu = Named("Menu", "m", Rect{0, 0, 600, 500});
  menu.overrideRedirect = true;
  const Window m = client->Make(menu);
  // What a reparenting manager without EWMH leaves: a frame holding a
  // client that carries WM_STATE.
  WindowSpec frameSpec = Named("", "", Rect{500, 400, 1310, 1030});
  frameSpec.instance.clear();
  const Window frame = client->Make(frameSpec);
  WindowSpec clientSpec = Named("Gamma", "g", Rect{5, 25, 805, 625});
  clientSpec.parent = frame;
  const Window c = client->Make(clientSpec);
  const unsigned long normal[2] = {1, 0};
  XChangeProperty(client->d, c, client->AtomOf("WM_STATE"), client->AtomOf("WM_STATE"), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(normal), 2);
  XSync(client->d, False);

  EXPECT_EQ(OrderOf({a, b, h, m, frame, c}), (std::vector<WindowId>{c, h, b, a}))
      << "topmost first (a new window starts on top, mapped or not), the frame's client for the frame, no "
         "override-redirect window";
  EXPECT_FALSE(Windows().IsVisible(h));

  Rect r;
  ASSERT_TRUE(Windows().OuterRect(c, r));
  EXPECT_EQ(r, (Rect{500, 400, 1310, 1030})) << "the frame";
  ASSERT_TRUE(Windows().ClientRect(c, r));
  EXPECT_EQ(r, (Rect{505, 425, 1305, 1025}));
  EXPECT_EQ(Windows().WindowAtPoint(Point{502, 410}), c) << "on the frame: its client";
  ASSERT_TRUE(Windows().OuterRect(b, r));
  EXPECT_EQ(r, (Rect{300, 200, 1106, 806})) << "with the border";
  ASSERT_TRUE(Windows().ClientRect(b, r));
  EXPECT_EQ(r, (Rect{303, 203, 1103, 803}));

  ASSERT_TRUE(Windows().SetForegroundWindow(a));
  EXPECT_EQ(Windows().ForegroundWindow(), a) << "the focus";
  EXPECT_EQ(OrderOf({a, b, c}).front(), a) << "and raised";
  EXPECT_FALSE(Windows().SetForegroundWindow(h)) << "an unmapped window takes no focus";
  EXPECT_EQ(Windows().ForegroundWindow(), a);

  ASSERT_TRUE(Windows().ResizeWindow(b, 506, 456));
  ASSERT_TRUE(Windows().OuterRect(b, r));
  EXPECT_EQ(r, (Rect{300, 200, 806, 656}));
  ASSERT_TRUE(Windows().MoveWindow(b, Point{310, 220}));
  ASSERT_TRUE(Windows().OuterRect(b, r));
  EXPECT_EQ(r, (Rect{310, 220, 816, 676})) << "the border's outer corner is the window's";
  EXPECT_EQ(OrderOf({a, b, c}).front(), a) << "moving raises nothing";
  EXPECT_FALSE(Windows().SetTopmost(a, true)) << "no one to keep it above";
}

TEST_F(WindowSystemWithoutWm, FocusOnTheRootFollowsThePointer) {
  const Window a = client->Make(Named("Alpha", "a", Rect{100, 100, 900, 700}));
  XSetInputFocus(client->d, PointerRoot, RevertToPointerRoot, CurrentTime);
  XWarpPointer(client->d, None, client->Root(), 0, 0, 0, 0, 300, 300);
  XSync(client->d, False);
  EXPECT_EQ(Windows().ForegroundWindow(), a);
  XWarpPointer(client->d, None, client->Root(), 0, 0, 0, 0, 1200, 900);
  XSync(client->d, False);
  EXPECT_EQ(Windows().ForegroundWindow(), kNoWindow);
}

}  // namespace
}  // namespace trufflo::xtest

namespace trufflo::xtest {
namespace {

/// In a Wayland session the X display is Xwayland's, which shows no browser
/// that runs on Wayland: the window system says so and what to do; in an X11
/// session it has nothing to say.
TEST_F(X11Test, AWaylandSessionIsNamedAsWhereBrowsersMayBeUnseen) {
  struct Case {
    const char* waylandDisplay;
    const char* sessionType;
    bool note;
  };
  const Case cases[] = {{nullptr, nullptr, false},
                        {nullptr, "x11", false},
                        {"wayland-1", nullptr, true},
                        {"", "wayland", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.waylandDisplay ? c.waylandDisplay : "-") + " " + (c.sessionType ? c.sessionType : "-"));
    const auto set = [](const char* name, const char* value) {
      if (value != nullptr) setenv(name, value, 1);
      else unsetenv(name);
    };
    set("WAYLAND_DISPLAY", c.waylandDisplay);
    set("XDG_SESSION_TYPE", c.sessionType);
    const std::string note = Windows().UnseenWindowsNote();
    EXPECT_EQ(!note.empty(), c.note) << note;
    if (c.note) {
      EXPECT_NE(note.find("--ozone-platform=x11"), std::string::npos);
    }
  }
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_SESSION_TYPE");
}

/// The X server going away (a session ending under the program) ends no
/// program: every part answers nothing from then on.
TEST(X11Connection, AServerThatWentAwayAnswersNothing) {
  auto display = std::make_unique<VirtualDisplay>();
  ASSERT_TRUE(display->Ok()) << display->Error();
  auto platform = x11::X11Platform::Open(display->Name());
  ASSERT_TRUE(platform);
  EXPECT_TRUE(platform->Connected());
  display.reset();  // stops the server

  EXPECT_TRUE(platform->GetWindows().TopLevelWindows().empty());
  EXPECT_FALSE(platform->Connected());
  EXPECT_EQ(platform->GetWindows().ForegroundWindow(), kNoWindow);
  // A failed capture is no picture (a black one would pass for the screen), and says why.
  EXPECT_EQ(platform->GetScreen().CaptureScreen(Rect{0, 0, 9, 9}), nullptr);
  EXPECT_NE(platform->GetScreen().CaptureFailure(), "");
  platform->GetInput().MoveAbsolute(100, 100);
  platform->GetInput().SendKey(KeyCode::Control, true);
  EXPECT_FALSE(platform->GetInput().IsPhysicalButtonDown(MouseButton::Left));
  EXPECT_GT(platform->GetInput().PrimaryScreenSize().width, 1);
  platform.reset();  // and closes cleanly
}

}  // namespace
}  // namespace trufflo::xtest
