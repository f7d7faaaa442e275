#pragma once
// The running program itself.
#include <string>

namespace trufflo {

/// Full file name of the running executable; empty when the system does not
/// tell it.
std::string ExecutablePath();

/// What the system tells about where the program may keep its files; the
/// rule that picks the settings' folder from these is portable
/// (ui/settings/settings_place.h).
struct PlaceFacts {
  /// The executable's folder without a trailing separator; empty when unknown.
  std::string exeDirectory;
  /// The user may keep files beside the executable: the folder is writable
  /// and is not where a package or an installer put the program (/usr/bin is
  /// writable for root, Program Files is under Wine, yet neither is the
  /// user's place).
  bool exeDirectoryWritable = false;
  /// The folder for users' configuration: $XDG_CONFIG_HOME (~/.config when
  /// unset), %APPDATA% on Windows; empty when the system names none.
  std::string userConfigBase;
  /// Where the program's own files (the start-up sound) are: <prefix>/share/trufflo
  /// of an installed program, else the executable's folder.
  std::string dataDirectory;
};

/// The running program's facts.
PlaceFacts GetPlaceFacts();

}  // namespace trufflo
