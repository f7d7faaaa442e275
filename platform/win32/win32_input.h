#pragma once
// Synthetic input through SendInput, and the state of the user's mouse.
#include "platform/input.h"

namespace trufflo::win32 {

/// The absolute SendInput coordinate (0..65535) that the system maps onto
/// pixel `pixel` of a screen `screenPixels` wide: the middle of the pixel's
/// share of the range. The usual x * 65535 / (width - 1) lands one pixel
/// short on some points under Wine, which maps dx to dx * width / 65536
/// rounded down; the middle of the share is exact there and under any
/// rounding the system may use.
int SystemAbsoluteCoordinate(int pixel, int screenPixels);

class Win32Input final : public InputSynth {
 public:
  /// The normalised position is turned back into the pixel it names
  /// (rounding, so pixel -> normalised -> pixel is exact) and sent as one
  /// absolute move to that pixel's SystemAbsoluteCoordinate.
  void MoveAbsolute(int normalisedX, int normalisedY) override;
  /// One button event; Left is the physical left button (a swapped system
  /// turns it into a secondary click, as it does the user's own). Within a
  /// second of our own absolute move the event carries that position again:
  /// under Wine the X server's motion events for earlier pointer warps can
  /// reach a window after our move and put the pointer back where it was,
  /// and the press would land there.
  void SendButton(MouseButton button, bool down) override;
  /// One key event with its virtual-key code and scan code (some programs
  /// read only the scan code).
  void SendKey(KeyCode key, bool down) override;
  /// GetCursorPos.
  Point CursorPos() override;
  /// SetCursorPos: no input event.
  void SetCursorPos(Point p) override;
  /// GetAsyncKeyState, which reads the physical buttons (VK_LBUTTON is the
  /// left one whatever the swap setting).
  bool IsPhysicalButtonDown(MouseButton button) override;
  /// GetSystemMetrics(SM_SWAPBUTTON).
  bool ButtonsSwapped() override;
  /// SM_CXSCREEN x SM_CYSCREEN.
  ScreenSize PrimaryScreenSize() override;

 private:
  /// The coordinates of our last absolute move and its tick count.
  bool moved_ = false;
  int movedX_ = 0;
  int movedY_ = 0;
  unsigned long movedTick_ = 0;
};

}  // namespace trufflo::win32
