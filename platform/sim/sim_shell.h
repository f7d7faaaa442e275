#pragma once
// The shell of the simulated desktop: it opens nothing and plays nothing,
// it keeps a record that tests read.
#include <string>
#include <vector>

#include "platform/shell.h"

namespace trufflo::sim {

class SimShell final : public Shell {
 public:
  struct SoundCall {
    std::string path;
    bool played = false;
  };

  /// Records the address; answers what SetOpenUrlWorks set (true at first).
  bool OpenUrl(const std::string& url) override;
  /// Records the call; true when `path` names an existing regular file.
  bool PlaySoundFile(const std::string& path) override;

  /// Every address opened, oldest first.
  const std::vector<std::string>& OpenedUrls() const { return urls_; }
  /// Every sound asked for, oldest first, with the answer given.
  const std::vector<SoundCall>& Sounds() const { return sounds_; }
  /// Makes OpenUrl succeed or fail (no browser configured).
  void SetOpenUrlWorks(bool works) { urlWorks_ = works; }
  void Clear();

 private:
  std::vector<std::string> urls_;
  std::vector<SoundCall> sounds_;
  bool urlWorks_ = true;
};

}  // namespace trufflo::sim
