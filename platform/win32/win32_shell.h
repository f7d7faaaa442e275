#pragma once
// The Windows shell: web pages in the user's default browser, sounds.
#include "platform/shell.h"

namespace trufflo::win32 {

class Win32Shell final : public Shell {
 public:
  /// ShellExecuteA with the "open" verb; false when it answers an error.
  bool OpenUrl(const std::string& url) override;
  /// sndPlaySoundA, asynchronous and without the default sound when the
  /// file cannot be played; false at once for a missing file.
  bool PlaySoundFile(const std::string& path) override;
};

}  // namespace trufflo::win32
