#pragma once
// The program's report (--report FILE): "key=value" lines that a script or a
// test reads while the program runs, the status fields and whether AutoPlay
// runs first, then whatever the frontend adds. The file is replaced whole,
// so that a reader never sees half of it.
#include <functional>
#include <string>
#include <string_view>

namespace trufflo {

class ProgramReport {
 public:
  /// Starts with "status0" to "status4" (`statusText` of each field) and
  /// "autoplay" (1 or 0).
  ProgramReport(const std::function<std::string(int field)>& statusText, bool autoPlay);

  /// Adds the line "key=value".
  void Add(std::string_view key, std::string_view value);

  const std::string& Text() const { return text_; }

  /// Replaces the file `path` with the lines; false when it cannot be written.
  bool WriteTo(const std::string& path) const;

 private:
  std::string text_;
};

}  // namespace trufflo
