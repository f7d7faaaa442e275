#pragma once
// The Windows desktop as a platform: the Win32 window manager, screen
// capture from the screen's device context, SendInput, the system clock and
// the shell. The program's own builds for Windows run on it.
#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_hotkey.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_screen_capture.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_window_system.h"

namespace trufflo::win32 {

class Win32Platform final : public Platform {
 public:
  /// Declares the process aware of the screen's resolution: otherwise, on a
  /// scaled display, window rectangles, captures and pointer positions would
  /// be in scaled units that do not match each other's pixels.
  Win32Platform();

  std::string Name() const override { return "win32"; }
  WindowSystem& GetWindows() override { return windows_; }
  ScreenCapture& GetScreen() override { return screen_; }
  InputSynth& GetInput() override { return input_; }
  Clock& GetClock() override { return clock_; }
  Shell& GetShell() override { return shell_; }
  Win32Hotkey& GetHotkey() override { return hotkey_; }

 private:
  Win32WindowSystem windows_;
  Win32ScreenCapture screen_;
  Win32Input input_;
  Win32Clock clock_;
  Win32Shell shell_;
  Win32Hotkey hotkey_;
};

}  // namespace trufflo::win32
