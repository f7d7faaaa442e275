#include "platform/sim/sim_shell.h"

#include <filesystem>
#include <system_error>

namespace trufflo::sim {

bool SimShell::OpenUrl(const std::string& url) {
  urls_.push_back(url);
  return urlWorks_;
}

bool SimShell::PlaySoundFile(const std::string& path) {
  std::error_code ec;
  const bool played = !path.empty() && std::filesystem::is_regular_file(path, ec);
  sounds_.push_back(SoundCall{path, played});
  return played;
}

void SimShell::Clear() {
  urls_.clear();
  sounds_.clear();
}

}  // namespace trufflo::sim
