#pragma once
// The play controller: the monitoring heartbeat, the AutoPlay loop, Play
// Hint, Show Hint, the guards that end AutoPlay, and the Collapse layout. It
// lives in the main window's timer and command handlers on the
// user-interface thread; the only other thread is the engine's search,
// whose end it polls.
#include <cstdint>
#include <functional>

#include "app/control/ports.h"
#include "app/control/statistics.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "recog/engine.h"
#include "ui/settings/settings.h"

namespace trufflo {

/// The main window's timer identifiers.
inline constexpr int kTimerTrayHide = 103;
inline constexpr int kTimerMonitor = 104;
inline constexpr int kTimerAutoPlay = 105;
inline constexpr int kTimerPlayLimit = 106;
inline constexpr int kTimerClock = 107;
inline constexpr int kTimerClockEnable = 108;
inline constexpr int kTimerKeepFront = 109;
inline constexpr int kTimerHintWait = 110;
inline constexpr int kTimerPlayWait = 112;

/// Fixed intervals, in milliseconds.
inline constexpr std::uint32_t kMonitorIntervalMs = 500;
inline constexpr std::uint32_t kFirstPlayTickMs = 500;
inline constexpr std::uint32_t kClockIntervalMs = 1000;
inline constexpr std::uint32_t kClockEnableDelayMs = 60000;
inline constexpr std::uint32_t kKeepFrontCheckMs = 500;
inline constexpr std::uint32_t kKeepFrontGraceMs = 3000;
inline constexpr std::uint32_t kEngineWaitMs = 20;
/// Holding the primary button this long without moving stops AutoPlay.
inline constexpr std::uint32_t kHoldToStopMs = 3000;
/// Moving the pointer further than this restarts the hold time.
inline constexpr float kHoldMoveTolerancePx = 15.0f;
/// Play Hint gives up after this long without an action.
inline constexpr std::uint32_t kOneMoveTimeoutMs = 3000;
/// How far the pointer is moved up when AutoPlay starts.
inline constexpr int kAutoPlayCursorLift = 25;
/// After a press, how long the next reading waits for the game's picture to
/// change before the game is played again on the old picture.
inline constexpr std::uint32_t kRepaintWaitMs = 3000;
/// Lists in a row that the game's picture did not answer: the game has
/// stopped answering, and AutoPlay stops.
inline constexpr int kUnansweredListLimit = 2;
/// A game whose picture neither changed nor was pressed this long while
/// AutoPlay ran has stopped answering (a page frozen in mid-spin).
inline constexpr std::uint32_t kStillGameMs = 8000;
/// A located game whose window has not come to the front this long while
/// AutoPlay runs (past the keep-front grace) is told as held behind: the
/// window manager does not act on the requests to activate it.
inline constexpr std::uint32_t kFrontRefusedMs = 6000;
/// After the user took the pointer, AutoPlay goes on once it has rested
/// (moved no further than kHoldMoveTolerancePx) this long.
inline constexpr std::uint32_t kPointerRestMs = 2000;
/// How many pixel rows Collapse takes off the window.
inline constexpr int kCollapseDistance = 232;
/// The "Never Stop" entry of the play-time setting.
inline constexpr int kPlayTimeNeverStop = 6;

/// Euclidean distance of two points, in single precision.
float PointDistance(int x1, int y1, int x2, int y2);

class PlayController : public TimerSink {
 public:
  /// The parts the controller drives; all must outlive it.
  struct Parts {
    Engine& engine;
    Settings& settings;
    GameScreenPort& screen;
    DisplayPanelPort& display;
    MainWindowPort& window;
    DesktopPort& desktop;
    TimerHost& timers;
    Clock& clock;
    Statistics& statistics;
  };

  explicit PlayController(const Parts& parts);
  ~PlayController() override = default;
  PlayController(const PlayController&) = delete;
  PlayController& operator=(const PlayController&) = delete;

  /// What the main window's initialisation does for the controller: ready,
  /// no elapsed-time display yet, the monitoring heartbeat and the one-shot
  /// that enables the elapsed-time display after a minute.
  void Start();

  /// AutoPlay button: starts AutoPlay when the game is found, or stops it.
  void OnAutoPlay();
  /// Show Hint button: reads the board and shows the engine's answer.
  void OnShowHint();
  /// Play Hint button: AutoPlay for one move.
  void OnPlayHint();
  /// Collapse/Expand button: hides or shows the display panel.
  void OnCollapse();
  /// Every timer tick of the main window.
  void OnTimer(int id) override;

  /// The monitoring step of the heartbeat once the game is located.
  void MonitorStep();
  /// One AutoPlay step: read, check for the end, ask the engine, play.
  void PlayStep();
  /// Sets or kills the play-time limit timer by the play-time setting.
  void ArmPlayTimeLimit();

  /// Called on the tray-hide tick, after the timer is killed.
  void SetTrayHideHandler(std::function<void()> handler) { trayHide_ = std::move(handler); }
  /// Called with every timer id that is not the controller's.
  void SetDefaultTimerHandler(std::function<void(int)> handler) { defaultTimer_ = std::move(handler); }

  bool IsAutoPlay() const { return autoPlay_; }
  /// AutoPlay runs but waits for the user's hand to leave the mouse.
  bool IsPausedForUser() const { return pausedForUser_; }
  bool IsOneMoveMode() const { return oneMoveMode_; }
  bool IsReady() const { return ready_; }
  bool IsClockEnabled() const { return clockEnabled_; }
  DateTime AutoPlayStart() const { return autoPlayStart_; }
  bool FrontWaitDone() const { return frontWaitDone_; }

 private:
  /// Last place and time the held pointer moved, for hold-to-stop.
  struct HoldTracker {
    Point lastPos{0, 0};
    std::uint32_t lastMoveTick = 0;
    bool started = false;
  };

  void MonitorTick();
  void AutoPlayTick();
  void HintWaitTick();
  void PlayWaitTick();
  void KeepFrontTick();
  void CheckHoldToStop();
  /// Stops AutoPlay through the button's toggle, only while it runs, so a
  /// stop can never turn into a start.
  void StopAutoPlay();
  /// Stops AutoPlay and keeps `status` in the status line until AutoPlay
  /// starts again.
  void StopAutoPlayWith(const char* status);
  /// Whether the last reading may be played: true when no press waits for
  /// the game's answer, the picture changed since the press, or the wait
  /// is over. May stop AutoPlay when the game stopped answering.
  bool PictureIsCurrent();
  /// Plays a list through the screen and notes its presses and the user's hand.
  bool Play(const ActionList& actions);
  /// While paused for the user: true once the pointer has rested long enough.
  bool PointerRested();
  std::uint32_t PlayPaceMs() const;
  std::uint32_t Now() { return clock_.TickCount(); }

  Engine& engine_;
  Settings& settings_;
  GameScreenPort& screen_;
  DisplayPanelPort& display_;
  MainWindowPort& window_;
  DesktopPort& desktop_;
  TimerHost& timers_;
  Clock& clock_;
  Statistics& statistics_;
  std::function<void()> trayHide_;
  std::function<void(int)> defaultTimer_;

  bool autoPlay_ = false;
  bool oneMoveMode_ = false;
  std::uint32_t oneMoveStartTick_ = 0;
  bool ready_ = true;
  bool clockEnabled_ = false;
  DateTime autoPlayStart_ = 0.0;
  HoldTracker holdTracker_;
  bool frontWaitDone_ = false;

  /// The picture the last pressed list was chosen on, and when it was pressed.
  bool awaitingChange_ = false;
  std::uint64_t pressedOn_ = 0;
  std::uint32_t pressTick_ = 0;
  /// Lists in a row whose presses the game's picture did not answer.
  int unansweredLists_ = 0;
  /// The picture of the latest reading before a play.
  std::uint64_t readFingerprint_ = 0;
  /// The picture last seen to change, and when it changed or was pressed.
  std::uint64_t lastPicture_ = 0;
  std::uint32_t lastActivityTick_ = 0;
  /// A status that outlives the heartbeat: why AutoPlay stopped by itself.
  const char* stopStatus_ = nullptr;
  /// The located game's window is not in front (nothing can be pressed),
  /// since when, and whether the user was told.
  bool behind_ = false;
  std::uint32_t behindTick_ = 0;
  bool behindTold_ = false;
  /// Notes whether the located game's window is in front, telling the user
  /// when it stays behind.
  void NoteGameInFront();
  /// The user took the pointer: where it was last seen and since when it rests.
  bool pausedForUser_ = false;
  Point restPos_{0, 0};
  std::uint32_t restTick_ = 0;

 public:
  /// A stop the user asked for outside the window (the stop key): stops
  /// AutoPlay through the button's toggle while it runs, never starts it.
  /// True when it stopped; `why` goes to the log.
  bool StopByUser(const char* why);
};

}  // namespace trufflo
