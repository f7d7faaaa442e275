#pragma once
// The mouse input driver's free operations: absolute pointer moves, a click
// at a random point of a rectangle, and waiting while the program's own
// windows keep working.
#include <cstdint>
#include <functional>

#include "platform/window_system.h"

namespace trufflo {

class Platform;
class Clock;
class InputSynth;
class TimerHost;

/// Draws a pseudo-random number in [0, RAND_MAX]; std::rand by default, the
/// generator the engine draws from too.
using ClickRandom = std::function<int()>;

/// Button numbers of the click operations.
inline constexpr int kPrimaryButton = 0;
inline constexpr int kSecondaryButton = 1;
inline constexpr int kMiddleButton = 2;

/// The normalised absolute coordinate (0..65535) of pixel `pixel` across a
/// screen `screenPixels` wide: truncate(65535.0 / (screenPixels - 1) x pixel).
int NormalisedCoordinate(int pixel, int screenPixels);

/// What became of a click.
enum class ClickOutcome {
  /// The button was pressed and released at the point.
  Made,
  /// The window is no longer a window: nothing was sent.
  WindowGone,
  /// The user moved the pointer away from the point, or held a button,
  /// between the move and the press: nothing was pressed.
  PointerTaken,
};

/// How long the pointer is left at the click point before it is checked
/// and pressed, so that the window system has placed it and a hand on the
/// mouse shows.
inline constexpr std::uint32_t kPointerSettleMs = 10;
/// How far (each way) the pointer may lie from the point it was moved to
/// and still count as the program's: absolute moves round.
inline constexpr int kPointerSlackPx = 2;

/// Moves the pointer to screen point (x, y) with one absolute move event.
void MoveMouseAbsolute(InputSynth& input, int x, int y);

/// One click (or double click) of `button` at a random point of the
/// rectangle (l, t, r, b) in `window`'s coordinates; the right and bottom
/// edges are never hit. With `restoreCursor` the pointer goes back where it
/// was after `waitBeforeRestore` ms, unless the user has taken it since.
/// Waits inside a click are plain sleeps. Between the move and the press the
/// pointer is checked: the user's hand wins, and the press is not made.
ClickOutcome ClickInRect(Platform& platform, WindowId window, int l, int t, int r, int b, int button, bool restoreCursor,
                 bool doubleClick, std::uint32_t waitBeforeRestore, std::uint32_t waitAfterMove,
                 const ClickRandom& random);

/// ClickInRect without the double click.
ClickOutcome Click(Platform& platform, WindowId window, int l, int t, int r, int b, int button, bool restoreCursor,
           std::uint32_t waitBeforeRestore, std::uint32_t waitAfterMove, const ClickRandom& random);

/// Dispatches what is waiting for the program's windows (nothing without a pump).
void PumpMessages(TimerHost* pump);

/// Waits `ms` milliseconds, dispatching the program's messages every millisecond.
void WaitPumping(Clock& clock, TimerHost* pump, std::uint32_t ms);

}  // namespace trufflo
