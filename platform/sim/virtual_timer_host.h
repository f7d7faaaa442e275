#pragma once
// Window timers in virtual time: hours of play run in milliseconds.
#include <cstdint>
#include <map>

#include "platform/sim/virtual_clock.h"
#include "platform/timers.h"

namespace trufflo::sim {

class VirtualTimerHost final : public TimerHost {
 public:
  VirtualTimerHost(VirtualClock& clock, TimerSink& sink) : clock_(clock), sink_(sink) {}

  void SetTimer(int id, std::uint32_t intervalMs) override;
  void KillTimer(int id) override;
  /// Ticks every timer that is due at the current virtual time, earliest
  /// first, without moving the clock. Handlers that pump or sleep nest as
  /// they would in a window system's message loop.
  void PumpMessages() override;

  /// Runs the message loop for `ms` of virtual time: the clock jumps from one
  /// due timer to the next and each ticks in due order (ties: the timer set
  /// first). Time a handler spends sleeping counts against `ms`.
  void RunFor(std::uint64_t ms);
  /// Runs until the clock's elapsed time reaches `elapsedMs`.
  void RunUntil(std::uint64_t elapsedMs);

  bool IsRunning(int id) const { return timers_.count(id) != 0; }
  /// Interval of a running timer, 0 when it does not run.
  std::uint32_t Interval(int id) const;

 private:
  struct Timer {
    std::uint32_t interval;
    std::uint64_t due;       // elapsed virtual ms
    std::uint64_t sequence;  // order of setting, for ties
  };
  /// The running timer due first at or before `limit`; false when none.
  bool NextDue(std::uint64_t limit, int& id) const;
  void Fire(int id);

  VirtualClock& clock_;
  TimerSink& sink_;
  std::map<int, Timer> timers_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace trufflo::sim
