#include "ui/settings/config.h"

#include <utility>

#include "platform/process.h"
#include "ui/settings/code_page.h"

namespace trufflo {

#ifdef _WIN32
constexpr bool kWindowsPaths = true;
#else
constexpr bool kWindowsPaths = false;
#endif

std::string SettingsPathBeside(const std::string& exePath, bool windowsRules) {
  const std::size_t slash = exePath.rfind(windowsRules ? '\\' : '/');
  if (slash == std::string::npos) return std::string(kSettingsFileName);
  return exePath.substr(0, slash + 1) + std::string(kSettingsFileName);
}

CConfig::CConfig() : CConfig(SettingsPathBeside(ExecutablePath(), kWindowsPaths)) {}

CConfig::CConfig(std::string path) : path_(std::move(path)), file_(ToPath(path_)) {}

int CConfig::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  return file_.GetInt(section, key, defaultValue);
}

std::string CConfig::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  return file_.GetString(section, key, defaultValue);
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return file_.WriteString(section, key, value);
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value) {
  return file_.WriteInt(section, key, value);
}

}  // namespace trufflo
