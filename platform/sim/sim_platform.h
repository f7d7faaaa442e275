#pragma once
// The simulated desktop as a platform: what tests and demos run the program on.
#include <string>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_hotkey.h"
#include "platform/sim/sim_input.h"
#include "platform/sim/sim_screen_capture.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_window_system.h"

namespace trufflo::sim {

class SimPlatform final : public Platform {
 public:
  /// A simulated screen of width x height pixels.
  explicit SimPlatform(int width = 1600, int height = 1000);

  std::string Name() const override { return "sim"; }
  WindowSystem& GetWindows() override { return windows_; }
  ScreenCapture& GetScreen() override { return screen_; }
  InputSynth& GetInput() override { return input_; }
  /// The desktop's virtual clock.
  VirtualClock& GetClock() override { return desktop_.GetClock(); }
  /// The recording shell.
  SimShell& GetShell() override { return shell_; }
  /// The stop key, which tests press.
  SimHotkey& GetHotkey() override { return hotkey_; }

  /// The desktop itself, for building windows and playing the user.
  SimDesktop& Desktop() { return desktop_; }

 private:
  SimDesktop desktop_;
  SimWindowSystem windows_;
  SimScreenCapture screen_;
  SimInput input_;
  SimShell shell_;
  SimHotkey hotkey_;
};

}  // namespace trufflo::sim
