#pragma once
// The null platform: a desktop without windows. Captures come back black,
// input goes nowhere, the shell fails; only the clock is real. The program
// runs on it (finding no game) where no other backend is available.
#include <string>

#include "platform/steady_clock.h"
#include "platform/platform.h"

namespace trufflo {

class NullWindowSystem final : public WindowSystem {
 public:
  std::vector<WindowId> TopLevelWindows() override { return {}; }
  bool IsWindow(WindowId) override { return false; }
  std::string ClassName(WindowId) override { return {}; }
  std::string Title(WindowId) override { return {}; }
  bool IsVisible(WindowId) override { return false; }
  bool IsMinimised(WindowId) override { return false; }
  bool OuterRect(WindowId, Rect&) override { return false; }
  bool ClientRect(WindowId, Rect&) override { return false; }
  std::vector<WindowId> Descendants(WindowId) override { return {}; }
  WindowId WindowAtPoint(Point) override { return kNoWindow; }
  WindowId Parent(WindowId) override { return kNoWindow; }
  WindowId DesktopWindow() override { return kNoWindow; }
  WindowId ForegroundWindow() override { return kNoWindow; }
  bool SetForegroundWindow(WindowId) override { return false; }
  bool ResizeWindow(WindowId, int, int) override { return false; }
  bool MoveWindow(WindowId, Point) override { return false; }
  bool SetTopmost(WindowId, bool) override { return false; }
  /// No windows, so no names to know.
  const WindowClassLists& ClassLists() override {
    static const WindowClassLists none;
    return none;
  }
};

class NullScreenCapture final : public ScreenCapture {
 public:
  /// A black picture of the rectangle's size; null for an empty rectangle.
  BitmapPtr CaptureScreen(const Rect& r) override;
};

class NullInput final : public InputSynth {
 public:
  static constexpr ScreenSize kScreen = kNominalScreenSize;

  void MoveAbsolute(int, int) override {}
  void SendButton(MouseButton, bool) override {}
  void SendKey(KeyCode, bool) override {}
  Point CursorPos() override { return Point{}; }
  void SetCursorPos(Point) override {}
  bool IsPhysicalButtonDown(MouseButton) override { return false; }
  bool ButtonsSwapped() override { return false; }
  ScreenSize PrimaryScreenSize() override { return kScreen; }
};

class NullShell final : public Shell {
 public:
  bool OpenUrl(const std::string&) override { return false; }
  bool PlaySoundFile(const std::string&) override { return false; }
};

/// No desktop, so no key to grab: every Register says so.
class NullHotkey final : public GlobalHotkey {
 public:
  bool Register(const Hotkey& hotkey, std::string& why) override {
    why = "the null platform has no keyboard: the stop key " + HotkeyName(hotkey) + " is not registered";
    return false;
  }
  void Unregister() override {}
  bool TakePress() override { return false; }
};

class NullPlatform final : public Platform {
 public:
  std::string Name() const override { return "null"; }
  WindowSystem& GetWindows() override { return windows_; }
  ScreenCapture& GetScreen() override { return screen_; }
  InputSynth& GetInput() override { return input_; }
  Clock& GetClock() override { return clock_; }
  Shell& GetShell() override { return shell_; }
  GlobalHotkey& GetHotkey() override { return hotkey_; }

 private:
  NullWindowSystem windows_;
  NullScreenCapture screen_;
  NullInput input_;
  SteadyClock clock_;
  NullShell shell_;
  NullHotkey hotkey_;
};

}  // namespace trufflo
