#include "ui/settings/paths.h"

#include "platform/process.h"

namespace trufflo {
namespace {

std::string BeforeLast(std::string_view path, char separator) {
  const std::size_t at = path.rfind(separator);
  if (at == std::string_view::npos) return {};
  return std::string(path.substr(0, at));
}

// Copies `s` with every run of `separator` shortened to one.
std::string MergeRuns(std::string_view s, char separator) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == separator && !out.empty() && out.back() == separator) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string GetAppDirectoryWindows(std::string_view exePath) { return BeforeLast(exePath, '\\'); }

std::string GetAppDirectoryPosix(std::string_view exePath) { return BeforeLast(exePath, '/'); }

std::string MakeFullPathWindows(std::string_view base, std::string_view name) {
  // A drive ("X:" as its first two characters) makes the name complete.
  if (name.size() >= 2 && name[1] == ':') return std::string(name);

  std::string dir(base);
  for (char& c : dir) {
    if (c == '/') c = '\\';
  }
  // A network path ("\\server\share") keeps its leading pair; every other
  // run of separators is one.
  const bool network = dir.size() > 2 && dir[0] == '\\' && dir[1] == '\\' && dir[2] != '\\';
  dir = MergeRuns(dir + '\\', '\\');
  if (network) dir.insert(dir.begin(), '\\');
  // Drive and directory of the base are all of `dir`, ending in '\'; the
  // name's directory, file name and extension are all of the name.
  return dir + std::string(name);
}

std::string MakeFullPathPosix(std::string_view base, std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  return MergeRuns(std::string(base) + '/', '/') + std::string(name);
}

#ifdef _WIN32
std::string GetAppDirectory() { return GetAppDirectoryWindows(ExecutablePath()); }
std::string MakeFullPath(std::string_view base, std::string_view name) { return MakeFullPathWindows(base, name); }
#else
std::string GetAppDirectory() { return GetAppDirectoryPosix(ExecutablePath()); }
std::string MakeFullPath(std::string_view base, std::string_view name) { return MakeFullPathPosix(base, name); }
#endif

}  // namespace trufflo
