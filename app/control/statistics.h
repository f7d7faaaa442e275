#pragma once
// Spins, best result and net tokens of the user's play since start-up, and
// the elapsed AutoPlay time, as the status fields show them.
#include <cstdint>
#include <functional>
#include <string>

#include "app/control/ports.h"
#include "platform/clock.h"
#include "recog/model.h"

namespace trufflo {

/// A span of days formatted as a time of day "%H:%M:%S", to the nearest
/// second; hours wrap after 24. A negative span (the local clock was set
/// back) shows as 00:00:00.
std::string FormatElapsed(DateTime span);

/// A spin the statistics have just counted, with the counters after it.
struct CountedSpin {
  int spin = 0;
  int tokenReading = 0;
  int win = 0;
  int best = 0;
  int tokens = 0;
  /// Games seen since start-up, 1 for the first: a counted end of spin that
  /// shows the play-again button ends one.
  int game = 0;
};

class Statistics {
 public:
  /// Reads the game through `screen` and writes the counters into the
  /// status fields of `window`.
  Statistics(GameScreenPort& screen, MainWindowPort& window);
  virtual ~Statistics() = default;
  Statistics(const Statistics&) = delete;
  Statistics& operator=(const Statistics&) = delete;

  /// Follows one board reading: counts each end of spin once, and rearms
  /// when a reading without the spin and play-again buttons is taken while
  /// the game is in front. False when the figures of an end of spin read
  /// differently from a second capture: the spin is counted at a later
  /// reading, and nothing may be pressed on this one.
  bool UpdateStatistics(const BoardString& board);
  /// Told of every spin counted (the play history); may be empty.
  void SetSpinListener(std::function<void(const CountedSpin&)> listener) { spinListener_ = std::move(listener); }
  /// Writes "Spins: %d", "Best: %d" and "Tokens: %d" from the counters.
  void ShowCounters();
  /// Writes the elapsed-time field for a span of days.
  void ShowElapsed(DateTime span);

  int Spins() const { return spins_; }
  int Best() const { return best_; }
  int Tokens() const { return tokens_; }
  int LastTokenReading() const { return lastTokenReading_; }
  bool SpinArmed() const { return spinArmed_; }
  bool AwardArmed() const { return awardArmed_; }

 private:
  void AddTokens(std::int64_t delta);

  GameScreenPort& screen_;
  MainWindowPort& window_;
  int spins_ = 0;
  int best_ = 0;
  int tokens_ = 0;
  /// Token counter at the last counted end of spin; 0: no baseline yet.
  int lastTokenReading_ = 0;
  bool spinArmed_ = true;
  bool awardArmed_ = true;
  int game_ = 1;
  std::function<void(const CountedSpin&)> spinListener_;
};

}  // namespace trufflo
