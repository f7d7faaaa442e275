#pragma once
// The global hotkey on the simulated desktop: tests press it (or keep a key
// taken, as another program would) and the program polls for it.
#include <optional>
#include <string>
#include <vector>

#include "platform/hotkey.h"

namespace trufflo::sim {

class SimHotkey final : public GlobalHotkey {
 public:
  bool Register(const Hotkey& hotkey, std::string& why) override;
  void Unregister() override { held_.reset(); }
  bool TakePress() override;

  // ---- The user and other programs ------------------------------------
  /// The user presses `hotkey` (the stop key by default); only the key that
  /// is held is reported, as on a real desktop.
  void Press(const Hotkey& hotkey = kDefaultStopKey);
  /// Another program holds `hotkey`: registering it fails from now on.
  void TakeByOtherProgram(const Hotkey& hotkey) { taken_.push_back(hotkey); }
  /// The key registered now, if any.
  const std::optional<Hotkey>& Held() const { return held_; }

 private:
  std::optional<Hotkey> held_;
  std::vector<Hotkey> taken_;
  bool pressed_ = false;
};

}  // namespace trufflo::sim
