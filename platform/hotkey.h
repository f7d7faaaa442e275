#pragma once
// A global hotkey: one key the user can press whatever window has the focus,
// the program's own window hidden or covered (the stop key). The backend
// grabs it from the whole desktop; the core polls for presses from its
// timers.
#include <optional>
#include <string>
#include <string_view>

namespace trufflo {

/// The keys a hotkey can be: keys that no game or browser needs.
enum class HotkeyKey { Pause, ScrollLock, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

/// Modifier bits of a hotkey.
inline constexpr unsigned kHotkeyCtrl = 1;
inline constexpr unsigned kHotkeyAlt = 2;
inline constexpr unsigned kHotkeyShift = 4;

struct Hotkey {
  HotkeyKey key = HotkeyKey::Pause;
  unsigned modifiers = 0;  ///< kHotkeyCtrl | kHotkeyAlt | kHotkeyShift
  friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

/// The stop key when the settings name none (or one that is no key).
inline constexpr Hotkey kDefaultStopKey{HotkeyKey::Pause, 0};

/// Reads "Pause", "ScrollLock", "F1".."F12", each after any of "Ctrl+",
/// "Alt+", "Shift+" (in any order, each once), letters in any case, spaces
/// around the parts ignored. Nothing for anything else.
std::optional<Hotkey> ParseHotkey(std::string_view text);
/// The hotkey's name as ParseHotkey reads it ("Ctrl+Alt+F9").
std::string HotkeyName(const Hotkey& hotkey);

class GlobalHotkey {
 public:
  virtual ~GlobalHotkey() = default;
  /// Grabs `hotkey` from the whole desktop, in place of the one grabbed
  /// before. False when it cannot be had (another program holds it, the
  /// backend has no desktop); `why` then says so in words fit for the user,
  /// and no key is held.
  virtual bool Register(const Hotkey& hotkey, std::string& why) = 0;
  /// Lets the key go; nothing when none is held.
  virtual void Unregister() = 0;
  /// Whether the key was pressed since the last call (several presses count
  /// as one). Never blocks.
  virtual bool TakePress() = 0;
};

}  // namespace trufflo
