// The mouse input driver: the free click and wait operations, and
// GameScreen::PlayActions, which plays the engine's action list into the
// game as a user's mouse would.
#include "game/screen/mouse_input.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/pixels/matching.h"
#include "game/screen/game_screen.h"
#include "game/screen/window_finder.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/timers.h"
#include "ui/settings/settings.h"

namespace trufflo {

namespace {

/// A click's button press lasts 8 to 15 ms.
constexpr std::uint32_t kPressMinMs = 8;
constexpr int kPressSpreadMs = 8;
/// The pause between the two clicks of a double click.
constexpr std::uint32_t kDoubleClickGapMs = 10;

/// Waits and pointer handling around the clicks of PlayActions.
constexpr std::uint32_t kMoveClickWaitMs = 250;
constexpr std::uint32_t kControlRestoreWaitMs = 20;
/// Move points are clicked in a square of this half-size around them.
constexpr int kMovePointSlack = 3;
/// The second point of a move is clicked this many times.
constexpr int kMoveTargetClicks = 3;
constexpr int kPlayAgainCode = 9;
/// Codes 0 to 9 press a control; the other rectangles are never clicked.
constexpr int kLastClickableControl = 9;

MouseButton PhysicalButton(int button) {
  switch (button) {
    case kSecondaryButton: return MouseButton::Right;
    case kMiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

/// Whether the pointer lies where the program put it (absolute moves round).
bool StillAt(Point pointer, Point at) {
  return std::abs(pointer.x - at.x) <= kPointerSlackPx && std::abs(pointer.y - at.y) <= kPointerSlackPx;
}

int Draw(const ClickRandom& random) { return random ? random() : std::rand(); }

/// A random offset in [0, span); 0 for an empty span, which a caller should
/// not pass but which must not divide by zero.
int RandomBelow(const ClickRandom& random, int span) { return span > 0 ? Draw(random) % span : 0; }

}  // namespace

int NormalisedCoordinate(int pixel, int screenPixels) {
  if (screenPixels <= 1) return 0;
  const double v = 65535.0 / static_cast<double>(screenPixels - 1) * static_cast<double>(pixel);
  // Points far off the screen cannot be expressed; clamp before converting.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

void MoveMouseAbsolute(InputSynth& input, int x, int y) {
  const ScreenSize screen = input.PrimaryScreenSize();
  input.MoveAbsolute(NormalisedCoordinate(x, screen.width), NormalisedCoordinate(y, screen.height));
}

ClickOutcome ClickInRect(Platform& platform, WindowId window, int l, int t, int r, int b, int button,
                         bool restoreCursor, bool doubleClick, std::uint32_t waitBeforeRestore,
                         std::uint32_t waitAfterMove, const ClickRandom& random) {
  InputSynth& input = platform.GetInput();
  Clock& clock = platform.GetClock();
  // Button 0 is always the user's primary button.
  if (button != kMiddleButton && input.ButtonsSwapped())
    button = button == kPrimaryButton ? kSecondaryButton : kPrimaryButton;
  if (!SnapshotScale().IsOne()) {
    // On a scaled display the browser turns a click's screen pixel into a
    // page pixel by its own rounding, which can name the neighbour of the
    // page pixel the screen shows there: the rectangle's edge pixels, which
    // could then fall outside the control, are left out.
    if (r - l > 2) {
      ++l;
      --r;
    }
    if (b - t > 2) {
      ++t;
      --b;
    }
  }
  const int x = l + RandomBelow(random, r - l);
  const int y = t + RandomBelow(random, b - t);
  WindowSystem& windows = platform.GetWindows();
  if (!windows.IsWindow(window)) {
    LogLine("input", [&] { return "click refused: window " + std::to_string(window) + " is gone"; });
    return ClickOutcome::WindowGone;
  }
  const Point user = input.CursorPos();
  const Point at = WindowToScreen(windows, window, Point{x, y});
  LogLine("input", [&] {
    return std::string(doubleClick ? "double click" : "click") + " at " + std::to_string(at.x) + "," +
           std::to_string(at.y) + " (window " + std::to_string(window) + ")";
  });
  MoveMouseAbsolute(input, at.x, at.y);
  clock.Sleep(std::max(waitAfterMove, kPointerSettleMs));
  // The user's hand wins: a pointer moved away from the point since the
  // move, or a button held, means the user is using the mouse now, and a
  // press would land wherever the user has put it.
  const Point settled = input.CursorPos();
  if (!StillAt(settled, at) || input.IsPhysicalButtonDown(MouseButton::Left) ||
      input.IsPhysicalButtonDown(MouseButton::Right)) {
    LogLine("input", [&] {
      return "click refused: the user moved the pointer (it is at " + std::to_string(settled.x) + "," +
             std::to_string(settled.y) + ") or holds a button";
    });
    return ClickOutcome::PointerTaken;
  }
  const MouseButton physical = PhysicalButton(button);
  const auto press = [&] {
    input.SendButton(physical, true);
    clock.Sleep(kPressMinMs + static_cast<std::uint32_t>(RandomBelow(random, kPressSpreadMs)));
    input.SendButton(physical, false);
  };
  press();
  if (doubleClick) {
    clock.Sleep(kDoubleClickGapMs);
    press();
  }
  if (restoreCursor) {
    clock.Sleep(waitBeforeRestore);
    // A pointer the user has taken meanwhile stays where the user put it.
    if (StillAt(input.CursorPos(), at)) MoveMouseAbsolute(input, user.x, user.y);
  }
  return ClickOutcome::Made;
}

ClickOutcome Click(Platform& platform, WindowId window, int l, int t, int r, int b, int button, bool restoreCursor,
                   std::uint32_t waitBeforeRestore, std::uint32_t waitAfterMove, const ClickRandom& random) {
  return ClickInRect(platform, window, l, t, r, b, button, restoreCursor, false, waitBeforeRestore, waitAfterMove,
                     random);
}

void PumpMessages(TimerHost* pump) {
  if (pump != nullptr) pump->PumpMessages();
}

void WaitPumping(Clock& clock, TimerHost* pump, std::uint32_t ms) {
  const std::uint32_t start = clock.TickCount();
  while (clock.TickCount() - start < ms) {
    PumpMessages(pump);
    clock.Sleep(1);
  }
}

bool GameScreen::PlayActions(const ActionList& actions) {
  if (!IsGameValid()) return true;
  if (IsPrimaryButtonDown(platform_.GetInput())) {
    Log().Write("input", "moves not played: the user holds the mouse button");
    return true;
  }
  InputSynth& input = platform_.GetInput();
  WindowSystem& windows = platform_.GetWindows();
  const Point user = input.CursorPos();
  const auto flag = [](const std::function<bool()>& f) { return f && f(); };
  const auto inWindow = [&](int x0, int y0, int x1, int y1) {
    return IsPointInWindow(windows, gameWindow_, x0, y0) && IsPointInWindow(windows, gameWindow_, x1, y1);
  };
  // The rest of the list was chosen on a picture the user's hand has made
  // old: it is dropped at the first refused press.
  const auto press = [&](int l, int t, int r, int b, bool restore, std::uint32_t waitBeforeRestore,
                         std::uint32_t waitAfterMove) {
    switch (Click(platform_, gameWindow_, l, t, r, b, kPrimaryButton, restore, waitBeforeRestore, waitAfterMove,
                  play_.random)) {
      case ClickOutcome::Made: ++pressCount_; return true;
      case ClickOutcome::PointerTaken: pointerTaken_ = true; return false;
      case ClickOutcome::WindowGone: return false;
    }
    return false;
  };

  for (std::size_t i = 0; i < actions.size(); ++i) {
    const int a = actions[i];
    if (!flag(play_.autoPlay)) return true;
    if (a == kPlayAgainCode && !settings_.AlwaysPlayAgain && !flag(play_.oneMoveMode)) return true;
    if (!IsGameForeground()) return true;
    if (a == kPlayMove) {
      const Move move = play_.chosenMove ? play_.chosenMove() : Move{};
      const Point points[] = {move.first, move.second};
      for (int k = 0; k < 2; ++k) {
        const Point p = points[k];
        if (p == kNoPoint || p == Point{0, 0}) continue;
        const int s = kMovePointSlack;
        if (!inWindow(p.x - s, p.y - s, p.x + s, p.y + s)) continue;
        const int clicks = k == 0 ? 1 : kMoveTargetClicks;
        for (int c = 0; c < clicks; ++c) {
          if (!press(p.x - s, p.y - s, p.x + s, p.y + s, false, kMoveClickWaitMs, kMoveClickWaitMs)) return true;
        }
        if (k == 1) input.SetCursorPos(user);
      }
    } else if (a >= 0 && a <= kLastClickableControl) {
      const Rect& r = controlRects_[static_cast<std::size_t>(a)];
      if (inWindow(r.left, r.top, r.right, r.bottom)) {
        if (!press(r.left, r.top, r.right, r.bottom, true, kControlRestoreWaitMs, 0)) return true;
      }
    }
    if (i + 1 < actions.size()) {
      WaitPumping(platform_.GetClock(), play_.pump,
                  static_cast<std::uint32_t>(settings_.PlaySpeed) * kPlayPaceUnitMs);
    }
  }
  return true;
}

bool GameScreen::TakePointerTaken() {
  const bool taken = pointerTaken_;
  pointerTaken_ = false;
  return taken;
}

}  // namespace trufflo
