#pragma once
// The X11 desktop as a platform: the program's windows beside a browser on
// any X server (a workstation's, Xvfb), with or without a window manager.
// Every part works through one connection; see X11Connection for errors and
// threads.
#include <memory>
#include <string>

#include "platform/steady_clock.h"
#include "platform/platform.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_hotkey.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen_capture.h"
#include "platform/x11/x11_shell.h"
#include "platform/x11/x11_window_system.h"

namespace trufflo::x11 {

class X11Platform final : public Platform {
 public:
  /// The desktop of `displayName` (":1"), or of $DISPLAY when it is empty;
  /// null when no X server answers.
  static std::unique_ptr<X11Platform> Open(const std::string& displayName = {});

  std::string Name() const override { return "x11"; }
  X11WindowSystem& GetWindows() override { return windows_; }
  X11ScreenCapture& GetScreen() override { return screen_; }
  X11Input& GetInput() override { return input_; }
  Clock& GetClock() override { return clock_; }
  Shell& GetShell() override { return shell_; }
  X11Hotkey& GetHotkey() override { return hotkey_; }

  /// False once the connection to the server broke.
  bool Connected() const { return connection_->Alive(); }

 private:
  X11Platform(std::unique_ptr<X11Connection> connection, const std::string& displayName);

  std::unique_ptr<X11Connection> connection_;  // first in, last out: the parts use it
  X11WindowSystem windows_;
  X11ScreenCapture screen_;
  X11Input input_;
  SteadyClock clock_;
  X11Shell shell_;
  X11Hotkey hotkey_;
};

}  // namespace trufflo::x11
