#include "platform/process.h"

#include <unistd.h>

#include <cstdlib>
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

PlaceFacts GetPlaceFacts() {
  namespace fs = std::filesystem;
  PlaceFacts facts;
  const std::string exe = ExecutablePath();
  const std::size_t slash = exe.rfind('/');
  if (slash != std::string::npos) facts.exeDirectory = exe.substr(0, slash);
  facts.dataDirectory = facts.exeDirectory;
  // An installed program: <prefix>/bin/trufflo beside <prefix>/share/trufflo,
  // the layout the package (and `cmake --install`) makes.
  bool installed = false;
  const fs::path dir(facts.exeDirectory);
  if (dir.filename() == "bin") {
    const fs::path data = dir.parent_path() / "share" / "trufflo";
    std::error_code ec;
    if (fs::is_directory(data, ec)) {
      installed = true;
      facts.dataDirectory = data.string();
    }
  }
  facts.exeDirectoryWritable =
      !installed && !facts.exeDirectory.empty() && access(facts.exeDirectory.c_str(), W_OK) == 0;
  // The XDG base directory rule: a relative $XDG_CONFIG_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    facts.userConfigBase = xdg;
  } else if (home != nullptr && home[0] == '/') {
    facts.userConfigBase = std::string(home) + "/.config";
  }
  return facts;
}

}  // namespace trufflo
