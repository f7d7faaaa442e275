#include "app/control/play_controller.h"

#include <cmath>

#include "platform/log.h"

namespace trufflo {

namespace {
constexpr const char* kGameNotFound = "Game Not Found";
constexpr const char* kSearchingArea = "Searching for game area";
constexpr const char* kSearchingAreaZoom = "searching for game area";
constexpr const char* kThinking = "Thinking...";
constexpr const char* kPlaying = "Playing...";
constexpr const char* kMonitoring = "Monitoring game...";

bool OffersNextGame(const BoardString& board) {
  // The play-again button (9) or the spin button (6) is showing.
  return (board.size() > 9 && board[9] == kControlShown) || (board.size() > 6 && board[6] == kControlShown);
}

/// The play-time setting's limit in milliseconds: 1, 2, 4, 8, 16, 24 hours.
constexpr std::uint32_t kPlayLimitsMs[] = {3600000, 7200000, 14400000, 28800000, 57600000, 86400000};
}  // namespace

float PointDistance(int x1, int y1, int x2, int y2) {
  const float dx = static_cast<float>(x1) - static_cast<float>(x2);
  const float dy = static_cast<float>(y1) - static_cast<float>(y2);
  return std::sqrt(dx * dx + dy * dy);
}

PlayController::PlayController(const Parts& parts)
    : engine_(parts.engine),
      settings_(parts.settings),
      screen_(parts.screen),
      display_(parts.display),
      window_(parts.window),
      desktop_(parts.desktop),
      timers_(parts.timers),
      clock_(parts.clock),
      statistics_(parts.statistics) {}

void PlayController::Start() {
  clockEnabled_ = false;
  ready_ = true;
  timers_.SetTimer(kTimerMonitor, kMonitorIntervalMs);
  timers_.SetTimer(kTimerClockEnable, kClockEnableDelayMs);
}

std::uint32_t PlayController::PlayPaceMs() const {
  return static_cast<std::uint32_t>(settings_.PlaySpeed) * kPlayPaceUnitMs;
}

void PlayController::StopAutoPlay() {
  if (autoPlay_) OnAutoPlay();
}

// ---------------------------------------------------------------- commands

void PlayController::OnAutoPlay() {
  if (!autoPlay_ && !screen_.LocateGame()) {
    Log().Write("play", "AutoPlay not started: the game is not found");
    return;
  }
  autoPlay_ = !autoPlay_;
  Log().Write("play", autoPlay_ ? (oneMoveMode_ ? "one move starts" : "AutoPlay starts") : "AutoPlay stops");
  if (autoPlay_ && !oneMoveMode_) {
    // Out of the way of the game's buttons, which the user just clicked beside.
    const Point p = desktop_.CursorPos();
    desktop_.SetCursorPos(Point{p.x, p.y - kAutoPlayCursorLift});
  }
  if (!autoPlay_) oneMoveMode_ = false;

  if (autoPlay_) {
    timers_.SetTimer(kTimerAutoPlay, kFirstPlayTickMs);
    ArmPlayTimeLimit();
    autoPlayStart_ = clock_.Now();
    timers_.SetTimer(kTimerClock, kClockIntervalMs);
  } else {
    timers_.KillTimer(kTimerAutoPlay);
    timers_.KillTimer(kTimerPlayLimit);
    timers_.KillTimer(kTimerClock);
  }
  // With a play-time limit, the limit ends the run, not the next spin.
  if (settings_.PlayTime < kPlayTimeNeverStop && !settings_.AlwaysPlayAgain) settings_.AlwaysPlayAgain = true;

  if (autoPlay_) {
    if (!screen_.IsGameForeground()) screen_.BringGameToFront();
    timers_.SetTimer(kTimerKeepFront, kKeepFrontCheckMs);
  } else {
    timers_.KillTimer(kTimerKeepFront);
  }
  window_.ShowAutoPlayState(autoPlay_);
}

void PlayController::ArmPlayTimeLimit() {
  const int index = settings_.PlayTime;
  if (index >= 0 && index < kPlayTimeNeverStop) {
    timers_.SetTimer(kTimerPlayLimit, kPlayLimitsMs[index]);
  } else if (index == kPlayTimeNeverStop) {
    timers_.KillTimer(kTimerPlayLimit);
  }
}

void PlayController::OnPlayHint() {
  if (!screen_.IsGameValid() || autoPlay_ || !ready_) return;
  oneMoveStartTick_ = Now();
  oneMoveMode_ = true;
  OnAutoPlay();
  // The game can slip away between the check and the locate; a one-move
  // flag left behind would turn the next AutoPlay press into a single move.
  if (!autoPlay_) oneMoveMode_ = false;
}

void PlayController::OnShowHint() {
  if (!screen_.IsGameValid() || autoPlay_ || !ready_) return;
  const BoardString board = screen_.ReadBoard();
  display_.SetBoard(board);
  statistics_.UpdateStatistics(board);
  const ActionList actions = engine_.ChooseActions(board);
  if (engine_.IsThinking()) {
    timers_.SetTimer(kTimerHintWait, kEngineWaitMs);
  } else {
    display_.ShowActions(actions);
  }
}

void PlayController::OnCollapse() {
  const int buttons[] = {kAutoPlayButton, kShowHintButton, kPlayHintButton, kCollapseButton};
  Rect windowRect = window_.WindowRect();
  Rect buttonRects[4];
  for (int i = 0; i < 4; ++i) buttonRects[i] = window_.ButtonRect(buttons[i]);

  window_.SetCollapseOffset(kCollapseDistance);
  const bool collapsing = window_.IsExpanded();
  const int shift = collapsing ? -kCollapseDistance : kCollapseDistance;
  window_.ShowDisplayPanel(!collapsing);
  for (int i = 0; i < 4; ++i) {
    Rect r = buttonRects[i];
    r.top += shift;
    r.bottom += shift;
    window_.MoveButton(buttons[i], r);
  }
  windowRect.bottom += shift;
  window_.SetWindowRect(windowRect);
  if (collapsing) {
    window_.EnableButton(kShowHintButton, false);
    window_.SetButtonText(kCollapseButton, "Expand");
  } else {
    window_.EnableButton(kShowHintButton, !autoPlay_);
    window_.SetButtonText(kCollapseButton, "Collapse");
  }
  window_.SetExpanded(!collapsing);
  window_.ShowExpandedState(window_.IsExpanded());
}

// ------------------------------------------------------------------ timers

void PlayController::OnTimer(int id) {
  switch (id) {
    case kTimerTrayHide:
      timers_.KillTimer(kTimerTrayHide);
      if (trayHide_) trayHide_();
      break;
    case kTimerMonitor:
      MonitorTick();
      break;
    case kTimerAutoPlay:
      AutoPlayTick();
      break;
    case kTimerPlayLimit:
      timers_.KillTimer(kTimerPlayLimit);
      // Play on to the end of the current spin, then stop.
      settings_.AlwaysPlayAgain = false;
      break;
    case kTimerClock:
      if (clockEnabled_) statistics_.ShowElapsed(clock_.Now() - autoPlayStart_);
      break;
    case kTimerClockEnable:
      timers_.KillTimer(kTimerClockEnable);
      clockEnabled_ = true;
      break;
    case kTimerKeepFront:
      KeepFrontTick();
      break;
    case kTimerHintWait:
      HintWaitTick();
      break;
    case kTimerPlayWait:
      PlayWaitTick();
      break;
    default:
      if (defaultTimer_) defaultTimer_(id);
      break;
  }
}

void PlayController::MonitorTick() {
  timers_.KillTimer(kTimerMonitor);
  // While the user writes a bug report, nothing is read and the status stays.
  if (!desktop_.IsBugReportWindowOpen()) {
    if (screen_.IsGameValid() || screen_.LocateGame()) {
      MonitorStep();
    } else if (!screen_.HasGameWindow()) {
      window_.SetStatusText(kStatusLineField, kGameNotFound, true);
    } else if (!screen_.IsGameValid()) {
      window_.SetStatusText(kStatusLineField, screen_.IsZoomResetPending() ? kSearchingAreaZoom : kSearchingArea,
                            true);
    }
  }
  timers_.SetTimer(kTimerMonitor, kMonitorIntervalMs);
}

void PlayController::MonitorStep() {
  if (!autoPlay_) {
    const BoardString board = screen_.ReadBoard();
    statistics_.UpdateStatistics(board);
    display_.SetBoard(board);
    if (settings_.AlwaysHint) {
      // Shown even while a search has just started: the next heartbeat asks
      // again and then gets the finished answer.
      display_.ShowActions(engine_.ChooseActions(board));
    }
  }
  const char* status = engine_.IsThinking() ? kThinking : autoPlay_ ? kPlaying : kMonitoring;
  window_.SetStatusText(kStatusLineField, status, true);
}

void PlayController::AutoPlayTick() {
  timers_.KillTimer(kTimerAutoPlay);
  if (ready_) PlayStep();
  if (!screen_.HasGameWindow()) StopAutoPlay();
  CheckHoldToStop();
  if (autoPlay_) timers_.SetTimer(kTimerAutoPlay, PlayPaceMs());
}

void PlayController::CheckHoldToStop() {
  const std::uint32_t now = Now();
  if (!holdTracker_.started) {
    holdTracker_.started = true;
    holdTracker_.lastMoveTick = now;
  }
  if (desktop_.IsPrimaryButtonDown() && autoPlay_) {
    const Point pos = desktop_.CursorPos();
    if (PointDistance(holdTracker_.lastPos.x, holdTracker_.lastPos.y, pos.x, pos.y) > kHoldMoveTolerancePx) {
      holdTracker_.lastPos = pos;
      holdTracker_.lastMoveTick = now;
    }
    // Unsigned difference: the tick count wraps after 49.7 days.
    if (static_cast<std::uint32_t>(now - holdTracker_.lastMoveTick) >= kHoldToStopMs) {
      // Over the AutoPlay button the button's own click does the stopping.
      if (!desktop_.IsAutoPlayButtonAt(desktop_.CursorPos())) {
        Log().Write("play", "the user held the mouse button still: AutoPlay stops");
        StopAutoPlay();
      }
    }
  } else {
    holdTracker_.lastMoveTick = now;
  }
}

void PlayController::PlayStep() {
  const BoardString board = screen_.ReadBoard();
  statistics_.UpdateStatistics(board);
  display_.SetBoard(board);
  if (!settings_.AlwaysPlayAgain && OffersNextGame(board)) {
    Log().Write("play", "the game is over and AlwaysPlayAgain is off: AutoPlay stops");
    StopAutoPlay();
    return;
  }
  ready_ = false;
  const ActionList actions = engine_.ChooseActions(board);
  if (engine_.IsThinking()) {
    // The list belongs to a board whose search still runs: the wait plays.
    timers_.SetTimer(kTimerPlayWait, kEngineWaitMs);
    return;
  }
  ready_ = screen_.PlayActions(actions);
  if (oneMoveMode_) {
    if (!actions.empty() || static_cast<std::uint32_t>(Now() - oneMoveStartTick_) >= kOneMoveTimeoutMs) {
      StopAutoPlay();
    }
  }
}

void PlayController::HintWaitTick() {
  if (engine_.IsThinking()) return;
  timers_.KillTimer(kTimerHintWait);
  const ActionList actions{kPlayMove};
  const BoardString board = screen_.ReadBoard();
  if (engine_.ChosenMove().IsValid()) {
    display_.SetBoard(board);
    display_.ShowActions(actions);
  }
}

void PlayController::PlayWaitTick() {
  if (engine_.IsThinking()) return;
  timers_.KillTimer(kTimerPlayWait);
  const ActionList actions{kPlayMove};
  screen_.ReadBoard();
  if (engine_.ChosenMove().IsValid()) {
    if (autoPlay_) screen_.PlayActions(actions);
    if (oneMoveMode_) StopAutoPlay();
  }
  ready_ = true;
  if (autoPlay_) timers_.SetTimer(kTimerAutoPlay, PlayPaceMs());
}

void PlayController::KeepFrontTick() {
  timers_.KillTimer(kTimerKeepFront);
  if (screen_.IsGameForeground() || desktop_.IsPrimaryButtonDown()) {
    timers_.SetTimer(kTimerKeepFront, kKeepFrontCheckMs);
  } else if (!frontWaitDone_) {
    // Give the user a moment in the other window before taking it back.
    frontWaitDone_ = true;
    timers_.SetTimer(kTimerKeepFront, kKeepFrontGraceMs);
  } else {
    screen_.BringGameToFront();
    frontWaitDone_ = false;
    timers_.SetTimer(kTimerKeepFront, kKeepFrontCheckMs);
  }
}

bool PlayController::StopByUser(const char* why) {
  if (!autoPlay_) return false;
  Log().Write("play", std::string("stopped by the user: ") + why);
  StopAutoPlay();
  return true;
}

}  // namespace trufflo
