#pragma once
// Virtual time for tests: nothing waits for real, sleeping moves the clock.
#include <cstdint>
#include <functional>
#include <map>

#include "platform/clock.h"

namespace trufflo::sim {

class VirtualClock final : public Clock {
 public:
  /// Starts at tick `startTick` and at local time `startTime`.
  explicit VirtualClock(std::uint32_t startTick = 0, DateTime startTime = MakeDateTime(2026, 1, 5, 9, 0, 0));

  std::uint32_t TickCount() override { return tick_; }
  /// Moves the clock on by `ms`; time-driven parts (the simulated desktop)
  /// see every millisecond pass through the advance hook.
  void Sleep(std::uint32_t ms) override { Advance(ms); }
  DateTime Now() override;

  /// Moves virtual time on by `ms` milliseconds.
  void Advance(std::uint64_t ms);
  /// Milliseconds of virtual time since construction (does not wrap).
  std::uint64_t Elapsed() const { return elapsed_; }

  /// Called after every advance with the new elapsed time; one hook at a time.
  void SetAdvanceHook(std::function<void(std::uint64_t elapsedMs)> hook) { hook_ = std::move(hook); }
  /// Adds one more party called after every advance (after the hook), for
  /// several time-driven parts at once; returns an id for RemoveAdvanceListener.
  int AddAdvanceListener(std::function<void(std::uint64_t elapsedMs)> listener);
  /// Removes a listener; an unknown id is ignored. Safe from inside a listener.
  void RemoveAdvanceListener(int id);

 private:
  std::uint32_t tick_;
  std::uint64_t elapsed_ = 0;
  DateTime startTime_;
  std::function<void(std::uint64_t)> hook_;
  std::map<int, std::function<void(std::uint64_t)>> listeners_;
  int nextListener_ = 1;
};

}  // namespace trufflo::sim
