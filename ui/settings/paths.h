#pragma once
// Where the program's own files are: the executable's directory, and names
// resolved against a directory.
//
// Both rule sets are always built so each can be checked on any machine;
// the unsuffixed functions use the running platform's.
#include <string>
#include <string_view>

namespace trufflo {

/// Directory of the running executable without a trailing separator; empty
/// when the executable's path is unknown or has no directory part.
std::string GetAppDirectory();

/// `name` resolved against the directory `base`: a name that stands on its
/// own comes back unchanged, any other is placed under `base`.
std::string MakeFullPath(std::string_view base, std::string_view name);

/// Everything before the last '\' of an executable's path; empty without one.
std::string GetAppDirectoryWindows(std::string_view exePath);
/// Everything before the last '/' of an executable's path; empty without one.
std::string GetAppDirectoryPosix(std::string_view exePath);

/// Windows rules: a name with a drive ("D:...") comes back unchanged; else
/// the base, with '/' turned into '\', repeated '\' merged (a leading "\\" of
/// a network path kept) and one '\' at its end, followed by the name.
std::string MakeFullPathWindows(std::string_view base, std::string_view name);
/// POSIX rules: an absolute name comes back unchanged; else the base, with
/// repeated '/' merged and one '/' at its end, followed by the name.
std::string MakeFullPathPosix(std::string_view base, std::string_view name);

}  // namespace trufflo
