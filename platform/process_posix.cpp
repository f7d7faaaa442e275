#include "platform/process.h"

#include <filesystem>
#include <system_error>

namespace trufflo {

std::string ExecutablePath() {
  // Linux names the running image by this link; elsewhere it is missing and
  // the path stays unknown. (Windows builds use process_win32.cpp.)
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.string();
}

}  // namespace trufflo
