#include "platform/hotkey.h"

#include <array>
#include <cctype>
#include <utility>

namespace trufflo {
namespace {

constexpr std::array<std::pair<HotkeyKey, const char*>, 14> kKeyNames{{
    {HotkeyKey::Pause, "Pause"},
    {HotkeyKey::ScrollLock, "ScrollLock"},
    {HotkeyKey::F1, "F1"},
    {HotkeyKey::F2, "F2"},
    {HotkeyKey::F3, "F3"},
    {HotkeyKey::F4, "F4"},
    {HotkeyKey::F5, "F5"},
    {HotkeyKey::F6, "F6"},
    {HotkeyKey::F7, "F7"},
    {HotkeyKey::F8, "F8"},
    {HotkeyKey::F9, "F9"},
    {HotkeyKey::F10, "F10"},
    {HotkeyKey::F11, "F11"},
    {HotkeyKey::F12, "F12"},
}};

constexpr std::array<std::pair<unsigned, const char*>, 3> kModifierNames{{
    {kHotkeyCtrl, "Ctrl"},
    {kHotkeyAlt, "Alt"},
    {kHotkeyShift, "Shift"},
}};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Hotkey> ParseHotkey(std::string_view text) {
  Hotkey hotkey;
  for (;;) {
    const std::size_t plus = text.find('+');
    const std::string_view part = Trimmed(text.substr(0, plus));
    if (plus == std::string_view::npos) {
      for (const auto& [key, name] : kKeyNames)
        if (SameLetters(part, name)) {
          hotkey.key = key;
          return hotkey;
        }
      return std::nullopt;
    }
    unsigned bit = 0;
    for (const auto& [modifier, name] : kModifierNames)
      if (SameLetters(part, name)) bit = modifier;
    if (bit == 0 || (hotkey.modifiers & bit) != 0) return std::nullopt;
    hotkey.modifiers |= bit;
    text.remove_prefix(plus + 1);
  }
}

std::string HotkeyName(const Hotkey& hotkey) {
  std::string name;
  for (const auto& [modifier, modifierName] : kModifierNames)
    if ((hotkey.modifiers & modifier) != 0) name += std::string(modifierName) + "+";
  for (const auto& [key, keyName] : kKeyNames)
    if (key == hotkey.key) name += keyName;
  return name;
}

}  // namespace trufflo
