#include "ui/settings/settings_place.h"

#include <filesystem>
#include <system_error>

#include "ui/settings/code_page.h"
#include "ui/settings/config.h"
#include "ui/settings/paths.h"

namespace trufflo {

SettingsPlace ChooseSettingsPlace(const PlaceFacts& facts, bool windowsRules) {
  const auto join = [windowsRules](const std::string& base, std::string_view name) {
    return windowsRules ? MakeFullPathWindows(base, name) : MakeFullPathPosix(base, name);
  };
  const std::string beside = join(facts.exeDirectory, kSettingsFileName);
  SettingsPlace place;
  if (facts.exeDirectoryWritable || facts.userConfigBase.empty()) {
    place.directory = facts.exeDirectory;
    place.iniPath = beside;
    return place;
  }
  place.directory = join(facts.userConfigBase, windowsRules ? "Trufflo" : "trufflo");
  place.iniPath = join(place.directory, kSettingsFileName);
  if (!facts.exeDirectory.empty()) place.defaultsPath = beside;
  return place;
}

bool PrepareSettingsPlace(const SettingsPlace& place, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (place.directory.empty()) return true;
  const fs::path directory = ToPath(place.directory);
  if (!fs::is_directory(directory, ec)) {
    fs::create_directories(directory, ec);
    if (ec) {
      error = "cannot make the settings folder " + place.directory + ": " + ec.message();
      return false;
    }
  }
  if (place.defaultsPath.empty()) return true;
  const fs::path own = ToPath(place.iniPath);
  const fs::path defaults = ToPath(place.defaultsPath);
  if (fs::exists(own, ec) || !fs::is_regular_file(defaults, ec)) return true;
  // Copied once: later changes are the user's own, and the file beside the
  // executable is left as it is.
  fs::copy_file(defaults, own, ec);
  if (ec) {
    error = "cannot start " + place.iniPath + " from " + place.defaultsPath + ": " + ec.message();
    return false;
  }
  return true;
}

SettingsPlace ProgramSettingsPlace(const PlaceFacts& facts, std::string& error) {
#ifdef _WIN32
  constexpr bool kWindowsRules = true;
#else
  constexpr bool kWindowsRules = false;
#endif
  const SettingsPlace place = ChooseSettingsPlace(facts, kWindowsRules);
  error.clear();
  PrepareSettingsPlace(place, error);
  return place;
}

}  // namespace trufflo
