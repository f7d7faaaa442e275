#include "app/control/play_controller.h"

#include <cmath>
#include <string>

#include "platform/log.h"

namespace trufflo {

namespace {
constexpr const char* kGameNotFound = "Game Not Found";
constexpr const char* kSearchingArea = "Searching for game area";
constexpr const char* kSearchingAreaZoom = "searching for game area";
constexpr const char* kThinking = "Thinking...";
constexpr const char* kPlaying = "Playing...";
constexpr const char* kMonitoring = "Monitoring game...";
constexpr const char* kNotResponding = "Game not responding";
constexpr const char* kPausedForUser = "Paused: mouse in use";
constexpr const char* kBrowserTooSmall = "Browser window too small";
constexpr const char* kScreenUnreadable = "Cannot read the screen";
constexpr const char* kGameNotFoundWayland = "Game Not Found (Wayland)";
constexpr const char* kGameBehind = "Game window not in front";
constexpr const char* kUnseenAtAnyZoom = "Game not seen at any zoom";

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
  // The locate step that resets a new browser window's zoom finds nothing
  // on purpose (its capture still shows the old zoom): a press that comes
  // just then is answered by the next step.
  if (!autoPlay_ && !screen_.LocateGame() && !(screen_.HasGameWindow() && screen_.LocateGame())) {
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

  // A new run starts without a wait, a pause or an old reason to stop.
  awaitingChange_ = false;
  unansweredLists_ = 0;
  pausedForUser_ = false;
  behind_ = behindTold_ = false;
  lastActivityTick_ = Now();
  if (autoPlay_) stopStatus_ = nullptr;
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
      // Where the window system cannot show the browser at all (a Wayland
      // session), the user is pointed there; the log says what to do.
      window_.SetStatusText(kStatusLineField, screen_.UnseenBrowserNote().empty() ? kGameNotFound : kGameNotFoundWayland,
                            true);
    } else if (screen_.IsBrowserTooSmall()) {
      window_.SetStatusText(kStatusLineField, kBrowserTooSmall, true);
    } else if (!screen_.ScreenUnreadable().empty()) {
      window_.SetStatusText(kStatusLineField, kScreenUnreadable, true);
    } else if (screen_.IsGameUnseenAtAnyZoom()) {
      window_.SetStatusText(kStatusLineField, kUnseenAtAnyZoom, true);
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
  const char* status = engine_.IsThinking() ? kThinking
                       : autoPlay_          ? (pausedForUser_ ? kPausedForUser : behindTold_ ? kGameBehind : kPlaying)
                       : stopStatus_ != nullptr ? stopStatus_
                                                : kMonitoring;
  window_.SetStatusText(kStatusLineField, status, true);
}

void PlayController::AutoPlayTick() {
  timers_.KillTimer(kTimerAutoPlay);
  if (ready_ && (!pausedForUser_ || PointerRested())) PlayStep();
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

bool PlayController::PointerRested() {
  const std::uint32_t now = Now();
  const Point pos = desktop_.CursorPos();
  if (desktop_.IsPrimaryButtonDown() ||
      PointDistance(restPos_.x, restPos_.y, pos.x, pos.y) > kHoldMoveTolerancePx) {
    restPos_ = pos;
    restTick_ = now;
    return false;
  }
  if (static_cast<std::uint32_t>(now - restTick_) < kPointerRestMs) return false;
  pausedForUser_ = false;
  lastActivityTick_ = now;
  Log().Write("play", "the user has left the mouse: AutoPlay goes on");
  window_.SetStatusText(kStatusLineField, kPlaying, true);
  return true;
}

bool PlayController::PictureIsCurrent() {
  const std::uint32_t now = Now();
  // A game not located (covered, scrolled, between screens) is searched
  // for, not judged; a held button keeps the reading back, and a game held
  // behind another window cannot be pressed, so is not judged either.
  if (readFingerprint_ != lastPicture_ || readFingerprint_ == 0 || desktop_.IsPrimaryButtonDown() || behind_) {
    lastPicture_ = readFingerprint_;
    lastActivityTick_ = now;
  } else if (static_cast<std::uint32_t>(now - lastActivityTick_) >= kStillGameMs) {
    Log().Write("play", "the game's picture has not changed for " + std::to_string(kStillGameMs / 1000) +
                            " s: AutoPlay stops");
    StopAutoPlayWith(kNotResponding);
    return false;
  }
  if (!awaitingChange_) return true;
  // A game not seen is no answer to the presses: between two screens, or in
  // a capture taken while the browser repaints, it may be lost for a moment
  // and then show its old picture once more, where a list chosen again
  // would press on what the new screen no longer has. The wait starts again
  // once the game is seen.
  if (readFingerprint_ == 0) {
    pressTick_ = now;
    return false;
  }
  const std::uint32_t waited = now - pressTick_;
  if (readFingerprint_ != pressedOn_) {
    awaitingChange_ = false;
    unansweredLists_ = 0;
    // The answer is captured once more before a list is chosen on it: one
    // capture taken while the browser paints the new screen may hold parts
    // of the old, whose buttons the new one no longer has. Still being
    // painted, it is read again at the next step.
    screen_.ReadBoard();
    return screen_.PictureFingerprint() == readFingerprint_;
  }
  // The user's held button keeps the reading and the presses back: no
  // answer is due while it lasts.
  if (desktop_.IsPrimaryButtonDown()) {
    pressTick_ = Now();
    return false;
  }
  if (waited < kRepaintWaitMs) return false;
  awaitingChange_ = false;
  if (++unansweredLists_ >= kUnansweredListLimit) {
    LogLine("play", [&] {
      return "the game's picture did not change after " + std::to_string(unansweredLists_) +
             " lists of clicks: AutoPlay stops";
    });
    StopAutoPlayWith(kNotResponding);
    return false;
  }
  LogLine("play", [&] {
    return "the game's picture did not change in " + std::to_string(waited) + " ms after a click: playing on";
  });
  return true;
}

bool PlayController::Play(const ActionList& actions) {
  const std::uint64_t presses = screen_.PressCount();
  const bool ready = screen_.PlayActions(actions);
  if (screen_.PressCount() != presses) {
    // The next list waits for the game's answer to these presses.
    awaitingChange_ = true;
    pressedOn_ = readFingerprint_;
    pressTick_ = Now();
    lastActivityTick_ = pressTick_;
  }
  if (screen_.TakePointerTaken() && autoPlay_) {
    pausedForUser_ = true;
    lastActivityTick_ = Now();
    restPos_ = desktop_.CursorPos();
    restTick_ = Now();
    Log().Write("play", "the user took the mouse: AutoPlay pauses until it rests");
    window_.SetStatusText(kStatusLineField, kPausedForUser, true);
  }
  return ready;
}

void PlayController::StopAutoPlayWith(const char* status) {
  StopAutoPlay();
  stopStatus_ = status;
  window_.SetStatusText(kStatusLineField, status, true);
}

void PlayController::NoteGameInFront() {
  const std::uint32_t now = Now();
  if (!screen_.IsGameValid() || screen_.IsGameForeground()) {
    if (behindTold_) {
      Log().Write("play", "the game's window is in front again: AutoPlay goes on");
      window_.SetStatusText(kStatusLineField, kPlaying, true);
    }
    behind_ = behindTold_ = false;
    return;
  }
  if (!behind_) {
    behind_ = true;
    behindTick_ = now;
  } else if (!behindTold_ && static_cast<std::uint32_t>(now - behindTick_) >= kFrontRefusedMs) {
    behindTold_ = true;
    Log().Write("play",
                "the game's window has not come to the front for " + std::to_string(kFrontRefusedMs / 1000) +
                    " s, so nothing is clicked: another window keeps the focus, or the window manager does not "
                    "activate windows when asked (sway: focus_on_window_activation focus); clicking the browser "
                    "once brings it to the front");
    window_.SetStatusText(kStatusLineField, kGameBehind, true);
  }
}

void PlayController::PlayStep() {
  const BoardString board = screen_.ReadBoard();
  readFingerprint_ = screen_.PictureFingerprint();
  NoteGameInFront();
  // Never a list chosen on a picture that the last presses have made old.
  if (!PictureIsCurrent()) return;
  // Figures still being painted: read at the next step, before any press.
  if (!statistics_.UpdateStatistics(board)) return;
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
  ready_ = Play(actions);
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
  readFingerprint_ = screen_.PictureFingerprint();
  if (engine_.ChosenMove().IsValid()) {
    if (autoPlay_) Play(actions);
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
