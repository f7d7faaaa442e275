#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace trufflo::win32 {

std::uint32_t Win32Clock::TickCount() { return static_cast<std::uint32_t>(GetTickCount()); }

void Win32Clock::Sleep(std::uint32_t ms) { ::Sleep(ms); }

DateTime Win32Clock::Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return MakeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

}  // namespace trufflo::win32
