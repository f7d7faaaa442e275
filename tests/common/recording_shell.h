#pragma once
// A shell that opens nothing and keeps the web addresses it was asked to open.
#include <string>
#include <vector>

#include "platform/shell.h"

namespace trufflo {

struct RecordingShell final : Shell {
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  bool PlaySoundFile(const std::string&) override { return true; }
  std::vector<std::string> opened;
};

}  // namespace trufflo
