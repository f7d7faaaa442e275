#pragma once
// The record of the play kept beyond the program's run: one entry per spin
// the statistics count and one per session (a run of the program). The core
// writes through this interface only; where and how it is kept (a database
// beside the settings file) is the frontend's choice, which hands a store in.
#include <cstdint>

#include "platform/clock.h"
#include "ui/settings/settings.h"

namespace trufflo {

/// The settings that shape a session's results.
struct SessionSettings {
  int speed = 0;   ///< PlaySpeed
  int lines = 0;   ///< wanted lines; 0 keeps the game's
  int bet = 0;     ///< wanted bet per line; 0 keeps the game's
  bool halo = false;  ///< useall: a halo is used wherever one is held
  friend bool operator==(const SessionSettings&, const SessionSettings&) = default;
};
SessionSettings SessionSettingsOf(const Settings& settings);

/// One counted spin, as the statistics counted it.
struct SpinEntry {
  /// Local time as milliseconds since 1970-01-01 00:00 (local), so that a
  /// day's results group by the calendar day the user lived them.
  std::int64_t timeMs = 0;
  int spin = 0;          ///< the Spins counter after this spin
  int tokenReading = 0;  ///< the game's token counter read at its end
  int win = 0;           ///< its result as the statistics took it
  int best = 0;          ///< the Best counter after it
  int tokens = 0;        ///< the net Tokens counter after it
  int game = 0;          ///< the game it belongs to, 1 for the first one seen
  friend bool operator==(const SpinEntry&, const SpinEntry&) = default;
};

/// Local milliseconds since 1970-01-01 of a DateTime.
std::int64_t LocalMillis(DateTime t);

class PlayHistory {
 public:
  virtual ~PlayHistory() = default;
  /// A session begins (the program's statistics start from zero). Nothing
  /// need be kept until its first spin.
  virtual void BeginSession(std::int64_t startMs, const SessionSettings& settings) = 0;
  /// One counted spin of the present session, with the settings now in
  /// effect. Kept durably before it returns, or not at all.
  virtual void RecordSpin(const SpinEntry& spin, const SessionSettings& settings) = 0;
};

}  // namespace trufflo
