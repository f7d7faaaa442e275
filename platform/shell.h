#pragma once
// The shell: web pages in the user's browser, and sounds.
#include <string>

namespace trufflo {

class Shell {
 public:
  virtual ~Shell() = default;
  /// Opens a web address in the user's browser; false when that failed.
  virtual bool OpenUrl(const std::string& url) = 0;
  /// Starts playing a sound file and returns without waiting; false when
  /// the file cannot be played.
  virtual bool PlaySoundFile(const std::string& path) = 0;
};

}  // namespace trufflo
