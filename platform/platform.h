#pragma once
// The platform layer: everything the program needs of the operating system,
// as one object that a backend provides (the simulated desktop, X11, Win32,
// or the null backend).
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/hotkey.h"
#include "platform/input.h"
#include "platform/screen_capture.h"
#include "platform/shell.h"
#include "platform/window_system.h"

namespace trufflo {

class Platform {
 public:
  virtual ~Platform() = default;
  /// The backend's name ("sim", "x11", "win32", "null").
  virtual std::string Name() const = 0;
  virtual WindowSystem& GetWindows() = 0;
  virtual ScreenCapture& GetScreen() = 0;
  virtual InputSynth& GetInput() = 0;
  virtual Clock& GetClock() = 0;
  virtual Shell& GetShell() = 0;
  /// The desktop-wide stop key.
  virtual GlobalHotkey& GetHotkey() = 0;
};

}  // namespace trufflo
