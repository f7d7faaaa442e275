#include "platform/process.h"

#include <windows.h>

#include <string>

namespace trufflo {

std::string ExecutablePath() {
  // The module file name in the 8-bit code page, as the program keeps all
  // its text. Paths beyond MAX_PATH come back cut (and flagged by the
  // length): treated as unknown rather than as a wrong directory.
  char buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::string(buffer, n);
}

}  // namespace trufflo

namespace trufflo {
namespace {

std::string Environment(const char* name) {
  char buffer[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA(name, buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::string(buffer, n);
}

// `path` is `folder` or lies under it (compared as Windows does, without case).
bool Under(const std::string& path, std::string folder) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (folder.empty() || path.size() < folder.size()) return false;
  if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str(), static_cast<int>(folder.size()),
                     folder.c_str(), static_cast<int>(folder.size())) != CSTR_EQUAL)
    return false;
  return path.size() == folder.size() || path[folder.size()] == '\\';
}

// A file can be made in `directory`: the folder's access rights as they
// apply to this user, which no attribute tells.
bool CanCreateIn(const std::string& directory) {
  const std::string probe = directory + "\\~trufflo-" + std::to_string(GetCurrentProcessId()) + ".tmp";
  const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

PlaceFacts GetPlaceFacts() {
  PlaceFacts facts;
  const std::string exe = ExecutablePath();
  const std::size_t slash = exe.rfind('\\');
  if (slash != std::string::npos) facts.exeDirectory = exe.substr(0, slash);
  facts.dataDirectory = facts.exeDirectory;
  // Programs installed under Program Files keep the users' files elsewhere,
  // even where the folder lets this user write (an administrator, Wine).
  bool installed = false;
  for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"})
    installed = installed || Under(facts.exeDirectory, Environment(name));
  facts.exeDirectoryWritable = !installed && !facts.exeDirectory.empty() && CanCreateIn(facts.exeDirectory);
  facts.userConfigBase = Environment("APPDATA");
  return facts;
}

}  // namespace trufflo
