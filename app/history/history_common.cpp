// What the history's users share whether or not the build has SQLite.
#include <cstdio>

#include "app/history/history_store.h"

namespace trufflo {

std::string HistoryPathBeside(const std::string& iniPath, const char* name) {
  const std::size_t slash = iniPath.find_last_of("/\\");
  if (slash == std::string::npos) return name;
  return iniPath.substr(0, slash + 1) + name;
}

std::string FormatLocalMillis(std::int64_t ms) {
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  std::int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  const std::int64_t inDay = ms - days * 86400000;
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char text[80];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(inDay / 3600000),
                static_cast<long long>(inDay / 60000 % 60), static_cast<long long>(inDay / 1000 % 60));
  return text;
}

}  // namespace trufflo
