#pragma once
// The stop key on Windows: RegisterHotKey on a message-only window of its own.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/hotkey.h"

namespace trufflo::win32 {

class Win32Hotkey final : public GlobalHotkey {
 public:
  Win32Hotkey() = default;
  ~Win32Hotkey() override;
  Win32Hotkey(const Win32Hotkey&) = delete;
  Win32Hotkey& operator=(const Win32Hotkey&) = delete;

  /// Registers on the calling thread, which must be the one whose message
  /// loop runs (the user-interface thread).
  bool Register(const Hotkey& hotkey, std::string& why) override;
  void Unregister() override;
  bool TakePress() override;

  /// Called by the window's procedure for each WM_HOTKEY.
  void OnHotkeyMessage() { pressed_ = true; }

 private:
  std::uintptr_t window_ = 0;  // HWND, kept out of this header
  bool registered_ = false;
  bool pressed_ = false;
};

}  // namespace trufflo::win32
