// The Win32 backend against real windows (under Wine on a virtual display
// in CI): stand-in browser processes are the other programs' windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "game/screen/mouse_input.h"
#include "standin/bridge/sim_page.h"
#include "platform/loader/loader.h"
#include "platform/sim/pixel_repeat.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_timer_host.h"
#include "tests/win32/standin.h"

namespace trufflo {
namespace {

using standin::Log;
using standin::Settle;
using standin::StandIn;

WindowId Id(HWND h) { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(h)); }

std::ptrdiff_t IndexOf(const std::vector<WindowId>& list, HWND h) {
  const auto it = std::find(list.begin(), list.end(), Id(h));
  return it == list.end() ? -1 : it - list.begin();
}

class Win32Backend : public ::testing::Test {
 protected:
  win32::Win32Platform platform_;
  WindowSystem& windows_ = platform_.GetWindows();
  InputSynth& input_ = platform_.GetInput();
};

TEST_F(Win32Backend, TheLoaderOffersIt) {
  std::string error;
  const auto platform = LoadPlatform("win32", error);
  ASSERT_TRUE(platform) << error;
  EXPECT_EQ(platform->Name(), "win32");
  const std::vector<std::string> names = PlatformNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "win32"), names.end());
}

// Classes, titles (8-bit text), nesting, parents and rectangles as the
// window finder reads them, for each browser family.
TEST_F(Win32Backend, FamiliesAsTheFinderSeesThem) {
  struct Case {
    const char* args;
    const char* frameClass;
    const char* title;
    std::vector<std::string> children;
  };
  const Case cases[] = {
      {"--family chrome --at 50 40 --page 848 600", "Chrome_WidgetWin_1", "Grunzel - Vossa - Chromium",
       {"Chrome_RenderWidgetHostHWND"}},
      {"--family mozilla --at 70 50 --page 700 500", "MozillaWindowClass", "Grunzel - Vossa \x97 Mozilla Firefox",
       {"MozillaWindowClass"}},
      {"--family ie --at 90 60 --page 800 560", "IEFrame", "Grunzel - Vossa - Internet Explorer",
       {"Shell DocObject View", "Internet Explorer_Server"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    StandIn s(c.args);
    ASSERT_NE(s.Frame(), nullptr);
    const WindowId frame = Id(s.Frame());
    EXPECT_EQ(windows_.ClassName(frame), c.frameClass);
    EXPECT_EQ(windows_.Title(frame), c.title);
    EXPECT_TRUE(windows_.IsWindow(frame));
    EXPECT_TRUE(windows_.IsVisible(frame));
    EXPECT_FALSE(windows_.IsMinimised(frame));
    EXPECT_EQ(windows_.Parent(frame), windows_.DesktopWindow());
    const std::vector<WindowId> d = windows_.Descendants(frame);
    ASSERT_EQ(d.size(), c.children.size());
    WindowId parent = frame;
    for (std::size_t i = 0; i < d.size(); ++i) {
      EXPECT_EQ(windows_.ClassName(d[i]), c.children[i]);
      EXPECT_EQ(windows_.Parent(d[i]), parent);
      parent = d[i];
    }
    RECT r;
    GetWindowRect(s.Frame(), &r);
    Rect outer;
    ASSERT_TRUE(windows_.OuterRect(frame, outer));
    EXPECT_EQ(outer, (Rect{r.left, r.top, r.right, r.bottom}));
    Rect area;
    ASSERT_TRUE(windows_.OuterRect(d.back(), area));
    const RECT client = s.PageAreaOnScreen();
    EXPECT_EQ(area, (Rect{client.left, client.top, client.right, client.bottom}));

    // The deepest window at a point: the page area inside it, the frame on
    // its title bar.
    EXPECT_EQ(windows_.WindowAtPoint(Point{(area.left + area.right) / 2, (area.top + area.bottom) / 2}), d.back());
    EXPECT_EQ(windows_.WindowAtPoint(Point{(outer.left + outer.right) / 2, outer.top + 5}), frame);

    ShowWindow(s.Frame(), SW_MINIMIZE);
    Settle();
    EXPECT_TRUE(windows_.IsMinimised(frame));
    ShowWindow(s.Frame(), SW_HIDE);
    Settle();
    EXPECT_FALSE(windows_.IsVisible(frame));
  }
  EXPECT_FALSE(windows_.IsWindow(kNoWindow));
  EXPECT_EQ(windows_.ClassName(kNoWindow), "");
}

// Enumeration is in z-order, topmost first; the foreground window follows
// SetForegroundWindow; topmost windows stay above the others.
TEST_F(Win32Backend, StackingAndForeground) {
  StandIn a("--family chrome --at 40 40 --page 600 450");
  StandIn b("--family mozilla --at 300 200 --page 600 450");
  ASSERT_NE(a.Frame(), nullptr);
  ASSERT_NE(b.Frame(), nullptr);
  std::vector<WindowId> order = windows_.TopLevelWindows();
  EXPECT_LT(IndexOf(order, b.Frame()), IndexOf(order, a.Frame())) << "the later window is in front";
  EXPECT_EQ(windows_.ForegroundWindow(), Id(b.Frame()));

  EXPECT_TRUE(windows_.SetForegroundWindow(Id(a.Frame())));
  Settle();
  EXPECT_EQ(windows_.ForegroundWindow(), Id(a.Frame()));
  order = windows_.TopLevelWindows();
  EXPECT_LT(IndexOf(order, a.Frame()), IndexOf(order, b.Frame()));
  // Where they overlap, a is now what the screen shows.
  EXPECT_EQ(windows_.WindowAtPoint(Point{400, 300}), Id(a.PageArea()));

  // b on top of everything without being activated.
  EXPECT_TRUE(windows_.SetTopmost(Id(b.Frame()), true));
  Settle();
  order = windows_.TopLevelWindows();
  EXPECT_LT(IndexOf(order, b.Frame()), IndexOf(order, a.Frame()));
  EXPECT_EQ(windows_.ForegroundWindow(), Id(a.Frame()));
  EXPECT_NE(GetWindowLongA(b.Frame(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_TRUE(windows_.SetTopmost(Id(b.Frame()), false));
  Settle();
  EXPECT_EQ(GetWindowLongA(b.Frame(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

// A resize keeps the window's place on the screen and in the stacking order;
// the page area takes up the change. A move keeps the size.
TEST_F(Win32Backend, ResizeAndMoveKeepTheStacking) {
  StandIn a("--family chrome --at 60 50 --page 848 599");
  StandIn b("--family ie --at 500 300 --page 500 400");
  ASSERT_NE(a.Frame(), nullptr);
  ASSERT_NE(b.Frame(), nullptr);
  Rect before, areaBefore;
  ASSERT_TRUE(windows_.OuterRect(Id(a.Frame()), before));
  ASSERT_TRUE(windows_.OuterRect(Id(a.PageArea()), areaBefore));
  EXPECT_EQ(areaBefore.Width(), 848);
  EXPECT_EQ(areaBefore.Height(), 599);
  const auto orderBefore = windows_.TopLevelWindows();
  ASSERT_TRUE(windows_.ResizeWindow(Id(a.Frame()), before.Width() + 5, before.Height() + 1));
  a.Sync();
  Rect after, areaAfter;
  ASSERT_TRUE(windows_.OuterRect(Id(a.Frame()), after));
  ASSERT_TRUE(windows_.OuterRect(Id(a.PageArea()), areaAfter));
  EXPECT_EQ(after, (Rect{before.left, before.top, before.right + 5, before.bottom + 1}));
  EXPECT_EQ(areaAfter.Width(), 853);
  EXPECT_EQ(areaAfter.Height(), 600);
  EXPECT_EQ(windows_.TopLevelWindows(), orderBefore);
  EXPECT_EQ(windows_.ForegroundWindow(), Id(b.Frame()));
  // A move keeps the size and the stacking order too.
  ASSERT_TRUE(windows_.MoveWindow(Id(a.Frame()), Point{20, 30}));
  a.Sync();
  ASSERT_TRUE(windows_.OuterRect(Id(a.Frame()), after));
  EXPECT_EQ(after, (Rect{20, 30, 20 + before.Width() + 5, 30 + before.Height() + 1}));
  EXPECT_EQ(windows_.TopLevelWindows(), orderBefore);
  EXPECT_EQ(windows_.ForegroundWindow(), Id(b.Frame()));
}

// What the page area shows is the game's picture pixel for pixel; outside
// the screen the capture is black.
TEST_F(Win32Backend, CaptureIsPixelExact) {
  StandIn s("--family chrome --at 30 20 --page 848 600 --seed 7");
  ASSERT_NE(s.Frame(), nullptr);
  s.Sync();
  Settle(300);
  const RECT r = s.PageAreaOnScreen();
  const BitmapPtr shot = platform_.GetScreen().CaptureScreen(Rect{r.left, r.top, r.right - 1, r.bottom - 1});
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->Width(), 848);
  ASSERT_EQ(shot->Height(), 600);
  const BitmapPtr page = grunzel::GamePage(7).Render();
  int differing = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 848; ++x) differing += shot->GetPixel(x, y) != page->GetPixel(x, y);
  EXPECT_EQ(differing, 0);

  // A rectangle reaching past the screen's top-left corner.
  const BitmapPtr corner = platform_.GetScreen().CaptureScreen(Rect{-10, -6, 29, 19});
  const BitmapPtr inside = platform_.GetScreen().CaptureScreen(Rect{0, 0, 29, 19});
  ASSERT_NE(corner, nullptr);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(corner->Width(), 40);
  EXPECT_EQ(corner->Height(), 26);
  int wrong = 0;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 40; ++x) {
      const Colour expected = (x < 10 || y < 6) ? 0 : inside->GetPixel(x - 10, y - 6);
      wrong += corner->GetPixel(x, y) != expected;
    }
  EXPECT_EQ(wrong, 0);
  const ScreenSize size = input_.PrimaryScreenSize();
  const BitmapPtr beyond = platform_.GetScreen().CaptureScreen(Rect{size.width, 0, size.width + 9, 9});
  ASSERT_NE(beyond, nullptr);
  EXPECT_EQ(beyond->GetPixel(5, 5), 0u);
  EXPECT_EQ(platform_.GetScreen().CaptureScreen(Rect{5, 5, 4, 5}), nullptr);
}

// Every pixel of both axes is reached exactly by the program's absolute
// moves (the normalised coordinates the mouse driver computes).
TEST_F(Win32Backend, AbsoluteMovesReachEveryPixel) {
  const ScreenSize size = input_.PrimaryScreenSize();
  ASSERT_GT(size.width, 1);
  int missedX = 0, missedY = 0, firstMissX = -1;
  for (int x = 0; x < size.width; ++x) {
    MoveMouseAbsolute(input_, x, size.height / 2);
    const Point p = input_.CursorPos();
    if (p.x != x && firstMissX < 0) firstMissX = x;
    missedX += p.x != x || p.y != size.height / 2;
  }
  for (int y = 0; y < size.height; ++y) {
    MoveMouseAbsolute(input_, size.width / 3, y);
    const Point p = input_.CursorPos();
    missedY += p.y != y || p.x != size.width / 3;
  }
  EXPECT_EQ(missedX, 0) << "first at x = " << firstMissX;
  EXPECT_EQ(missedY, 0);
  // The mapping's edges, and SetCursorPos without an event.
  EXPECT_EQ(win32::SystemAbsoluteCoordinate(0, 1600), 20);
  EXPECT_EQ(win32::SystemAbsoluteCoordinate(1599, 1600), 65515);
  input_.SetCursorPos(Point{123, 45});
  EXPECT_EQ(input_.CursorPos(), (Point{123, 45}));
}

// Clicks land on the page pixel aimed at, as the game records them; the
// zoom keys reach the browser in front.
TEST_F(Win32Backend, ClicksAndKeysReachTheBrowser) {
  StandIn s("--family chrome --at 37 23 --page 848 600 --seed 3");
  ASSERT_NE(s.Frame(), nullptr);
  ASSERT_EQ(windows_.ForegroundWindow(), Id(s.Frame()));
  const RECT area = s.PageAreaOnScreen();
  const Point targets[] = {{0, 0}, {847, 0}, {0, 599}, {847, 599}, {424, 300}, {13, 577}, {801, 29}, {333, 444}};
  for (const Point& t : targets) {
    MoveMouseAbsolute(input_, area.left + t.x, area.top + t.y);
    input_.SendButton(MouseButton::Left, true);
    EXPECT_TRUE(input_.IsPhysicalButtonDown(MouseButton::Left));
    input_.SendButton(MouseButton::Left, false);
    EXPECT_FALSE(input_.IsPhysicalButtonDown(MouseButton::Left));
  }
  // A right click is no click on the page.
  MoveMouseAbsolute(input_, area.left + 100, area.top + 100);
  input_.SendButton(MouseButton::Right, true);
  input_.SendButton(MouseButton::Right, false);
  s.Sync();
  Settle();
  Log log;
  ASSERT_TRUE(s.ReadLog(log));
  ASSERT_EQ(log.clicks.size(), std::size(targets));
  for (std::size_t i = 0; i < std::size(targets); ++i) {
    EXPECT_EQ(log.clicks[i].x, targets[i].x) << i << " at " << log.clicks[i].timeMs << " screen " << log.clicks[i].screen;
    EXPECT_EQ(log.clicks[i].y, targets[i].y) << i;
  }

  struct KeyCase {
    KeyCode key;
    bool withControl;
    int zoomAfter;
  };
  const KeyCase keys[] = {{KeyCode::Plus, true, 110},   {KeyCode::Plus, true, 125},  {KeyCode::Minus, true, 110},
                          {KeyCode::Plus, false, 110},  {KeyCode::Digit0, true, 100}, {KeyCode::Minus, true, 90},
                          {KeyCode::Digit0, false, 90}, {KeyCode::Digit0, true, 100}};
  for (const KeyCase& k : keys) {
    if (k.withControl) input_.SendKey(KeyCode::Control, true);
    input_.SendKey(k.key, true);
    input_.SendKey(k.key, false);
    if (k.withControl) input_.SendKey(KeyCode::Control, false);
    s.Sync();
    Settle(100);
    ASSERT_TRUE(s.ReadLog(log));
    EXPECT_EQ(log.zoomPercent, k.zoomAfter) << static_cast<int>(k.key) << (k.withControl ? " with Ctrl" : "");
  }
}

// Above 96 dpi the stand-in draws as a DPI-aware Chromium does (each page
// pixel a run of screen pixels, the page area dpi / 96 times the page), and
// a click on either end of a run names that page pixel: the capture, the
// window rectangles and the injected clicks share the screen's pixels.
TEST_F(Win32Backend, AboveNinetySixDpiTheStandInRepeatsPagePixelsAndMapsClicksBack) {
  const BitmapPtr page = grunzel::GamePage(7).Render();
  for (const int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const standin::ScreenDpi setting(static_cast<DWORD>(dpi));
    StandIn s("--family chrome --at 30 20 --page 848 600 --seed 7");
    ASSERT_NE(s.Frame(), nullptr);
    s.Sync();
    Settle(300);
    const int g = std::gcd(dpi, 96);
    const sim::ScaleRatio scale{dpi / g, 96 / g};
    const sim::PixelRepeat repeat = sim::PixelRepeat::Centred;
    const RECT r = s.PageAreaOnScreen();
    ASSERT_EQ(r.right - r.left, sim::ScaleRounded(848, scale));
    ASSERT_EQ(r.bottom - r.top, sim::ScaleRounded(600, scale));
    const BitmapPtr shot = platform_.GetScreen().CaptureScreen(Rect{r.left, r.top, r.right - 1, r.bottom - 1});
    ASSERT_NE(shot, nullptr);
    const BitmapPtr expected = Bitmap::Create(shot->Width(), shot->Height(), 24);
    ASSERT_NE(expected, nullptr);
    sim::PageView{100, scale, repeat}.Draw(*page, Point{0, 0}, MakeColour(0xFF, 0xFF, 0xFF), *expected);
    int differing = 0;
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = 0; x < shot->Width(); ++x) differing += shot->GetPixel(x, y) != expected->GetPixel(x, y);
    EXPECT_EQ(differing, 0);

    // The first and the last screen pixel of each target's runs.
    const Point targets[] = {{0, 0}, {847, 599}, {424, 300}, {13, 577}, {801, 29}};
    std::vector<Point> aimedAt;
    for (const Point& t : targets)
      for (const int end : {0, 1}) {
        const int x = end == 0 ? sim::RepeatedScreenCoordinate(t.x, scale, repeat)
                               : sim::RepeatedScreenCoordinate(t.x + 1, scale, repeat) - 1;
        const int y = end == 0 ? sim::RepeatedScreenCoordinate(t.y, scale, repeat)
                               : sim::RepeatedScreenCoordinate(t.y + 1, scale, repeat) - 1;
        MoveMouseAbsolute(input_, r.left + x, r.top + y);
        input_.SendButton(MouseButton::Left, true);
        input_.SendButton(MouseButton::Left, false);
        aimedAt.push_back(t);
      }
    s.Sync();
    Settle();
    Log log;
    ASSERT_TRUE(s.ReadLog(log));
    EXPECT_EQ(log.dpi, dpi);
    ASSERT_EQ(log.clicks.size(), aimedAt.size());
    for (std::size_t i = 0; i < aimedAt.size(); ++i)
      EXPECT_TRUE((Point{log.clicks[i].x, log.clicks[i].y}) == aimedAt[i])
          << i << ": " << log.clicks[i].x << "," << log.clicks[i].y << " for " << aimedAt[i].x << "," << aimedAt[i].y;
  }
}

// The swap setting is read from the system. Wine keeps the setting but does
// not swap injected or physical buttons, so what a swapped left click does
// cannot be checked here; the driver's exchange of buttons is tested on the
// simulated desktop.
TEST_F(Win32Backend, SwappedButtonsSetting) {
  const bool before = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETMOUSEBUTTONSWAP, TRUE, nullptr, 0));
  EXPECT_TRUE(input_.ButtonsSwapped());
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETMOUSEBUTTONSWAP, FALSE, nullptr, 0));
  EXPECT_FALSE(input_.ButtonsSwapped());
  SystemParametersInfoA(SPI_SETMOUSEBUTTONSWAP, before ? TRUE : FALSE, nullptr, 0);
}

TEST_F(Win32Backend, ClockAndShell) {
  Clock& clock = platform_.GetClock();
  const std::uint32_t t0 = clock.TickCount();
  clock.Sleep(100);
  const std::uint32_t elapsed = clock.TickCount() - t0;
  EXPECT_GE(elapsed, 80u);  // the tick count moves in steps of up to 16 ms
  EXPECT_LT(elapsed, 5000u);
  SYSTEMTIME st;
  GetLocalTime(&st);
  const CalendarTime now = SplitDateTime(clock.Now());
  EXPECT_EQ(now.year, st.wYear);
  EXPECT_EQ(now.month, st.wMonth);
  EXPECT_EQ(now.day, st.wDay);
  EXPECT_FALSE(platform_.GetShell().PlaySoundFile(StandIn::OwnDirectory() + "no such sound.wav"));
}

// The stop key: registered system-wide, a synthesised press reaches it as
// WM_HOTKEY through any dispatching loop, and a key already registered
// elsewhere is reported as taken.
TEST_F(Win32Backend, StopKeyPressedAndTaken) {
  GlobalHotkey& hotkey = platform_.GetHotkey();
  std::string why;
  ASSERT_TRUE(hotkey.Register(kDefaultStopKey, why)) << why;
  EXPECT_FALSE(hotkey.TakePress());

  const auto tap = [](WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  };
  const auto pressArrives = [&] {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1000) {
      MSG m;
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      if (hotkey.TakePress()) return true;
      Sleep(5);
    }
    return false;
  };
  tap(VK_PAUSE);
  EXPECT_TRUE(pressArrives());
  tap(VK_F9);
  EXPECT_FALSE(pressArrives()) << "another key counted as the stop key";

  win32::Win32Hotkey other;  // as another program would hold it
  EXPECT_FALSE(other.Register(kDefaultStopKey, why));
  EXPECT_EQ(why, "the key Pause is taken by another program");
  hotkey.Unregister();
  EXPECT_TRUE(other.Register(kDefaultStopKey, why)) << why;
}

// Window timers tick only while messages are dispatched, a late one once;
// a killed one no more, a restarted one at its new interval.
TEST(Win32TimerHostTest, TicksWhileMessagesAreDispatched) {
  struct Counter final : TimerSink {
    std::vector<int> ticks;
    void OnTimer(int id) override { ticks.push_back(id); }
  } sink;
  win32::Win32TimerHost host(sink);
  host.SetTimer(105, 30);
  host.SetTimer(103, 1000);
  Sleep(200);  // six periods pass without dispatching
  host.PumpMessages();
  EXPECT_EQ(sink.ticks, std::vector<int>{105});
  sink.ticks.clear();
  host.KillTimer(105);
  host.SetTimer(103, 20);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 300) {
    host.PumpMessages();
    Sleep(5);
  }
  EXPECT_GE(std::count(sink.ticks.begin(), sink.ticks.end(), 103), 3);
  EXPECT_EQ(std::count(sink.ticks.begin(), sink.ticks.end(), 105), 0);
  host.KillTimer(103);
  host.KillTimer(999);  // never set: ignored
}

}  // namespace
}  // namespace trufflo
