#include "platform/sim/virtual_clock.h"

#include <vector>

namespace trufflo::sim {

VirtualClock::VirtualClock(std::uint32_t startTick, DateTime startTime) : tick_(startTick), startTime_(startTime) {}

DateTime VirtualClock::Now() { return startTime_ + static_cast<double>(elapsed_) / 86400000.0; }

void VirtualClock::Advance(std::uint64_t ms) {
  if (ms == 0) return;
  elapsed_ += ms;
  tick_ = static_cast<std::uint32_t>(tick_ + ms);  // wraps like the real tick count
  if (hook_) hook_(elapsed_);
  if (listeners_.empty()) return;
  // A listener may add or remove listeners, or sleep (advancing again):
  // walk a snapshot of the ids and call only those still present.
  const std::uint64_t now = elapsed_;
  std::vector<int> ids;
  ids.reserve(listeners_.size());
  for (const auto& entry : listeners_) ids.push_back(entry.first);
  for (int id : ids) {
    auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    auto listener = it->second;  // a copy: the listener may remove itself
    listener(now);
  }
}

int VirtualClock::AddAdvanceListener(std::function<void(std::uint64_t)> listener) {
  const int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void VirtualClock::RemoveAdvanceListener(int id) { listeners_.erase(id); }

}  // namespace trufflo::sim
