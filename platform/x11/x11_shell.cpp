#include "platform/x11/x11_shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace trufflo::x11 {

X11Shell::~X11Shell() { Reap(); }

bool X11Shell::OpenUrl(const std::string& url) {
  if (url.empty() || url.front() == '-') return false;
  return Start({"xdg-open", url});
}

bool X11Shell::PlaySoundFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  // "--": a file name that starts with "-" is still a file name.
  return Start({"paplay", "--", path}) || Start({"aplay", "-q", "--", path});
}

bool X11Shell::Start(const std::vector<std::string>& argv) {
  Reap();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawnp reports a program that cannot be found or run here, before
  // it returns.
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  running_.push_back(pid);
  return true;
}

void X11Shell::Reap() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;  // ended (or not ours to wait for any more)
  });
}

}  // namespace trufflo::x11
