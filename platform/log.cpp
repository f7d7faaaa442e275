#include "platform/log.h"

#include <cstdio>

namespace trufflo {

void DiagnosticLog::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = std::move(sink);
}

void DiagnosticLog::Write(std::string_view module, std::string_view text) {
  if (!Enabled()) return;
  // One lock for the whole line: lines from the capture thread and the
  // heartbeat never interleave.
  std::lock_guard<std::mutex> lock(mutex_);
  if (sink_) {
    sink_(module, text);
    return;
  }
  std::fprintf(stderr, "trufflo [%.*s] %.*s\n", static_cast<int>(module.size()), module.data(),
               static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

DiagnosticLog& Log() {
  static DiagnosticLog log;
  return log;
}

}  // namespace trufflo
