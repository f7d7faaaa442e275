#pragma once
// Window timers and the message pump, as the main window sees them.
#include <cstdint>

namespace trufflo {

/// Receives the ticks of the timers that a TimerHost runs.
class TimerSink {
 public:
  virtual ~TimerSink() = default;
  virtual void OnTimer(int id) = 0;
};

/// Periodic timers identified by fixed numbers, bound to one window (one
/// sink). Like window timers they tick on the user-interface thread, only
/// when messages are dispatched, and a late timer ticks once, not once per
/// missed period.
class TimerHost {
 public:
  virtual ~TimerHost() = default;
  /// Starts timer `id`, or restarts it with the new interval: the first tick
  /// comes `intervalMs` from now, then every `intervalMs`.
  virtual void SetTimer(int id, std::uint32_t intervalMs) = 0;
  /// Stops timer `id`; a timer that does not run is ignored.
  virtual void KillTimer(int id) = 0;
  /// Dispatches everything that is waiting now, timer ticks that are due
  /// included, and returns.
  virtual void PumpMessages() = 0;
};

}  // namespace trufflo
