#pragma once
// Synthetic input on the simulated desktop: events reach the windows under
// the pointer (mouse) or the foreground window (keys).
#include "platform/input.h"
#include "platform/sim/sim_desktop.h"

namespace trufflo::sim {

class SimInput final : public InputSynth {
 public:
  explicit SimInput(SimDesktop& desktop) : desktop_(desktop) {}

  void MoveAbsolute(int normalisedX, int normalisedY) override { desktop_.MoveAbsolute(normalisedX, normalisedY); }
  void SendButton(MouseButton button, bool down) override { desktop_.SendButton(button, down); }
  void SendKey(KeyCode key, bool down) override { desktop_.SendKey(key, down); }
  Point CursorPos() override { return desktop_.CursorPos(); }
  void SetCursorPos(Point p) override { desktop_.SetCursorPos(p); }
  bool IsPhysicalButtonDown(MouseButton button) override { return desktop_.IsPhysicalButtonDown(button); }
  bool ButtonsSwapped() override { return desktop_.ButtonsSwapped(); }
  ScreenSize PrimaryScreenSize() override { return ScreenSize{desktop_.Width(), desktop_.Height()}; }

 private:
  SimDesktop& desktop_;
};

}  // namespace trufflo::sim
