// Input on the simulated desktop: absolute pointer moves, button events to
// the window under the pointer, swapped buttons, keys to the foreground
// window, the user's own mouse, and virtual time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_platform.h"

namespace trufflo::sim {
namespace {

/// How the program's driver normalises a pixel: truncate(65535 / (size - 1) * p).
int Normalise(int p, int size) { return static_cast<int>(65535.0 / (size - 1) * p); }

TEST(SimInput, AbsoluteMovesLandOnThePixelTheDriverMeant) {
  struct Screen {
    int width, height;
  };
  for (const Screen s : {Screen{1920, 1080}, Screen{1600, 1000}, Screen{1024, 768}, Screen{2, 2}}) {
    SimDesktop d(s.width, s.height);
    int missed = 0;
    for (int x = 0; x < s.width; ++x) {
      d.MoveAbsolute(Normalise(x, s.width), Normalise(x % s.height, s.height));
      missed += d.CursorPos() != Point{x, x % s.height};
    }
    EXPECT_EQ(missed, 0) << s.width << " x " << s.height;
  }

  SimDesktop d(1920, 1080);
  EXPECT_EQ(Normalise(960, 1920), 32784);
  struct Case {
    int nx, ny;
    Point expected;
  };
  const Case cases[] = {
      {32784, 0, {960, 0}},
      {0, 0, {0, 0}},
      {65535, 65535, {1919, 1079}},
      {0, 65535, {0, 1079}},
      {65535, 0, {1919, 0}},
      {-5, 70000, {0, 1079}},  // out of range: clamped to the screen
  };
  for (const Case& c : cases) {
    d.MoveAbsolute(c.nx, c.ny);
    EXPECT_EQ(d.CursorPos(), c.expected) << c.nx << "," << c.ny;
  }
}

class SimInputRouting : public ::testing::Test {
 protected:
  SimInputRouting() {
    browser = d.CreateBrowserWindow("Grunzel", Rect{100, 100, 1000, 800});
    other = d.AddWindow(WindowSpec::TopLevel("Notepad", "notes", Rect{800, 600, 1200, 900}));
    d.SetInputHandler(browser.page, [this](const InputEvent& e) { pageEvents.push_back(e); });
    d.ClearEvents();
  }

  /// The driver's click: move there, press and release a physical button.
  void Click(Point p, MouseButton physical = MouseButton::Left) {
    d.MoveAbsolute(Normalise(p.x, d.Width()), Normalise(p.y, d.Height()));
    d.SendButton(physical, true);
    d.SendButton(physical, false);
  }

  SimDesktop d;
  BrowserWindow browser;
  WindowId other = kNoWindow;
  std::vector<InputEvent> pageEvents;
};

TEST_F(SimInputRouting, ClickGoesToTheWindowUnderThePointerWithItsOwnCoordinates) {
  const Rect page = d.ScreenRect(browser.page);
  ASSERT_EQ(d.ForegroundWindow(), other);
  Click(Point{page.left + 30, page.top + 40});

  ASSERT_EQ(pageEvents.size(), 3u);
  EXPECT_EQ(pageEvents[0].kind, EventKind::Move);
  EXPECT_EQ(pageEvents[1].kind, EventKind::ButtonDown);
  EXPECT_EQ(pageEvents[2].kind, EventKind::ButtonUp);
  for (const InputEvent& e : pageEvents) {
    EXPECT_EQ(e.window, browser.page);
    EXPECT_EQ(e.local, (Point{30, 40}));
    EXPECT_EQ(e.screen, (Point{page.left + 30, page.top + 40}));
    EXPECT_TRUE(e.injected);
  }
  EXPECT_EQ(pageEvents[1].button, MouseButton::Left);
  EXPECT_EQ(d.ForegroundWindow(), browser.frame) << "a click activates the top-level window";
  EXPECT_EQ(d.TopLevelWindows().front(), browser.frame);
  EXPECT_EQ(d.EventsFor(browser.page).size(), 3u);

  // Where the other window covers the page, the click is the other window's.
  pageEvents.clear();
  d.Raise(other);
  Click(Point{900, 700});
  EXPECT_TRUE(pageEvents.empty());
  const auto otherEvents = d.EventsFor(other);
  ASSERT_EQ(otherEvents.size(), 3u);
  EXPECT_EQ(otherEvents[1].local, (Point{100, 100}));
  EXPECT_EQ(d.ForegroundWindow(), other);

  // On the empty desktop nobody is active afterwards.
  Click(Point{1500, 50});
  EXPECT_EQ(d.Events().back().window, d.DesktopWindow());
  EXPECT_EQ(d.ForegroundWindow(), kNoWindow);
}

TEST_F(SimInputRouting, SwappedButtonsMapPhysicalToLogical) {
  const Rect page = d.ScreenRect(browser.page);
  const Point p{page.left + 5, page.top + 5};
  struct Case {
    bool swapped;
    MouseButton physical;
    MouseButton logical;
  };
  const Case cases[] = {
      {false, MouseButton::Left, MouseButton::Left},    {false, MouseButton::Right, MouseButton::Right},
      {true, MouseButton::Left, MouseButton::Right},    {true, MouseButton::Right, MouseButton::Left},
      {true, MouseButton::Middle, MouseButton::Middle},
  };
  for (const Case& c : cases) {
    d.SetButtonsSwapped(c.swapped);
    EXPECT_EQ(d.ButtonsSwapped(), c.swapped);
    pageEvents.clear();
    d.MoveAbsolute(Normalise(p.x, d.Width()), Normalise(p.y, d.Height()));
    d.SendButton(c.physical, true);
    EXPECT_TRUE(d.IsPhysicalButtonDown(c.physical)) << "held between down and up";
    d.SendButton(c.physical, false);
    EXPECT_FALSE(d.IsPhysicalButtonDown(c.physical));
    ASSERT_EQ(pageEvents.size(), 3u);
    EXPECT_EQ(pageEvents[1].button, c.logical) << c.swapped << " " << static_cast<int>(c.physical);
    EXPECT_EQ(pageEvents[2].button, c.logical);
  }
}

TEST_F(SimInputRouting, KeysGoToTheForegroundWindow) {
  std::vector<InputEvent> frameKeys;
  d.SetInputHandler(browser.frame, [&](const InputEvent& e) { frameKeys.push_back(e); });
  d.SendKey(KeyCode::Control, true);
  EXPECT_TRUE(frameKeys.empty()) << "the browser is not in front";
  EXPECT_EQ(d.Events().back().window, other);

  d.SetForegroundWindow(browser.frame);
  d.SendKey(KeyCode::Digit0, true);
  EXPECT_TRUE(d.IsKeyDown(KeyCode::Control));
  d.SendKey(KeyCode::Digit0, false);
  d.SendKey(KeyCode::Control, false);
  EXPECT_FALSE(d.IsKeyDown(KeyCode::Control));
  ASSERT_EQ(frameKeys.size(), 3u);
  EXPECT_EQ(frameKeys[0].kind, EventKind::KeyDown);
  EXPECT_EQ(frameKeys[0].key, KeyCode::Digit0);
  EXPECT_EQ(frameKeys[1].kind, EventKind::KeyUp);
  EXPECT_EQ(frameKeys[2].key, KeyCode::Control);

  d.Minimise(browser.frame);
  d.Minimise(other);
  d.SendKey(KeyCode::Plus, true);
  EXPECT_EQ(d.Events().back().window, kNoWindow) << "no foreground window: the key goes nowhere";
}

TEST_F(SimInputRouting, TheUsersOwnMouse) {
  const Rect page = d.ScreenRect(browser.page);
  // The user holds the left button over the page; it stays down until released.
  d.UserMovePointer(Point{page.left + 10, page.top + 10});
  d.UserButton(MouseButton::Left, true);
  EXPECT_TRUE(d.IsPhysicalButtonDown(MouseButton::Left));
  EXPECT_FALSE(d.IsPhysicalButtonDown(MouseButton::Right));
  d.GetClock().Sleep(3000);
  EXPECT_TRUE(d.IsPhysicalButtonDown(MouseButton::Left));
  d.UserButton(MouseButton::Left, false);
  EXPECT_FALSE(d.IsPhysicalButtonDown(MouseButton::Left));
  ASSERT_EQ(pageEvents.size(), 3u);
  EXPECT_FALSE(pageEvents[1].injected);
  EXPECT_EQ(pageEvents[2].time, 3000u);

  // With swapped buttons the user's primary button is the physical right one.
  d.SetButtonsSwapped(true);
  d.UserButton(MouseButton::Right, true);
  EXPECT_TRUE(d.IsPhysicalButtonDown(MouseButton::Right));
  EXPECT_EQ(pageEvents.back().button, MouseButton::Left);
  d.UserButton(MouseButton::Right, false);

  // Putting the pointer back directly sends nothing.
  const std::size_t before = d.Events().size();
  d.SetCursorPos(Point{5, 6});
  EXPECT_EQ(d.CursorPos(), (Point{5, 6}));
  EXPECT_EQ(d.Events().size(), before);
  d.SetCursorPos(Point{-50, 5000});
  EXPECT_EQ(d.CursorPos(), (Point{0, d.Height() - 1})) << "the pointer stays on the screen";
}

TEST_F(SimInputRouting, HandlersMayChangeTheDesktop) {
  // A window that closes itself on a click, and one that replaces its handler.
  const WindowId popup = d.AddWindow(WindowSpec::TopLevel("Popup", "", Rect{10, 10, 60, 60}));
  d.SetInputHandler(popup, [&](const InputEvent& e) {
    if (e.kind == EventKind::ButtonDown) d.RemoveWindow(popup);
  });
  int calls = 0;
  d.SetInputHandler(browser.page, [&](const InputEvent&) {
    ++calls;
    d.SetInputHandler(browser.page, nullptr);
  });
  Click(Point{20, 20});
  EXPECT_FALSE(d.IsWindow(popup));
  EXPECT_EQ(d.Events().back().window, d.DesktopWindow()) << "the release went to what is there now";
  const Rect page = d.ScreenRect(browser.page);
  Click(Point{page.left + 1, page.top + 1});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(d.EventsFor(browser.page).size(), 3u) << "events are recorded with or without a handler";
}

TEST(SimTime, ClockDrivesAnimationsOnTheDesktop) {
  SimDesktop d;
  WindowSpec anim = WindowSpec::TopLevel("Anim", "", Rect{0, 0, 10, 10});
  anim.framed = false;
  anim.background = 0;
  const WindowId w = d.AddWindow(anim);
  // The window turns white after 500 ms of virtual time.
  std::uint64_t seen = 0;
  const int id = d.AddClockListener([&](std::uint64_t elapsed) {
    seen = elapsed;
    if (elapsed >= 500) d.SetPainter(w, [](Bitmap& b) { b.SetPixel(0, 0, MakeColour(255, 255, 255)); });
  });
  EXPECT_EQ(d.CaptureWindow(w)->GetPixel(0, 0), 0u);
  d.GetClock().Sleep(499);
  EXPECT_EQ(d.CaptureWindow(w)->GetPixel(0, 0), 0u);
  d.GetClock().Sleep(1);
  EXPECT_EQ(d.CaptureWindow(w)->GetPixel(0, 0), MakeColour(255, 255, 255));
  EXPECT_EQ(seen, 500u);
  d.RemoveClockListener(id);
  d.GetClock().Advance(100);
  EXPECT_EQ(seen, 500u);

  // Listeners may remove themselves and add others while being called.
  int first = 0, second = 0;
  int secondId = 0;
  int firstId = 0;
  firstId = d.AddClockListener([&](std::uint64_t) {
    ++first;
    d.RemoveClockListener(firstId);
    secondId = d.AddClockListener([&](std::uint64_t) { ++second; });
  });
  d.GetClock().Advance(1);
  d.GetClock().Advance(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  d.RemoveClockListener(secondId);
}

TEST(SimPlatformTest, InterfacesReachTheDesktop) {
  SimPlatform p(1920, 1080);
  EXPECT_EQ(p.Name(), "sim");
  SimDesktop& d = p.Desktop();
  const BrowserWindow b = d.CreateBrowserWindow("Grunzel", Rect{0, 0, 1000, 800});
  WindowSystem& ws = p.GetWindows();
  EXPECT_EQ(ws.TopLevelWindows(), (std::vector<WindowId>{b.frame}));
  EXPECT_EQ(ws.ClassName(b.page), "Chrome_RenderWidgetHostHWND");
  EXPECT_EQ(ws.Parent(b.frame), ws.DesktopWindow());
  EXPECT_TRUE(ws.ResizeWindow(b.frame, 900, 700));
  Rect r;
  ASSERT_TRUE(ws.OuterRect(b.frame, r));
  EXPECT_EQ(r, (Rect{0, 0, 900, 700}));
  EXPECT_TRUE(ws.MoveWindow(b.frame, Point{30, 20}));
  ASSERT_TRUE(ws.OuterRect(b.frame, r));
  EXPECT_EQ(r, (Rect{30, 20, 930, 720}));
  EXPECT_FALSE(ws.MoveWindow(b.page, Point{0, 0})) << "a child's place is its parent's";
  EXPECT_FALSE(ws.MoveWindow(ws.DesktopWindow(), Point{5, 5}));
  ASSERT_TRUE(ws.MoveWindow(b.frame, Point{0, 0}));

  InputSynth& in = p.GetInput();
  EXPECT_EQ(in.PrimaryScreenSize().width, 1920);
  EXPECT_EQ(in.PrimaryScreenSize().height, 1080);
  in.MoveAbsolute(32784, 0);
  EXPECT_EQ(in.CursorPos(), (Point{960, 0}));

  auto shot = p.GetScreen().CaptureScreen(Rect{0, 0, 9, 9});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->GetPixel(0, 0), SimDesktop::kFrameColour);

  p.GetClock().Sleep(250);
  EXPECT_EQ(p.GetClock().TickCount(), 250u);
  EXPECT_EQ(d.GetClock().Elapsed(), 250u);
}

}  // namespace
}  // namespace trufflo::sim
