#include "platform/sim/virtual_clock.h"

namespace trufflo::sim {

VirtualClock::VirtualClock(std::uint32_t startTick, DateTime startTime) : tick_(startTick), startTime_(startTime) {}

DateTime VirtualClock::Now() { return startTime_ + static_cast<double>(elapsed_) / 86400000.0; }

void VirtualClock::Advance(std::uint64_t ms) {
  if (ms == 0) return;
  elapsed_ += ms;
  tick_ = static_cast<std::uint32_t>(tick_ + ms);  // wraps like the real tick count
  if (hook_) hook_(elapsed_);
}

}  // namespace trufflo::sim
