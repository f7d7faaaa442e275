#include "platform/clock.h"

#include <chrono>
#include <cmath>

namespace trufflo {

namespace {
// 1899-12-30 is 25569 days before 1970-01-01.
constexpr int kEpochOffsetDays = 25569;
}  // namespace

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  using namespace std::chrono;
  const sys_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                   std::chrono::day{static_cast<unsigned>(day)}};
  const double days = static_cast<double>(d.time_since_epoch().count() + kEpochOffsetDays);
  const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
  return days + ms / 86400000.0;
}

CalendarTime SplitDateTime(DateTime t) {
  using namespace std::chrono;
  auto totalMs = static_cast<long long>(std::llround(t * 86400000.0));
  long long dayCount = totalMs / 86400000;
  long long msOfDay = totalMs % 86400000;
  if (msOfDay < 0) {
    msOfDay += 86400000;
    --dayCount;
  }
  const year_month_day ymd{sys_days{days{dayCount - kEpochOffsetDays}}};
  CalendarTime c{};
  c.year = static_cast<int>(ymd.year());
  c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  c.hour = static_cast<int>(msOfDay / 3600000);
  c.minute = static_cast<int>(msOfDay / 60000 % 60);
  c.second = static_cast<int>(msOfDay / 1000 % 60);
  c.millisecond = static_cast<int>(msOfDay % 1000);
  return c;
}

}  // namespace trufflo
