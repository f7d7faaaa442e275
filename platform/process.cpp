#include "platform/process.h"

#include <filesystem>
#include <system_error>

namespace trufflo {

std::string ExecutablePath() {
#ifdef _WIN32
  // The module file name needs the Win32 API; the Win32 backend supplies it.
  // Until then the executable's place is unknown here.
  return {};
#else
  // Linux names the running image by this link; elsewhere it is missing and
  // the path stays unknown.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.string();
#endif
}

}  // namespace trufflo
