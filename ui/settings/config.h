#pragma once
// CConfig: the settings file "Zembrik.ini" beside the executable.
#include <string>
#include <string_view>

#include "ui/settings/ini_file.h"

namespace trufflo {

/// Name of the settings file.
inline constexpr std::string_view kSettingsFileName = "Zembrik.ini";

/// A short-lived accessor for one settings file; its path is fixed at
/// construction.
class CConfig {
 public:
  /// The settings file beside the running executable.
  CConfig();
  /// Any settings file (tests and tools).
  explicit CConfig(std::string path);
  virtual ~CConfig() = default;

  /// The settings file's full path.
  const std::string& Path() const { return path_; }

  /// The integer under section and key; `defaultValue` when missing.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
  /// The text under section and key; `defaultValue` when missing, "" when
  /// present but empty.
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  /// Stores the text; false when the file could not be written (it then
  /// keeps its old contents).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  /// Stores the integer in decimal; false as WriteString.
  bool WriteInt(std::string_view section, std::string_view key, int value);
  /// Why the last write failed (IniFile::LastWriteError); clear after a
  /// write that succeeded.
  const std::error_code& LastWriteError() const { return file_.LastWriteError(); }

 private:
  std::string path_;
  IniFile file_;
};

/// The settings file's path for an executable at `exePath`: its file name
/// replaced by "Zembrik.ini" (by `windowsRules`, only '\' separates
/// directories; otherwise '/'). Without a separator, the bare file name.
std::string SettingsPathBeside(const std::string& exePath, bool windowsRules);

}  // namespace trufflo
