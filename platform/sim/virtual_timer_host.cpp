#include "platform/sim/virtual_timer_host.h"

namespace trufflo::sim {

void VirtualTimerHost::SetTimer(int id, std::uint32_t intervalMs) {
  // A window timer of interval 0 behaves as one of the shortest interval.
  const std::uint32_t interval = intervalMs == 0 ? 1 : intervalMs;
  timers_[id] = Timer{interval, clock_.Elapsed() + interval, nextSequence_++};
}

void VirtualTimerHost::KillTimer(int id) { timers_.erase(id); }

std::uint32_t VirtualTimerHost::Interval(int id) const {
  auto it = timers_.find(id);
  return it == timers_.end() ? 0 : it->second.interval;
}

bool VirtualTimerHost::NextDue(std::uint64_t limit, int& id) const {
  bool found = false;
  std::uint64_t bestDue = 0, bestSeq = 0;
  for (const auto& [timerId, t] : timers_) {
    if (t.due > limit) continue;
    if (!found || t.due < bestDue || (t.due == bestDue && t.sequence < bestSeq)) {
      found = true;
      bestDue = t.due;
      bestSeq = t.sequence;
      id = timerId;
    }
  }
  return found;
}

void VirtualTimerHost::Fire(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // The next period counts from now: a late timer ticks once, not once per
  // missed period, as window timers do.
  it->second.due = clock_.Elapsed() + it->second.interval;
  it->second.sequence = nextSequence_++;
  sink_.OnTimer(id);
}

void VirtualTimerHost::PumpMessages() {
  int id = 0;
  while (NextDue(clock_.Elapsed(), id)) Fire(id);
}

void VirtualTimerHost::RunFor(std::uint64_t ms) { RunUntil(clock_.Elapsed() + ms); }

void VirtualTimerHost::RunUntil(std::uint64_t elapsedMs) {
  int id = 0;
  while (NextDue(elapsedMs, id)) {
    const std::uint64_t due = timers_.at(id).due;
    if (due > clock_.Elapsed()) clock_.Advance(due - clock_.Elapsed());
    Fire(id);
  }
  if (elapsedMs > clock_.Elapsed()) clock_.Advance(elapsedMs - clock_.Elapsed());
}

}  // namespace trufflo::sim
