#pragma once
// Starts a stand-in browser process for a test and ends it afterwards.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/win32/standin_protocol.h"

namespace trufflo::standin {

class StandIn {
 public:
  /// Starts standin_browser.exe (beside this test program) with `args` and
  /// waits until its frame window is shown; Frame() is null if it never is.
  explicit StandIn(const std::string& args);
  /// Closes the window (the stand-in writes its log) and waits for the process.
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  HWND Frame() const { return frame_; }
  /// The frame's descendants in enumeration order.
  std::vector<HWND> Descendants() const;
  /// The deepest descendant: the page area.
  HWND PageArea() const;
  /// The page area's client rectangle on the screen (right = left + width).
  RECT PageAreaOnScreen() const;
  /// Asks for the log and reads it; false if it did not come within 5 s.
  bool ReadLog(Log& out);
  /// Waits until the stand-in has handled everything sent to it so far.
  void Sync() const;

  /// The directory of this test program, with a trailing backslash.
  static std::string OwnDirectory();

 private:
  PROCESS_INFORMATION process_{};
  HWND frame_ = nullptr;
  std::string logPath_;
};

/// The screen's resolution as the prefix tells it to programs started from
/// now on; the old setting comes back at the end. Wine 8 reads it when a
/// process starts, from HKCU\Control Panel\Desktop, else from
/// HKEY_CURRENT_CONFIG\Software\Fonts (measured: the user's value wins
/// where both are set); no restart of the wineserver is needed. A process
/// keeps the dpi it started with.
class ScreenDpi {
 public:
  explicit ScreenDpi(DWORD dpi);
  ~ScreenDpi();
  ScreenDpi(const ScreenDpi&) = delete;
  ScreenDpi& operator=(const ScreenDpi&) = delete;

 private:
  HKEY key_ = nullptr;
  DWORD old_ = 0;
  bool had_ = false;
};

/// Lets posted and sent input reach the other processes' windows.
void Settle(int ms = 150);

}  // namespace trufflo::standin
