#pragma once
// Real time from the standard library: the tick count from the monotonic
// clock, the date and time from the system clock in the local time zone.
#include "platform/clock.h"

namespace trufflo {

class SteadyClock final : public Clock {
 public:
  std::uint32_t TickCount() override;
  void Sleep(std::uint32_t ms) override;
  DateTime Now() override;
};

}  // namespace trufflo
