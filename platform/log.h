#pragma once
// The program's diagnostic log: one process-wide sink that every layer
// writes to with its module's name, so that a user who runs with --verbose
// (or sets the settings key) sees why the program did what it did: which
// backend started, why capture fell back, when the game was found or lost,
// what a click was refused for.
//
// Off by default: a program that works says nothing. Messages that the
// user must see in any case (a backend that cannot start, a bad option)
// are not diagnostics: the frontends show those themselves.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace trufflo {

class DiagnosticLog {
 public:
  /// Receives one finished line's parts: the module ("x11.capture") and the text.
  using Sink = std::function<void(std::string_view module, std::string_view text)>;

  /// Whether Write passes lines on; callers that build costly texts ask first.
  bool Enabled() const { return enabled_.load(std::memory_order_relaxed); }
  void SetEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }

  /// Where lines go; an empty sink restores the default, standard error as
  /// "trufflo [module] text".
  void SetSink(Sink sink);

  /// One line from module; nothing when the log is off. Safe from any thread.
  void Write(std::string_view module, std::string_view text);

 private:
  std::atomic<bool> enabled_{false};
  std::mutex mutex_;
  Sink sink_;
};

/// The process's one log.
DiagnosticLog& Log();

/// Log().Write(module, text) where the log is on; the text is built only then.
template <typename MakeText>
void LogLine(std::string_view module, MakeText&& makeText) {
  DiagnosticLog& log = Log();
  if (log.Enabled()) log.Write(module, std::string(makeText()));
}

}  // namespace trufflo
