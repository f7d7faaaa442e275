// Stop-key names as the settings file gives them.
#include <gtest/gtest.h>

#include "platform/hotkey.h"

namespace trufflo {
namespace {

TEST(HotkeyName, ReadsKeysWithModifiersInAnyOrderAndCase) {
  const std::pair<const char*, Hotkey> cases[] = {
      {"Pause", {HotkeyKey::Pause, 0}},
      {"pause", {HotkeyKey::Pause, 0}},
      {"ScrollLock", {HotkeyKey::ScrollLock, 0}},
      {"F1", {HotkeyKey::F1, 0}},
      {"f12", {HotkeyKey::F12, 0}},
      {"Ctrl+F9", {HotkeyKey::F9, kHotkeyCtrl}},
      {" shift + alt + F5 ", {HotkeyKey::F5, kHotkeyShift | kHotkeyAlt}},
      {"Alt+Shift+Ctrl+Pause", {HotkeyKey::Pause, kHotkeyCtrl | kHotkeyAlt | kHotkeyShift}},
  };
  for (const auto& [text, key] : cases) {
    const std::optional<Hotkey> parsed = ParseHotkey(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, key) << text;
    EXPECT_EQ(ParseHotkey(HotkeyName(key)), key) << "the name reads back: " << HotkeyName(key);
  }
  EXPECT_EQ(HotkeyName({HotkeyKey::Pause, kHotkeyShift | kHotkeyCtrl}), "Ctrl+Shift+Pause");
}

TEST(HotkeyName, AnythingElseIsNoKey) {
  for (const char* text : {"", " ", "F0", "F13", "F1x", "Break", "Ctrl", "Ctrl+", "+Pause", "Ctrl+Ctrl+F1",
                           "Win+F1", "Pause+Ctrl", "Ctrl++Pause", "Ctrl+F1+F2"})
    EXPECT_FALSE(ParseHotkey(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace trufflo
