#pragma once
// The shell of a free desktop: web pages through xdg-open (which hands them
// to the user's browser), sounds through PulseAudio's paplay or ALSA's
// aplay. Programs are started directly with the address or file name as
// one argument, never through a command shell, so no character in them
// means anything to anyone but the started program.
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/shell.h"

namespace trufflo::x11 {

class X11Shell final : public Shell {
 public:
  X11Shell() = default;
  /// Collects the programs started that have ended; the others go on.
  ~X11Shell() override;
  X11Shell(const X11Shell&) = delete;
  X11Shell& operator=(const X11Shell&) = delete;

  /// Starts xdg-open with the address; false when it cannot start, or for
  /// an address that xdg-open would take for an option.
  bool OpenUrl(const std::string& url) override;
  /// Starts paplay (or aplay where paplay is missing) on an existing file;
  /// false for a missing file or when neither can start.
  bool PlaySoundFile(const std::string& path) override;

 private:
  /// Starts `argv` (the program looked up in PATH), its input from
  /// /dev/null; false when it cannot start.
  bool Start(const std::vector<std::string>& argv);
  /// Collects started programs that have ended, so none lingers as a zombie.
  void Reap();

  std::vector<pid_t> running_;
};

}  // namespace trufflo::x11
