#pragma once
// Where the settings file Zembrik.ini is kept: beside the executable where
// the user may write there (a portable copy, a build), otherwise in the
// user's own configuration folder, started from a file beside the executable
// when there is one. Other per-user files (such as a history) belong in the
// same folder: SettingsPlace::directory.
#include <string>

#include "platform/process.h"

namespace trufflo {

struct SettingsPlace {
  /// The folder of the settings file, without a trailing separator.
  std::string directory;
  /// The settings file's full path.
  std::string iniPath;
  /// A settings file beside the executable that starts the user's file,
  /// when the user's file is not beside it; empty otherwise.
  std::string defaultsPath;
};

/// The place for `facts` by Windows rules (the user's folder is
/// %APPDATA%\Trufflo) or POSIX rules ($XDG_CONFIG_HOME/trufflo). A folder
/// beside the executable that the user cannot write, with no user's folder
/// known either, keeps the settings beside the executable (read only).
SettingsPlace ChooseSettingsPlace(const PlaceFacts& facts, bool windowsRules);

/// Makes the place's folder when it is missing and, when the user's file is
/// missing and the file at defaultsPath exists, starts the user's file as a
/// copy of it. False, with the reason in `error`, when either fails (the
/// program then runs on its defaults and cannot save).
bool PrepareSettingsPlace(const SettingsPlace& place, std::string& error);

/// The running program's place for its `facts` (GetPlaceFacts()) by the
/// running system's rules, prepared; what went wrong in `error` (empty when
/// nothing did).
SettingsPlace ProgramSettingsPlace(const PlaceFacts& facts, std::string& error);

}  // namespace trufflo
