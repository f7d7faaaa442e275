#pragma once
// Synthetic input: pointer moves, button and key events fed into the same
// queue the user's own devices use, and the state of the user's mouse.
#include <algorithm>
#include <cstdint>

#include "platform/geometry.h"

namespace trufflo {

enum class MouseButton { Left, Right, Middle };

/// Virtual-key codes of the keys the program presses.
enum class KeyCode : int { Control = 0x11, Digit0 = 0x30, Plus = 0xBB, Minus = 0xBD };

struct ScreenSize {
  int width = 0;
  int height = 0;
};

/// The screen size reported where no screen can be asked (no display, a
/// lost connection), so that callers scaling pointer positions never divide
/// by zero.
inline constexpr ScreenSize kNominalScreenSize{1024, 768};

/// The pixel that a normalised absolute coordinate (0..65535, clamped) names
/// across `screenPixels`: round(n x (screenPixels - 1) / 65535). Rounding
/// makes pixel -> normalised (truncated, as the mouse input driver sends it)
/// -> pixel exact on every screen size; backends that address pixels use it.
constexpr int NormalisedToPixel(int normalised, int screenPixels) {
  const std::int64_t n = std::clamp(normalised, 0, 65535);
  const std::int64_t span = std::max(screenPixels, 1) - 1;
  return static_cast<int>((2 * n * span + 65535) / (2 * 65535));
}

class InputSynth {
 public:
  virtual ~InputSynth() = default;
  /// Moves the pointer to an absolute position given as 0..65535 across the
  /// primary screen in each direction (0 the left or top pixel, 65535 the
  /// right or bottom one). Backends that address pixels map back with
  /// rounding, so that pixel -> normalised -> pixel is exact.
  virtual void MoveAbsolute(int normalisedX, int normalisedY) = 0;
  /// One button event at the pointer's position.
  virtual void SendButton(MouseButton button, bool down) = 0;
  /// One key event to the foreground window.
  virtual void SendKey(KeyCode key, bool down) = 0;
  /// The pointer's position on the screen.
  virtual Point CursorPos() = 0;
  /// Puts the pointer at a screen point directly, without an input event.
  virtual void SetCursorPos(Point p) = 0;
  /// Whether the physical button is held down now (Left is the physical
  /// left button, whatever the user's swap setting).
  virtual bool IsPhysicalButtonDown(MouseButton button) = 0;
  /// Whether the user swapped the primary and secondary buttons.
  virtual bool ButtonsSwapped() = 0;
  /// The primary screen's size in pixels.
  virtual ScreenSize PrimaryScreenSize() = 0;
};

}  // namespace trufflo
