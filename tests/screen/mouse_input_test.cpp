// The mouse input driver: pointer coordinates, clicks, pacing, and giving
// way to the user.
#include "game/screen/mouse_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/screen/desk.h"
#include "platform/sim/virtual_timer_host.h"

namespace trufflo {
namespace {

using sim::EventKind;
using sim::InputEvent;

TEST(MouseInput, NormalisedCoordinates) {
  struct Case {
    int pixel;
    int screen;
    int normalised;
  };
  const Case cases[] = {{960, 1920, 32784}, {1919, 1920, 65535}, {0, 1920, 0},  {1, 1920, 34},
                        {799, 800, 65535},  {5, 1, 0},            {-1, 1920, -34}};
  for (const Case& c : cases)
    EXPECT_EQ(NormalisedCoordinate(c.pixel, c.screen), c.normalised) << c.pixel << " of " << c.screen;
}

/// Receives the timer ticks of the pump (none are set here).
struct NoTimers final : TimerSink {
  void OnTimer(int) override {}
};

/// A located slot screen in a browser, AutoPlay on, a fixed random source.
struct Rig {
  Rig() {
    grunzel::Scene s = grunzel::RandomScene(grunzel::Screen::Slot, 3);
    s.spinning = false;
    browser = testdesk::OpenBrowser(desk, Rect{50, 40, 1450, 940}, *testdesk::PagePicture(s));
    located = desk.LocateWithin(6) > 0;
    desk.desktop.SetCursorPos(Point{5, 900});
    desk.desktop.ClearEvents();
    PlayContext c;
    c.autoPlay = [this] { return autoPlay; };
    c.oneMoveMode = [this] { return oneMove; };
    c.chosenMove = [this] { return move; };
    c.pump = &timers;
    c.random = [] { return 12345; };
    desk.screen.SetPlayContext(c);
  }
  std::vector<InputEvent> Buttons() const {
    std::vector<InputEvent> out;
    for (const auto& e : desk.desktop.Events())
      if (e.injected && (e.kind == EventKind::ButtonDown || e.kind == EventKind::ButtonUp)) out.push_back(e);
    return out;
  }

  testdesk::GameDesk desk;
  sim::BrowserWindow browser;
  bool located = false;
  NoTimers sink;
  sim::VirtualTimerHost timers{desk.desktop.GetClock(), sink};
  bool autoPlay = true;
  bool oneMove = false;
  Move move;
};

TEST(PlayActions, ControlClicksArePacedAndPutThePointerBack) {
  Rig r;
  ASSERT_TRUE(r.located);
  r.desk.settings.PlaySpeed = 4;
  const auto start = r.desk.desktop.GetClock().Elapsed();
  EXPECT_TRUE(r.desk.screen.PlayActions({6, 6}));
  const auto buttons = r.Buttons();
  ASSERT_EQ(buttons.size(), 4u);
  const Rect spin = r.desk.screen.ControlRects()[6];
  for (const auto& e : buttons) {
    EXPECT_EQ(e.window, r.browser.page);
    EXPECT_EQ(e.button, MouseButton::Left);
    const Point w{e.screen.x - 50, e.screen.y - 40};
    EXPECT_TRUE(w.x >= spin.left && w.x < spin.right && w.y >= spin.top && w.y < spin.bottom);
  }
  // Pressed 8 to 15 ms; the pointer back 20 ms later; the next click 1204 ms
  // after that, pressed once the pointer has settled on it.
  const auto press = buttons[1].time - buttons[0].time;
  EXPECT_GE(press, 8u);
  EXPECT_LE(press, 15u);
  EXPECT_EQ(buttons[2].time - buttons[1].time, 20u + 4u * 301u + kPointerSettleMs);
  EXPECT_EQ(r.desk.desktop.CursorPos(), (Point{5, 900}));
  EXPECT_EQ(r.desk.desktop.GetClock().Elapsed() - start, kPointerSettleMs + buttons[3].time - buttons[0].time + 20u)
      << "no wait after the last action";
}

TEST(PlayActions, ThingsThatSendNothing) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> arrange;
    ActionList actions;
  };
  const Case cases[] = {
      {"button held", [](Rig& r) { r.desk.desktop.UserButton(MouseButton::Left, true); }, {6}},
      {"AutoPlay off", [](Rig& r) { r.autoPlay = false; }, {6}},
      {"play again off", [](Rig& r) { r.desk.settings.AlwaysPlayAgain = false; }, {9}},
      {"another window in front",
       [](Rig& r) { r.desk.desktop.AddWindow(sim::WindowSpec::TopLevel("Notepad", "n", Rect{0, 0, 100, 100})); },
       {6}},
      {"no move", [](Rig&) {}, {kPlayMove}},
      {"codes that press nothing", [](Rig&) {}, {10, 14, -1}},
  };
  for (const Case& c : cases) {
    Rig r;
    ASSERT_TRUE(r.located);
    c.arrange(r);
    EXPECT_TRUE(r.desk.screen.PlayActions(c.actions)) << c.name;
    EXPECT_TRUE(r.Buttons().empty()) << c.name;
    r.desk.desktop.UserButton(MouseButton::Left, false);
  }
}

TEST(PlayActions, PlayAgainInOneMoveMode) {
  Rig r;
  r.desk.settings.AlwaysPlayAgain = false;
  r.oneMove = true;
  r.desk.screen.PlayActions({9});
  EXPECT_EQ(r.Buttons().size(), 2u) << "Play Hint plays the play-again button whatever the option";
}

TEST(PlayActions, MoveClicksHaloOnceAndTargetThreeTimes) {
  Rig r;
  const Point halo = r.desk.model.haloPoint;
  const Point target{halo.x - 200, halo.y + 60};
  r.move = Move{halo, target};
  r.desk.screen.PlayActions({kPlayMove});
  const auto buttons = r.Buttons();
  ASSERT_EQ(buttons.size(), 8u);
  const auto near = [&](const InputEvent& e, Point p) {
    return std::abs(e.screen.x - 50 - p.x) <= 3 && std::abs(e.screen.y - 40 - p.y) <= 3;
  };
  EXPECT_TRUE(near(buttons[0], halo));
  for (int i = 2; i < 8; ++i) EXPECT_TRUE(near(buttons[static_cast<std::size_t>(i)], target)) << i;
  EXPECT_EQ(r.desk.desktop.CursorPos(), (Point{5, 900})) << "back where the user left it";

}

TEST(PlayActions, MoveWithoutASecondPointLeavesThePointer) {
  Rig r;
  r.move = Move{r.desk.model.haloPoint, kNoPoint};
  r.desk.screen.PlayActions({kPlayMove});
  ASSERT_EQ(r.Buttons().size(), 2u);
  EXPECT_NE(r.desk.desktop.CursorPos(), (Point{5, 900}));
}

TEST(PlayActions, SwappedButtonsPressTheRightButton) {
  Rig r;
  r.desk.desktop.SetButtonsSwapped(true);
  r.desk.screen.PlayActions({6});
  const auto buttons = r.Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].button, MouseButton::Left) << "the physical right button is the user's primary one";
  EXPECT_TRUE(r.desk.desktop.EventsFor(r.browser.page).size() >= 2);
}

TEST(PlayActions, PlacesOutsideTheShrunkWindowAreSkipped) {
  Rig r;
  const Rect spin = r.desk.screen.ControlRects()[6];
  r.desk.desktop.ResizeWindow(r.browser.frame, spin.right - 1, 940 - 40);
  r.desk.screen.PlayActions({6});
  EXPECT_TRUE(r.Buttons().empty());
  r.move = Move{Point{spin.right + 10, 100}, kNoPoint};
  r.desk.screen.PlayActions({kPlayMove});
  EXPECT_TRUE(r.Buttons().empty());
}

}  // namespace
}  // namespace trufflo
