#pragma once
// The clock: a millisecond tick count, sleeping, and the local date and time.
#include <cstdint>

namespace trufflo {

/// Local date and time as days since 30 December 1899 (midnight), the
/// fraction being the time of day: the form the elapsed-time display and the
/// AutoPlay start time are kept in.
using DateTime = double;

/// Days-since-1899-12-30 value of a calendar date and time of day.
DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);

/// Calendar fields of a DateTime, rounded to the nearest millisecond.
struct CalendarTime {
  int year, month, day, hour, minute, second, millisecond;
};
CalendarTime SplitDateTime(DateTime t);

class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds since an arbitrary start; wraps after 2^32 ms (49.7 days),
  /// so callers compare ticks by unsigned difference.
  virtual std::uint32_t TickCount() = 0;
  /// Blocks the calling thread for `ms` milliseconds without dispatching messages.
  virtual void Sleep(std::uint32_t ms) = 0;
  /// The local date and time now.
  virtual DateTime Now() = 0;
};

}  // namespace trufflo
