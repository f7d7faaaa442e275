#pragma once
// The system's millisecond tick count, sleep and local time.
#include "platform/clock.h"

namespace trufflo::win32 {

class Win32Clock final : public Clock {
 public:
  /// GetTickCount: wraps after 49.7 days, as the interface allows.
  std::uint32_t TickCount() override;
  /// Sleep.
  void Sleep(std::uint32_t ms) override;
  /// GetLocalTime.
  DateTime Now() override;
};

}  // namespace trufflo::win32
