#pragma once
// The stop key on X11: a passive grab of the key on the root window, so the
// server sends its presses to us whatever window has the focus.
#include <memory>
#include <optional>
#include <string>

#include "platform/hotkey.h"
#include "platform/x11/x11_connection.h"

namespace trufflo::x11 {

class X11Hotkey final : public GlobalHotkey {
 public:
  /// Works on a connection of its own to `displayName` (see the .cpp for
  /// why); without one, Register says the display could not be reached.
  explicit X11Hotkey(std::string displayName);
  ~X11Hotkey() override;
  X11Hotkey(const X11Hotkey&) = delete;
  X11Hotkey& operator=(const X11Hotkey&) = delete;

  bool Register(const Hotkey& hotkey, std::string& why) override;
  void Unregister() override;
  bool TakePress() override;

 private:
  /// Grabs `hotkey` in every lock combination; false (nothing held) when the
  /// server refused any of them.
  bool Grab(const Hotkey& hotkey, std::string& why);
  void Ungrab();

  std::string displayName_;
  std::unique_ptr<X11Connection> connection_;
  std::optional<Hotkey> held_;
  int keycode_ = 0;
  unsigned modifiers_ = 0;
};

}  // namespace trufflo::x11
