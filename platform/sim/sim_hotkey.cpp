#include "platform/sim/sim_hotkey.h"

#include <algorithm>

namespace trufflo::sim {

bool SimHotkey::Register(const Hotkey& hotkey, std::string& why) {
  held_.reset();
  pressed_ = false;
  if (std::find(taken_.begin(), taken_.end(), hotkey) != taken_.end()) {
    why = "the key " + HotkeyName(hotkey) + " is taken by another program";
    return false;
  }
  held_ = hotkey;
  return true;
}

bool SimHotkey::TakePress() {
  const bool pressed = pressed_;
  pressed_ = false;
  return pressed;
}

void SimHotkey::Press(const Hotkey& hotkey) {
  if (held_ && *held_ == hotkey) pressed_ = true;
}

}  // namespace trufflo::sim
