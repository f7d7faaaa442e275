#pragma once
// Synthetic input on X11 through the XTEST extension: events enter the
// server as a device's would, so they reach the window under the pointer
// (buttons) or the focused window (keys) like the user's own.
//
// Screens: the X "screen" is the root window, which spans every monitor;
// the primary screen of the interface is that root. Every point of every
// monitor is then reachable, in the coordinates the window system reports.
//
// Buttons: XTEST presses physical buttons, which the server maps to logical
// ones through the pointer mapping (XSetPointerMapping). A user who swapped
// the mapping gets logical button 1 from physical button 3, as the core
// expects of swapped buttons. (A swap made inside the input driver, such as
// libinput's left-handed option, shows in no mapping and is not seen.)
//
// Threads: see X11Connection.
#include "platform/input.h"
#include "platform/x11/x11_connection.h"

namespace trufflo::x11 {

class X11Input final : public InputSynth {
 public:
  explicit X11Input(X11Connection& connection) : c_(connection) {}

  /// Maps back to root pixels with NormalisedToPixel and moves there.
  void MoveAbsolute(int normalisedX, int normalisedY) override;
  /// A physical button press or release at the pointer.
  void SendButton(MouseButton button, bool down) override;
  /// A key press or release; keys the keyboard map lacks send nothing.
  void SendKey(KeyCode key, bool down) override;
  Point CursorPos() override;
  /// Warps the pointer (no device event).
  void SetCursorPos(Point p) override;
  /// Whether the physical button is down: the server reports logical
  /// buttons, so the pointer mapping tells which logical button to look at.
  bool IsPhysicalButtonDown(MouseButton button) override;
  /// Whether physical button 1 gives logical button 3 (a left-handed mapping).
  bool ButtonsSwapped() override;
  /// The root window's size.
  ScreenSize PrimaryScreenSize() override;

 private:
  X11Connection& c_;
};

}  // namespace trufflo::x11
