#pragma once
// The settings record in readable failure messages (found by argument-dependent lookup).
#include <ostream>

#include "ui/settings/settings.h"

namespace trufflo {

inline void PrintTo(const Settings& s, std::ostream* os) {
  *os << "{PlaySpeed " << s.PlaySpeed << ", AlwaysHint " << s.AlwaysHint << ", MinimizeToTray "
      << s.MinimizeToTray << ", AlwaysOnTop " << s.AlwaysOnTop << ", AlwaysPlayAgain " << s.AlwaysPlayAgain
      << ", PlayTime " << s.PlayTime << ", PlaySoundOnStart2 " << s.PlaySoundOnStart2 << ", SoundFile '"
      << s.SoundFile << "', useall " << s.useall << ", lines " << s.lines << ", betper " << s.betper << "}";
}

}  // namespace trufflo
