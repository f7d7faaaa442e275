#include "platform/steady_clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace trufflo {

std::uint32_t SteadyClock::TickCount() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(ms);  // wraps like a 32-bit tick count
}

void SteadyClock::Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

DateTime SteadyClock::Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto sinceSecond = now - system_clock::from_time_t(seconds);
  int ms = static_cast<int>(duration_cast<milliseconds>(sinceSecond).count());
  if (ms < 0 || ms > 999) ms = 0;  // to_time_t may round instead of truncating
  // std::localtime hands out one shared record: read it under a lock.
  static std::mutex lock;
  std::tm local{};
  {
    std::lock_guard<std::mutex> guard(lock);
    const std::tm* t = std::localtime(&seconds);
    if (t == nullptr) return 0.0;
    local = *t;
  }
  return MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec, ms);
}

}  // namespace trufflo
