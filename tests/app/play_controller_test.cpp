#include "app/control/play_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/fakes.h"
#include "platform/sim/virtual_clock.h"
#include "platform/sim/virtual_timer_host.h"

namespace trufflo {
namespace {

using testing::BoardWith;

/// Hands the timer host's ticks to a controller built after the host.
class SinkProxy : public TimerSink {
 public:
  TimerSink* target = nullptr;
  void OnTimer(int id) override {
    if (target) target->OnTimer(id);
  }
};

/// Starts the engine's searches at once, never, or when the test says so.
class TestLauncher {
 public:
  enum class Mode { Immediate, Deferred, Fail };
  Mode mode = Mode::Immediate;
  int launches = 0;

  bool Launch(std::function<void()> work) {
    ++launches;
    switch (mode) {
      case Mode::Immediate:
        work();
        return true;
      case Mode::Deferred:
        pending_.push_back(std::move(work));
        return true;
      case Mode::Fail:
        return false;
    }
    return false;
  }
  /// Lets every deferred search run to its end now.
  void Finish() {
    auto work = std::move(pending_);
    pending_.clear();
    for (auto& w : work) w();
  }

 private:
  std::vector<std::function<void()>> pending_;
};

CellList Cells(const std::array<int, 15>& values) {
  CellList cells;
  for (int i = 0; i < 15; ++i) cells.emplace_back(values[static_cast<std::size_t>(i)], 100 + 40 * (i % 5), 200 + 40 * (i / 5));
  return cells;
}
// A halo move onto cell 13, whose centre is (220, 280).
const std::array<int, 15> kWithMove = {1, 1, 2, 3, 0, 3, 0, 1, 2, 2, 0, 2, 2, 1, 3};
const Point kMoveTarget{220, 280};
const std::array<int, 15> kNoMove = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// The slot screen with a halo available and no button to press.
const BoardString kSlotBoard = BoardWith({11});
// A board whose answer is pressing control 7 at once.
const BoardString kControlBoard = BoardWith({7});

/// A started controller on virtual time with fakes around it.
struct Rig {
  explicit Rig(std::uint32_t startTick = 1000)
      : clock(startTick),
        timers(clock, proxy),
        screen(&clock),
        engine(model, [] { return 0; }, [this](std::function<void()> w) { return launcher.Launch(std::move(w)); }),
        stats(screen, window),
        controller({engine, settings, screen, display, window, desktop, timers, clock, stats}) {
    proxy.target = &controller;
    controller.Start();
  }

  void RunTo(std::uint64_t elapsed) { timers.RunUntil(elapsed); }
  void RunFor(std::uint64_t ms) { timers.RunFor(ms); }
  std::uint64_t Elapsed() const { return clock.Elapsed(); }
  const std::string& Status() const { return window.status[kStatusLineField]; }

  sim::VirtualClock clock;
  SinkProxy proxy;
  sim::VirtualTimerHost timers;
  GameModel model;
  TestLauncher launcher;
  testing::FakeGameScreen screen;
  testing::FakeDisplay display;
  testing::FakeMainWindow window;
  testing::FakeDesktop desktop;
  Settings settings;
  Engine engine;
  Statistics stats;
  PlayController controller;
};

// Start ticks for the wrap tests: far from the wrap, and just before 2^32 ms
// so that the counter wraps while the behaviour runs.
constexpr std::uint32_t kQuietTick = 1000;
constexpr std::uint32_t kNearWrapTick = 0xFFFFFFFFu - 1500u;

// ------------------------------------------------------------ heartbeat

TEST(PlayControllerTest, StartArmsTheHeartbeatAndTheClockEnable) {
  Rig r;
  EXPECT_TRUE(r.controller.IsReady());
  EXPECT_FALSE(r.controller.IsClockEnabled());
  EXPECT_EQ(r.timers.Interval(kTimerMonitor), 500u);
  EXPECT_EQ(r.timers.Interval(kTimerClockEnable), 60000u);
  EXPECT_EQ(r.window.status, (std::array<std::string, 5>{}));

  r.RunTo(499);
  EXPECT_EQ(r.Status(), "");
  r.RunTo(500);
  EXPECT_EQ(r.Status(), "Monitoring game...");
  r.RunTo(59999);
  EXPECT_FALSE(r.controller.IsClockEnabled());
  r.RunTo(60000);
  EXPECT_TRUE(r.controller.IsClockEnabled());
  EXPECT_FALSE(r.timers.IsRunning(kTimerClockEnable));
  EXPECT_EQ(r.timers.Interval(kTimerMonitor), 500u);
}

TEST(PlayControllerTest, HeartbeatStatusFollowsWhatIsFound) {
  struct Case {
    bool window, area, zoomPending, bugReport;
    const char* status;
    const char* unseenNote = "";  // the window system's word on browsers it cannot show
  };
  const Case cases[] = {
      {false, false, false, false, "Game Not Found"},
      {false, false, false, false, "Game Not Found (Wayland)", "a Wayland session"},
      {true, false, false, false, "Searching for game area"},
      {true, false, true, false, "searching for game area"},
      {true, true, false, false, "Monitoring game..."},
      {true, true, false, true, ""},  // paused: nothing read, status unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Rig r;
    r.screen.windowExists = c.window;
    r.screen.areaVisible = c.area;
    r.screen.zoomPending = c.zoomPending;
    r.screen.unseenNote = c.unseenNote;
    r.desktop.bugReportOpen = c.bugReport;
    r.RunTo(1500);
    EXPECT_EQ(r.Status(), c.status);
    EXPECT_EQ(r.screen.locateCalls > 0, !c.bugReport);
    EXPECT_EQ(r.timers.Interval(kTimerMonitor), 500u);
  }
}

TEST(PlayControllerTest, BugReportWindowPausesMonitoringButNotAutoPlay) {
  Rig r;
  r.screen.board = kControlBoard;
  r.RunTo(600);
  ASSERT_EQ(r.Status(), "Monitoring game...");
  r.desktop.bugReportOpen = true;
  r.screen.areaVisible = false;
  const int reads = r.screen.readCalls;
  r.RunFor(3000);
  EXPECT_EQ(r.screen.readCalls, reads);
  EXPECT_EQ(r.Status(), "Monitoring game...");

  r.screen.areaVisible = true;
  r.screen.LocateGame();
  r.controller.OnAutoPlay();
  r.RunFor(500 + 1204);
  EXPECT_EQ(r.screen.played.size(), 2u);
  EXPECT_EQ(r.Status(), "Monitoring game...");
}

TEST(PlayControllerTest, MonitoringReadsTheBoardAndHintsOnlyWithAlwaysHint) {
  for (bool alwaysHint : {false, true}) {
    SCOPED_TRACE(alwaysHint);
    Rig r;
    r.settings.AlwaysHint = alwaysHint;
    r.screen.board = BoardWith({6});
    r.screen.tokenCount = 700;
    r.RunTo(500);
    EXPECT_EQ(r.display.boards, std::vector<BoardString>{r.screen.board});
    EXPECT_EQ(r.stats.LastTokenReading(), 700);
    EXPECT_EQ(r.display.shown, alwaysHint ? std::vector<ActionList>{{6}} : std::vector<ActionList>{});
  }
}

TEST(PlayControllerTest, AlwaysHintShowsTheSearchResultAtALaterHeartbeat) {
  Rig r;
  r.model.cells = Cells(kWithMove);
  r.screen.board = kSlotBoard;
  r.launcher.mode = TestLauncher::Mode::Deferred;
  r.RunTo(1000);
  EXPECT_EQ(r.Status(), "Thinking...");
  EXPECT_EQ(r.display.shown, (std::vector<ActionList>{{}, {}}));  // shown while searching
  EXPECT_EQ(r.launcher.launches, 1);
  EXPECT_FALSE(r.timers.IsRunning(kTimerHintWait));

  r.launcher.Finish();
  r.RunTo(1500);
  EXPECT_EQ(r.Status(), "Monitoring game...");
  EXPECT_EQ(r.display.shown.back(), ActionList{kPlayMove});
  EXPECT_EQ(r.engine.ChosenMove().second, kMoveTarget);
}

// ------------------------------------------------------------- AutoPlay

// A press in the very step that resets the browser's zoom (a step that finds
// nothing on purpose) starts AutoPlay all the same; two such steps in a row
// mean the game is not there.
TEST(PlayControllerTest, AutoPlayPressedAsTheZoomIsResetStarts) {
  Rig r;
  r.RunTo(600);
  r.screen.blindLocates = 2;
  r.controller.OnAutoPlay();
  EXPECT_FALSE(r.controller.IsAutoPlay());
  r.screen.blindLocates = 1;
  r.controller.OnAutoPlay();
  EXPECT_TRUE(r.controller.IsAutoPlay());
}

TEST(PlayControllerTest, AutoPlayWithoutAGameChangesNothing) {
  Rig r;
  r.screen.windowExists = false;
  r.RunTo(600);
  const Point cursor = r.desktop.cursor;
  r.controller.OnAutoPlay();
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_TRUE(r.window.autoPlayStates.empty());
  EXPECT_EQ(r.desktop.cursor, cursor);
  for (int id : {kTimerAutoPlay, kTimerPlayLimit, kTimerClock, kTimerKeepFront}) EXPECT_FALSE(r.timers.IsRunning(id));
  r.RunFor(2000);
  EXPECT_EQ(r.Status(), "Game Not Found");
  EXPECT_TRUE(r.screen.played.empty());
}

TEST(PlayControllerTest, AutoPlayStartsPlaysAtItsPaceAndStops) {
  Rig r;
  r.screen.board = kControlBoard;
  r.screen.foreground = false;
  r.settings.PlaySpeed = 4;
  r.RunTo(600);
  const Point cursor = r.desktop.cursor;
  const std::uint64_t start = r.Elapsed();

  r.controller.OnAutoPlay();
  EXPECT_TRUE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.desktop.cursor, (Point{cursor.x, cursor.y - 25}));
  EXPECT_EQ(r.screen.bringCalls, 1);
  EXPECT_EQ(r.timers.Interval(kTimerAutoPlay), 500u);
  EXPECT_EQ(r.timers.Interval(kTimerClock), 1000u);
  EXPECT_EQ(r.timers.Interval(kTimerKeepFront), 500u);
  EXPECT_FALSE(r.timers.IsRunning(kTimerPlayLimit));  // never stop
  EXPECT_EQ(r.controller.AutoPlayStart(), r.clock.Now());
  EXPECT_EQ(r.window.autoPlayStates, std::vector<bool>{true});

  r.RunTo(start + 500 + 2 * 1204);
  ASSERT_EQ(r.screen.played.size(), 3u);
  EXPECT_EQ(r.screen.played[0].actions, ActionList{7});
  EXPECT_EQ(r.screen.played[1].tick - r.screen.played[0].tick, 1204u);
  EXPECT_EQ(r.screen.played[2].tick - r.screen.played[1].tick, 1204u);
  EXPECT_EQ(r.Status(), "Playing...");

  r.controller.OnAutoPlay();
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.window.autoPlayStates, (std::vector<bool>{true, false}));
  for (int id : {kTimerAutoPlay, kTimerPlayLimit, kTimerClock, kTimerKeepFront}) EXPECT_FALSE(r.timers.IsRunning(id));
  r.RunFor(5000);
  EXPECT_EQ(r.screen.played.size(), 3u);
  EXPECT_EQ(r.Status(), "Monitoring game...");
}

TEST(PlayControllerTest, AnUnchangedPictureAfterAPressIsWaitedForThenEndsAutoPlay) {
  Rig r;
  r.screen.board = kControlBoard;
  r.settings.PlaySpeed = 1;
  r.screen.fixedPicture = 42;  // the page never repaints
  r.RunTo(600);
  r.controller.OnAutoPlay();
  r.RunTo(600 + 500 + 10);
  ASSERT_EQ(r.screen.played.size(), 1u);
  const std::uint32_t first = r.screen.played[0].tick;
  // Every tick reads again, and none plays until the wait is over; then one
  // more list, and its wait ends AutoPlay.
  r.RunFor(kRepaintWaitMs - 400);
  EXPECT_EQ(r.screen.played.size(), 1u);
  EXPECT_GT(r.screen.readCalls, 5);
  r.RunFor(800);
  ASSERT_EQ(r.screen.played.size(), 2u);
  EXPECT_GE(r.screen.played[1].tick - first, kRepaintWaitMs);
  EXPECT_TRUE(r.controller.IsAutoPlay());
  r.RunFor(kRepaintWaitMs + 400);
  EXPECT_EQ(r.screen.played.size(), 2u);
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.Status(), "Game not responding");
  r.RunFor(2000);
  EXPECT_EQ(r.Status(), "Game not responding") << "the reason outlives the heartbeat";

  // A picture that answers is played at the pace again, and the reason goes.
  r.screen.fixedPicture = 0;
  r.controller.OnAutoPlay();
  r.RunFor(500 + 3 * 301 + 10);
  EXPECT_EQ(r.screen.played.size(), 6u);
  EXPECT_EQ(r.Status(), "Playing...");
}

/// AutoPlay at full pace on a page showing picture 42 has pressed once.
void PressOnceOnPicture42(Rig& r) {
  r.screen.board = kControlBoard;
  r.settings.PlaySpeed = 1;
  r.screen.fixedPicture = 42;
  r.RunTo(600);
  r.controller.OnAutoPlay();
  r.RunTo(600 + 500 + 10);
}

// The first capture after a press holds parts of the old screen and the new
// (the browser was painting), a second one only the new: nothing is chosen
// on either at that step; the next step plays the new screen.
TEST(PlayControllerTest, AnAnswerStillBeingPaintedIsReadAgainBeforeAnyPress) {
  Rig r;
  PressOnceOnPicture42(r);
  ASSERT_EQ(r.screen.played.size(), 1u);
  int reads = 0;
  r.screen.fixedPicture = 43;
  r.screen.onRead = [&] {
    if (++reads == 2) r.screen.fixedPicture = 44;
  };
  r.RunFor(301);
  EXPECT_EQ(reads, 2) << "the answer read twice";
  EXPECT_EQ(r.screen.played.size(), 1u) << "nothing pressed on a picture two captures disagree on";
  r.screen.onRead = nullptr;
  r.RunFor(301);
  EXPECT_EQ(r.screen.played.size(), 2u);
}

// Between two screens the game is lost for a moment, then its old picture
// shows once more (a capture of a browser still repainting): no list is
// chosen on it until the new screen shows or the repaint wait, counted from
// when the game was seen again, is over.
TEST(PlayControllerTest, AGameLostAfterAPressIsNoAnswerToIt) {
  Rig r;
  PressOnceOnPicture42(r);
  ASSERT_EQ(r.screen.played.size(), 1u);
  r.screen.areaVisible = false;
  r.RunFor(700);
  r.screen.areaVisible = true;
  r.RunFor(kRepaintWaitMs - 400);
  EXPECT_EQ(r.screen.played.size(), 1u) << "nothing pressed on the old picture";
  r.screen.fixedPicture = 43;
  r.RunFor(400);
  ASSERT_EQ(r.screen.played.size(), 2u) << "the new screen is played at once";
  EXPECT_TRUE(r.controller.IsAutoPlay());
}

TEST(PlayControllerTest, AStillGameWithNothingToPressEndsAutoPlay) {
  Rig r;
  r.screen.board = BoardWith({});  // the reels turning: nothing to press
  r.settings.PlaySpeed = 1;
  r.screen.fixedPicture = 7;
  r.RunTo(600);
  r.controller.OnAutoPlay();
  // Counted from the first reading, half a second after the press.
  r.RunFor(kStillGameMs);
  EXPECT_TRUE(r.controller.IsAutoPlay());
  r.RunFor(1000);
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.Status(), "Game not responding");
  EXPECT_TRUE(r.screen.played.empty() || r.screen.PressCount() == 0);
}

// A game whose window the window manager keeps behind another (it does not
// act on requests to activate windows) cannot be pressed: the user is told,
// the still-game rule does not stop AutoPlay, and play goes on once it is
// in front.
TEST(PlayControllerTest, AGameKeptBehindIsToldNotJudgedStill) {
  Rig r;
  r.screen.board = BoardWith({});
  r.settings.PlaySpeed = 1;
  r.screen.fixedPicture = 7;
  r.screen.foreground = false;
  r.screen.refusesFront = true;
  r.RunTo(600);
  r.controller.OnAutoPlay();
  r.RunFor(kFrontRefusedMs - 1000);
  EXPECT_EQ(r.Status(), "Playing...");
  r.RunFor(kStillGameMs + 2000);
  EXPECT_TRUE(r.controller.IsAutoPlay()) << "not judged while it cannot be pressed";
  EXPECT_EQ(r.Status(), "Game window not in front");

  r.screen.foreground = true;
  r.RunFor(1000);
  EXPECT_EQ(r.Status(), "Playing...");
  r.RunFor(kStillGameMs + 1000);
  EXPECT_FALSE(r.controller.IsAutoPlay()) << "in front and still: judged again";
  EXPECT_EQ(r.Status(), "Game not responding");
}

TEST(PlayControllerTest, TheUsersHandPausesAutoPlayUntilThePointerRests) {
  Rig r;
  r.screen.board = kControlBoard;
  r.settings.PlaySpeed = 1;
  r.screen.onPlay = [&](const ActionList&) { r.screen.pointerTaken = r.screen.played.size() == 1; };
  r.RunTo(600);
  r.controller.OnAutoPlay();
  r.RunFor(600);
  ASSERT_EQ(r.screen.played.size(), 1u);
  EXPECT_TRUE(r.controller.IsPausedForUser());
  EXPECT_EQ(r.Status(), "Paused: mouse in use");
  // The user goes on moving for a while: nothing is played.
  for (int i = 0; i < 10; ++i) {
    r.desktop.cursor.x += 40;
    r.RunFor(300);
  }
  EXPECT_EQ(r.screen.played.size(), 1u);
  EXPECT_TRUE(r.controller.IsAutoPlay());
  r.RunFor(kPointerRestMs + 400);
  EXPECT_FALSE(r.controller.IsPausedForUser());
  EXPECT_GE(r.screen.played.size(), 2u);
  EXPECT_EQ(r.Status(), "Playing...");
}

TEST(PlayControllerTest, PlayTimeSettingArmsTheLimitAndForcesPlayAgain) {
  struct Case {
    int playTime;
    std::uint32_t limitMs;  // 0: no limit timer
    bool playAgainAfterStart;
  };
  const Case cases[] = {{0, 3600000, true},   {1, 7200000, true},   {2, 14400000, true}, {3, 28800000, true},
                        {4, 57600000, true},  {5, 86400000, true},  {6, 0, false},       {7, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playTime);
    Rig r;
    r.settings.PlayTime = c.playTime;
    r.settings.AlwaysPlayAgain = false;
    r.RunTo(600);
    r.controller.OnAutoPlay();
    EXPECT_EQ(r.timers.Interval(kTimerPlayLimit), c.limitMs);
    EXPECT_EQ(r.settings.AlwaysPlayAgain, c.playAgainAfterStart);
  }
}

TEST(PlayControllerTest, OneHourLimitEndsAutoPlayAtTheNextSpinButton) {
  Rig r;
  r.settings.PlayTime = 0;
  r.settings.AlwaysPlayAgain = false;
  r.screen.board = BoardWith({6});
  r.RunTo(600);
  const std::uint64_t start = r.Elapsed();
  r.controller.OnAutoPlay();
  ASSERT_TRUE(r.settings.AlwaysPlayAgain);

  r.RunTo(start + 3600000 - 1);
  EXPECT_TRUE(r.controller.IsAutoPlay());
  EXPECT_TRUE(r.settings.AlwaysPlayAgain);
  EXPECT_GT(r.screen.played.size(), 2900u);

  r.RunTo(start + 3600000);
  EXPECT_FALSE(r.settings.AlwaysPlayAgain);
  EXPECT_FALSE(r.timers.IsRunning(kTimerPlayLimit));
  const std::size_t played = r.screen.played.size();
  r.RunFor(1204);
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.screen.played.size(), played);  // stopped before pressing spin
}

TEST(PlayControllerTest, NeverStopKeepsPlayAgainAndStopsAtTheFirstSpinButtonWhenOff) {
  for (bool playAgain : {false, true}) {
    for (int shown : {6, 9}) {
      SCOPED_TRACE(::testing::Message() << playAgain << " " << shown);
      Rig r;
      r.settings.PlayTime = 6;
      r.settings.AlwaysPlayAgain = playAgain;
      r.screen.board = BoardWith({shown});
      r.RunTo(600);
      const std::uint64_t start = r.Elapsed();
      r.controller.OnAutoPlay();
      r.RunTo(start + 499);
      EXPECT_TRUE(r.controller.IsAutoPlay());
      r.RunTo(start + 500);
      EXPECT_EQ(r.controller.IsAutoPlay(), playAgain);
      r.RunFor(10000);
      EXPECT_EQ(r.controller.IsAutoPlay(), playAgain);
      EXPECT_EQ(r.screen.played.empty(), !playAgain);
      EXPECT_EQ(r.settings.AlwaysPlayAgain, playAgain);
    }
  }
}

// ---------------------------------------------------------- hold to stop

class HoldToStopTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(HoldToStopTest, HoldingStillForThreeSecondsStops) {
  struct Event {
    std::uint64_t at;  // ms after the AutoPlay press
    bool down;
    Point cursor;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::uint64_t stopAt;  // 0: never
  };
  const Point p{800, 600};
  const Point overButton{450, 450};
  // Ticks come at 500 + 301 k; the first held tick (801) sets the anchor.
  const Case cases[] = {
      {"still", {{600, true, p}}, 801 + 3010},
      {"moved 16 px", {{600, true, p}, {2400, true, {p.x + 16, p.y}}}, 2607 + 3010},
      {"moved 15 px", {{600, true, p}, {2400, true, {p.x + 9, p.y + 12}}}, 801 + 3010},
      {"drift from anchor", {{600, true, p}, {1500, true, {p.x + 10, p.y}}, {2400, true, {p.x + 20, p.y}}}, 2607 + 3010},
      {"released", {{600, true, p}, {2400, false, p}, {2700, true, p}}, 2607 + 3010},
      {"over AutoPlay button", {{600, true, overButton}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(GetParam());
    r.settings.PlaySpeed = 1;
    r.screen.board = kControlBoard;
    r.RunTo(600);
    const std::uint64_t start = r.Elapsed();
    r.controller.OnAutoPlay();
    for (const Event& e : c.events) {
      r.RunTo(start + e.at);
      r.desktop.buttonDown = e.down;
      r.desktop.cursor = e.cursor;
    }
    if (c.stopAt == 0) {
      r.RunTo(start + 20000);
      EXPECT_TRUE(r.controller.IsAutoPlay());
      continue;
    }
    r.RunTo(start + c.stopAt - 1);
    EXPECT_TRUE(r.controller.IsAutoPlay());
    r.RunTo(start + c.stopAt);
    EXPECT_FALSE(r.controller.IsAutoPlay());
    EXPECT_FALSE(r.timers.IsRunning(kTimerAutoPlay));
  }
}

INSTANTIATE_TEST_SUITE_P(TickCounts, HoldToStopTest, ::testing::Values(kQuietTick, kNearWrapTick));

// --------------------------------------------------------- keep in front

TEST(PlayControllerTest, KeepInFrontWaitsItsGraceNeverWhileHeldAndOnlyOnce) {
  struct Event {
    std::uint64_t at;
    bool foreground;
    bool down;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::uint64_t bringAt;
  };
  // Checks come every 500 ms after the press; a grace lasts 3000 ms.
  const Case cases[] = {
      {"grace", {{1200, false, false}}, 1500 + 3000},
      {"came back by itself", {{1200, false, false}, {2000, true, false}, {5200, false, false}}, 5500},
      {"button held", {{1200, false, true}, {10100, false, false}}, 10500 + 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.screen.board = kControlBoard;
    r.desktop.cursor = Point{450, 450};  // over the AutoPlay button: holding does not stop
    r.RunTo(600);
    const std::uint64_t start = r.Elapsed();
    r.controller.OnAutoPlay();
    r.desktop.cursor = Point{450, 450};
    for (const Event& e : c.events) {
      r.RunTo(start + e.at);
      r.screen.foreground = e.foreground;
      r.desktop.buttonDown = e.down;
    }
    r.RunTo(start + c.bringAt - 1);
    EXPECT_EQ(r.screen.bringCalls, 0);
    r.RunTo(start + c.bringAt);
    EXPECT_EQ(r.screen.bringCalls, 1);
    EXPECT_TRUE(r.controller.IsAutoPlay());
    EXPECT_EQ(r.timers.Interval(kTimerKeepFront), 500u);
  }
}

// ------------------------------------------------------------- Play Hint

TEST(PlayControllerTest, PlayHintWithAnImmediateAnswerPlaysExactlyOneList) {
  Rig r;
  r.screen.board = kControlBoard;
  r.RunTo(600);
  const std::uint64_t start = r.Elapsed();
  r.controller.OnPlayHint();
  EXPECT_TRUE(r.controller.IsAutoPlay());
  EXPECT_TRUE(r.controller.IsOneMoveMode());
  EXPECT_EQ(r.desktop.cursorSets, 0);  // the pointer stays put

  r.RunTo(start + 500);
  ASSERT_EQ(r.screen.played.size(), 1u);
  EXPECT_EQ(r.screen.played[0].actions, ActionList{7});
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_FALSE(r.controller.IsOneMoveMode());
  EXPECT_FALSE(r.timers.IsRunning(kTimerAutoPlay));
  r.RunFor(10000);
  EXPECT_EQ(r.screen.played.size(), 1u);
  EXPECT_EQ(r.window.autoPlayStates, (std::vector<bool>{true, false}));
}

TEST(PlayControllerTest, PlayHintWithASearchPlaysTheMoveWhenItEndsThenStops) {
  Rig r;
  r.settings.AlwaysHint = false;
  r.model.cells = Cells(kWithMove);
  r.screen.board = kSlotBoard;
  r.launcher.mode = TestLauncher::Mode::Deferred;
  r.RunTo(600);
  const std::uint64_t start = r.Elapsed();
  r.controller.OnPlayHint();
  r.RunTo(start + 500);
  EXPECT_FALSE(r.controller.IsReady());
  EXPECT_EQ(r.timers.Interval(kTimerPlayWait), 20u);
  r.RunTo(start + 3000);
  EXPECT_TRUE(r.screen.played.empty());
  EXPECT_TRUE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.Status(), "Thinking...");

  r.launcher.Finish();
  r.RunFor(20);
  ASSERT_EQ(r.screen.played.size(), 1u);
  EXPECT_EQ(r.screen.played[0].actions, ActionList{kPlayMove});
  EXPECT_EQ(r.engine.ChosenMove().second, kMoveTarget);
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_TRUE(r.controller.IsReady());
  EXPECT_FALSE(r.timers.IsRunning(kTimerPlayWait));
  EXPECT_FALSE(r.timers.IsRunning(kTimerAutoPlay));
  r.RunFor(5000);
  EXPECT_EQ(r.screen.played.size(), 1u);
}

TEST(PlayControllerTest, PlayHintWithTheEnginesOwnWorkerThread) {
  sim::VirtualClock clock;
  SinkProxy proxy;
  sim::VirtualTimerHost timers(clock, proxy);
  GameModel model;
  model.cells = Cells(kWithMove);
  model.haloPoint = Point{400, 120};
  testing::FakeGameScreen screen(&clock);
  testing::FakeDisplay display;
  testing::FakeMainWindow window;
  testing::FakeDesktop desktop;
  Settings settings;
  settings.AlwaysHint = false;
  Engine engine(model);
  Statistics stats(screen, window);
  PlayController controller({engine, settings, screen, display, window, desktop, timers, clock, stats});
  proxy.target = &controller;
  controller.Start();
  screen.board = kSlotBoard;
  timers.RunFor(600);
  controller.OnPlayHint();
  // Virtual time runs ahead of the real worker: poll until it has finished.
  for (int i = 0; i < 1000000 && controller.IsAutoPlay(); ++i) {
    timers.RunFor(20);
    std::this_thread::yield();
  }
  EXPECT_FALSE(controller.IsAutoPlay());
  ASSERT_EQ(screen.played.size(), 1u);
  EXPECT_EQ(screen.played[0].actions, ActionList{kPlayMove});
  EXPECT_EQ(engine.ChosenMove(), (Move{Point{400, 120}, kMoveTarget}));
}

class PlayHintNoMoveTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(PlayHintNoMoveTest, StopsAtTheFirstPlayStepThreeSecondsAfterThePress) {
  struct Case {
    TestLauncher::Mode mode;
    std::uint64_t finishAt;  // deferred search: when it ends
    std::uint64_t stopAt;
  };
  // Play steps at 500 + 1204 k: 4112 is the first one 3000 ms on. A search
  // that ends at 3500 is seen at 3520, and the next step comes 1204 later.
  const Case cases[] = {{TestLauncher::Mode::Immediate, 0, 4112},
                        {TestLauncher::Mode::Fail, 0, 4112},
                        {TestLauncher::Mode::Deferred, 3500, 3520 + 1204}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopAt);
    Rig r(GetParam());
    r.settings.AlwaysHint = false;
    r.model.cells = Cells(kNoMove);
    r.screen.board = kSlotBoard;
    r.launcher.mode = c.mode;
    r.RunTo(600);
    const std::uint64_t start = r.Elapsed();
    r.controller.OnPlayHint();
    if (c.finishAt != 0) {
      r.RunTo(start + c.finishAt);
      r.launcher.Finish();
    }
    r.RunTo(start + c.stopAt - 1);
    EXPECT_TRUE(r.controller.IsAutoPlay());
    r.RunTo(start + c.stopAt);
    EXPECT_FALSE(r.controller.IsAutoPlay());
    for (const auto& p : r.screen.played) EXPECT_TRUE(p.actions.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(TickCounts, PlayHintNoMoveTest, ::testing::Values(kQuietTick, kNearWrapTick));

TEST(PlayControllerTest, HintButtonsAreRefusedWithoutGameWhilePlayingAndWhileNotReady) {
  enum class Why { NoGame, Playing, NotReady };
  for (Why why : {Why::NoGame, Why::Playing, Why::NotReady}) {
    for (bool playHint : {false, true}) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(why) << " " << playHint);
      Rig r;
      r.settings.AlwaysHint = false;
      r.screen.board = kSlotBoard;
      r.model.cells = Cells(kWithMove);
      r.launcher.mode = TestLauncher::Mode::Deferred;
      if (why == Why::NoGame) r.screen.windowExists = false;
      r.RunTo(600);
      if (why != Why::NoGame) {
        r.controller.OnAutoPlay();
        r.RunFor(500);  // the step starts a search: not ready
        ASSERT_FALSE(r.controller.IsReady());
        if (why == Why::NotReady) r.controller.OnAutoPlay();
      }
      const bool wasPlaying = r.controller.IsAutoPlay();
      const std::size_t boards = r.display.boards.size();
      const int reads = r.screen.readCalls;
      if (playHint) {
        r.controller.OnPlayHint();
      } else {
        r.controller.OnShowHint();
      }
      EXPECT_EQ(r.controller.IsAutoPlay(), wasPlaying);
      EXPECT_FALSE(r.controller.IsOneMoveMode());
      EXPECT_EQ(r.screen.readCalls, reads);
      EXPECT_EQ(r.display.boards.size(), boards);
      EXPECT_FALSE(r.timers.IsRunning(kTimerHintWait));
    }
  }
}

// ------------------------------------------------------------- Show Hint

TEST(PlayControllerTest, ShowHintWithAnImmediateAnswerShowsItAndCountsTheReading) {
  Rig r;
  r.settings.AlwaysHint = false;
  r.screen.board = BoardWith({6});
  r.screen.tokenCount = 900;
  r.RunTo(600);
  r.controller.OnShowHint();
  EXPECT_EQ(r.display.boards.back(), r.screen.board);
  EXPECT_EQ(r.display.shown, std::vector<ActionList>{{6}});
  EXPECT_EQ(r.stats.LastTokenReading(), 900);
  EXPECT_FALSE(r.timers.IsRunning(kTimerHintWait));
}

TEST(PlayControllerTest, ShowHintWithASearchShowsOnlyAValidMove) {
  for (bool moveExists : {true, false}) {
    SCOPED_TRACE(moveExists);
    Rig r;
    r.settings.AlwaysHint = false;
    r.model.cells = Cells(moveExists ? kWithMove : kNoMove);
    r.screen.board = kSlotBoard;
    r.launcher.mode = TestLauncher::Mode::Deferred;
    r.RunTo(600);
    r.controller.OnShowHint();
    EXPECT_EQ(r.timers.Interval(kTimerHintWait), 20u);
    r.RunFor(500);
    EXPECT_TRUE(r.display.shown.empty());
    EXPECT_TRUE(r.timers.IsRunning(kTimerHintWait));
    EXPECT_EQ(r.Status(), "Thinking...");

    r.launcher.Finish();
    const std::size_t boards = r.display.boards.size();
    r.RunFor(20);
    EXPECT_FALSE(r.timers.IsRunning(kTimerHintWait));
    if (moveExists) {
      EXPECT_EQ(r.display.shown, std::vector<ActionList>{{kPlayMove}});
      EXPECT_EQ(r.display.boards.size(), boards + 1);
    } else {
      EXPECT_TRUE(r.display.shown.empty());
      EXPECT_EQ(r.display.boards.size(), boards);
    }
  }
}

// ---------------------------------------------------------- engine waits

TEST(PlayControllerTest, PlayWaitPlaysTheFoundMoveAndResumesThePace) {
  Rig r;
  r.settings.AlwaysHint = false;
  r.model.cells = Cells(kWithMove);
  r.screen.board = kSlotBoard;
  r.launcher.mode = TestLauncher::Mode::Deferred;
  r.RunTo(600);
  const std::uint64_t start = r.Elapsed();
  r.controller.OnAutoPlay();
  r.RunTo(start + 500);
  const int reads = r.screen.readCalls;
  r.RunTo(start + 5000);
  // The play heartbeat keeps ticking but reads nothing while the engine thinks.
  EXPECT_EQ(r.screen.readCalls, reads);
  EXPECT_TRUE(r.timers.IsRunning(kTimerAutoPlay));
  EXPECT_FALSE(r.controller.IsReady());
  EXPECT_EQ(r.Status(), "Thinking...");

  r.launcher.Finish();
  r.RunFor(20);
  ASSERT_EQ(r.screen.played.size(), 1u);
  EXPECT_EQ(r.screen.played[0].actions, ActionList{kPlayMove});
  EXPECT_TRUE(r.controller.IsReady());
  EXPECT_TRUE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.timers.Interval(kTimerAutoPlay), 4u * 301u);
  r.RunFor(500);
  EXPECT_EQ(r.Status(), "Playing...");
}

TEST(PlayControllerTest, HoldAndLostWindowChecksRunWhileTheEngineThinks) {
  for (bool lost : {false, true}) {
    SCOPED_TRACE(lost);
    Rig r;
    r.settings.AlwaysHint = false;
    r.model.cells = Cells(kWithMove);
    r.screen.board = kSlotBoard;
    r.launcher.mode = TestLauncher::Mode::Deferred;
    r.RunTo(600);
    const std::uint64_t start = r.Elapsed();
    r.controller.OnAutoPlay();
    r.RunTo(start + 600);
    ASSERT_FALSE(r.controller.IsReady());
    if (lost) {
      r.screen.hasWindow = false;
    } else {
      r.desktop.buttonDown = true;
    }
    r.RunTo(start + 500 + 1204 * 4);
    EXPECT_FALSE(r.controller.IsAutoPlay());
    EXPECT_FALSE(r.controller.IsReady());  // the wait still owns the step

    r.launcher.Finish();
    r.RunFor(20);
    EXPECT_TRUE(r.controller.IsReady());
    EXPECT_TRUE(r.screen.played.empty());
    EXPECT_FALSE(r.timers.IsRunning(kTimerAutoPlay));
  }
}

// --------------------------------------------------- ticks never overlap

TEST(PlayControllerTest, ASlowPlayDelaysTheNextTickAndNothingNests) {
  Rig r;
  r.screen.board = kControlBoard;
  bool readyDuringPlay = false;
  std::size_t shownBefore = 0;
  r.screen.onPlay = [&](const ActionList&) {
    if (r.screen.played.size() > 1) return;
    shownBefore = r.display.shown.size();
    for (int ms = 0; ms < 3000; ++ms) {  // the waits between actions pump messages
      r.clock.Advance(1);
      r.timers.PumpMessages();
      readyDuringPlay = readyDuringPlay || r.controller.IsReady();
      if (ms == 100) {
        r.controller.OnShowHint();
        r.controller.OnPlayHint();
      }
    }
  };
  r.RunTo(600);
  r.controller.OnAutoPlay();
  r.RunFor(10000);
  ASSERT_GE(r.screen.played.size(), 2u);
  EXPECT_EQ(r.screen.maxPlayDepth, 1);
  EXPECT_FALSE(readyDuringPlay);
  EXPECT_FALSE(r.controller.IsOneMoveMode());
  EXPECT_EQ(r.screen.played[1].tick - r.screen.played[0].tick, 3000u + 1204u);
  EXPECT_EQ(r.Status(), "Playing...");  // heartbeats ran during the slow play
  EXPECT_EQ(r.display.shown.size(), shownBefore);
}

TEST(PlayControllerTest, StopPressedDuringAPlayEndsAutoPlay) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    Rig r;
    r.screen.board = kControlBoard;
    int readsDuringPlay = 0;
    r.screen.onPlay = [&](const ActionList&) {
      if (r.screen.played.size() > 1) return;
      const int reads = r.screen.readCalls;
      for (int ms = 0; ms < 3000; ++ms) {
        r.clock.Advance(1);
        r.timers.PumpMessages();
        if (ms == 100) r.controller.OnAutoPlay();                // STOP
        if (ms == 200 && restart) r.controller.OnAutoPlay();     // and AutoPlay again
      }
      readsDuringPlay = r.screen.readCalls - reads;
    };
    r.RunTo(600);
    r.controller.OnAutoPlay();
    r.RunFor(500);
    EXPECT_EQ(r.controller.IsAutoPlay(), restart);
    EXPECT_TRUE(r.controller.IsReady());
    EXPECT_EQ(r.screen.maxPlayDepth, 1);
    // After a restart the nested play ticks skip their step; after a plain
    // stop the monitoring heartbeat reads the board again.
    EXPECT_EQ(readsDuringPlay == 0, restart);
    r.RunFor(10000);
    EXPECT_EQ(r.screen.played.size() > 1, restart);
  }
}

TEST(PlayControllerTest, PlayHintThatCannotLocateTheGameLeavesNoOneMoveModeBehind) {
  Rig r;
  r.screen.board = kControlBoard;
  r.RunTo(600);
  r.screen.areaVisible = false;  // gone since the last heartbeat
  r.controller.OnPlayHint();
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_FALSE(r.controller.IsOneMoveMode());

  r.screen.areaVisible = true;
  const Point cursor = r.desktop.cursor;
  r.controller.OnAutoPlay();
  EXPECT_EQ(r.desktop.cursor.y, cursor.y - 25);
  r.RunFor(500 + 1204 * 2);
  EXPECT_TRUE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.screen.played.size(), 3u);
}

TEST(PlayControllerTest, AStopAtTheEndOfAStepIsNotUndoneByTheWindowCheck) {
  // The one move is played, then the window is gone from the screen object
  // while another game window could still be located.
  Rig r;
  r.screen.board = kControlBoard;
  r.screen.onPlay = [&](const ActionList&) { r.screen.hasWindow = false; };
  r.RunTo(600);
  r.controller.OnPlayHint();
  r.RunFor(500);
  EXPECT_EQ(r.screen.played.size(), 1u);
  EXPECT_FALSE(r.controller.IsAutoPlay());
  r.RunFor(10000);
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.screen.played.size(), 1u);
}

// ------------------------------------------------------ lost game window

TEST(PlayControllerTest, LostGameWindowStopsAutoPlayLostAreaDoesNot) {
  Rig r;
  r.screen.board = kControlBoard;
  r.RunTo(600);
  const std::uint64_t start = r.Elapsed();
  r.controller.OnAutoPlay();
  r.RunTo(start + 600);
  r.screen.areaVisible = false;
  const std::uint64_t presses = r.screen.PressCount();
  r.RunTo(start + 500 + 1204 * 3);
  EXPECT_TRUE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.Status(), "Searching for game area");
  EXPECT_EQ(r.screen.PressCount(), presses) << "nothing pressed while the game is not seen";

  r.screen.windowExists = false;
  r.RunFor(1204);
  EXPECT_FALSE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.window.autoPlayStates.back(), false);
  const int locates = r.screen.locateCalls;
  r.RunFor(1000);
  EXPECT_EQ(r.Status(), "Game Not Found");
  EXPECT_EQ(r.screen.locateCalls, locates + 2);
}

// ----------------------------------------------------------- elapsed time

TEST(PlayControllerTest, ElapsedTimeStaysEmptyDuringTheFirstMinute) {
  Rig r;
  r.RunTo(5000);
  r.controller.OnAutoPlay();
  r.RunTo(50000);
  r.controller.OnAutoPlay();
  r.RunTo(120000);
  EXPECT_EQ(r.window.statusWrites[kElapsedField], 0);
  EXPECT_EQ(r.window.status[kElapsedField], "");
}

TEST(PlayControllerTest, ElapsedTimeCountsSecondsFromThePressAndKeepsItsLastText) {
  Rig r;
  r.RunTo(61000);
  const std::uint64_t start = r.Elapsed();
  r.controller.OnAutoPlay();
  r.RunTo(start + 1000);
  EXPECT_EQ(r.window.status[kElapsedField], "00:00:01");
  r.RunTo(start + 3599000);
  EXPECT_EQ(r.window.status[kElapsedField], "00:59:59");
  r.RunTo(start + 3600000);
  EXPECT_EQ(r.window.status[kElapsedField], "01:00:00");
  r.controller.OnAutoPlay();
  r.RunFor(10000);
  EXPECT_EQ(r.window.status[kElapsedField], "01:00:00");
}

TEST(PlayControllerTest, ElapsedTimeWrapsAfterADay) {
  Rig r;
  r.settings.PlaySpeed = 10;
  r.RunTo(61000);
  const std::uint64_t start = r.Elapsed();
  r.controller.OnAutoPlay();
  r.RunTo(start + (25ull * 3600 + 3 * 60) * 1000);
  EXPECT_TRUE(r.controller.IsAutoPlay());
  EXPECT_EQ(r.window.status[kElapsedField], "01:03:00");
}

// -------------------------------------------------------------- collapse

TEST(PlayControllerTest, CollapseThenExpandRestoresTheLayout) {
  Rig r;
  r.RunTo(600);
  const Rect window = r.window.window;
  const auto buttons = r.window.buttons;

  r.controller.OnCollapse();
  EXPECT_FALSE(r.window.expanded);
  EXPECT_EQ(r.window.collapseOffset, 232);
  EXPECT_FALSE(r.window.panelVisible);
  EXPECT_EQ(r.window.window, (Rect{window.left, window.top, window.right, window.bottom - 232}));
  for (const auto& [id, rect] : buttons) {
    EXPECT_EQ(r.window.buttons.at(id), (Rect{rect.left, rect.top - 232, rect.right, rect.bottom - 232})) << id;
  }
  EXPECT_FALSE(r.window.enabled.at(kShowHintButton));
  EXPECT_EQ(r.window.texts.at(kCollapseButton), "Expand");
  EXPECT_EQ(r.window.expandedStates, std::vector<bool>{false});

  // Show Hint stays disabled in the collapsed window, AutoPlay or not.
  r.controller.OnAutoPlay();
  r.controller.OnAutoPlay();
  EXPECT_FALSE(r.window.enabled.at(kShowHintButton));
  EXPECT_TRUE(r.window.enabled.at(kPlayHintButton));

  // Expanding while AutoPlay runs leaves Show Hint disabled until it ends.
  r.controller.OnAutoPlay();
  r.controller.OnCollapse();
  EXPECT_TRUE(r.window.expanded);
  EXPECT_TRUE(r.window.panelVisible);
  EXPECT_EQ(r.window.window, window);
  EXPECT_EQ(r.window.buttons, buttons);
  EXPECT_EQ(r.window.texts.at(kCollapseButton), "Collapse");
  EXPECT_EQ(r.window.expandedStates, (std::vector<bool>{false, true}));
  EXPECT_FALSE(r.window.enabled.at(kShowHintButton));
  r.controller.OnAutoPlay();
  EXPECT_TRUE(r.window.enabled.at(kShowHintButton));

  r.controller.OnCollapse();
  r.controller.OnCollapse();
  EXPECT_TRUE(r.window.enabled.at(kShowHintButton));
  EXPECT_EQ(r.window.window, window);
}

// ---------------------------------------------------------- other timers

TEST(PlayControllerTest, TrayHideTickAndForeignTimersGoToTheirHandlers) {
  Rig r;
  int trayHides = 0;
  std::vector<int> foreign;
  r.controller.SetTrayHideHandler([&] { ++trayHides; });
  r.controller.SetDefaultTimerHandler([&](int id) { foreign.push_back(id); });
  r.timers.SetTimer(kTimerTrayHide, 100);
  r.timers.SetTimer(111, 250);
  r.RunTo(600);
  EXPECT_EQ(trayHides, 1);
  EXPECT_FALSE(r.timers.IsRunning(kTimerTrayHide));
  EXPECT_EQ(foreign, (std::vector<int>{111, 111}));
}

}  // namespace
}  // namespace trufflo
