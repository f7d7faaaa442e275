#include "app/control/play_history.h"

#include <cmath>

namespace trufflo {

SessionSettings SessionSettingsOf(const Settings& s) { return SessionSettings{s.PlaySpeed, s.lines, s.betper, s.useall}; }

std::int64_t LocalMillis(DateTime t) {
  // 25569: days from 1899-12-30 to 1970-01-01.
  constexpr double kEpochDays = 25569.0;
  return static_cast<std::int64_t>(std::llround((t - kEpochDays) * 86400000.0));
}

}  // namespace trufflo
