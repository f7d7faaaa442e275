#include "platform/process.h"

#include <windows.h>

namespace trufflo {

std::string ExecutablePath() {
  // The module file name in the 8-bit code page, as the program keeps all
  // its text. Paths beyond MAX_PATH come back cut (and flagged by the
  // length): treated as unknown rather than as a wrong directory.
  char buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::string(buffer, n);
}

}  // namespace trufflo
