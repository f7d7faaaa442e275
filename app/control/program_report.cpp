#include "app/control/program_report.h"

#include "app/control/ports.h"
#include "ui/settings/ini_file.h"

namespace trufflo {

ProgramReport::ProgramReport(const std::function<std::string(int field)>& statusText, bool autoPlay) {
  for (int field = kStatusLineField; field <= kTokensField; ++field) Add("status" + std::to_string(field), statusText(field));
  Add("autoplay", autoPlay ? "1" : "0");
}

void ProgramReport::Add(std::string_view key, std::string_view value) {
  text_.append(key).append("=").append(value).append("\n");
}

bool ProgramReport::WriteTo(const std::string& path) const { return ReplaceFileText(path, text_); }

}  // namespace trufflo
