#include "app/support_library.h"

namespace trufflo {

std::string RoomPage(const SupportPages& pages, const std::string& room) {
  return pages.gameSite + "/games/grunzel?tab=" + room;
}

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string BugReportMailUrl(const SupportPages& pages, const std::string& source, const std::string& report) {
  return "mailto:" + pages.supportMail + "?subject=" + PercentEncode("Trufflo bug report (" + source + ")") +
         "&body=" + PercentEncode(report);
}

void SupportLibrary::RequestAFeature() { shell_.OpenUrl(pages_.makerSite + "/request-a-feature"); }

void SupportLibrary::Forum() { shell_.OpenUrl(pages_.makerSite + "/"); }

void SupportLibrary::HelpFile() { shell_.OpenUrl(pages_.makerSite + "/instructions"); }

void SupportLibrary::BugReport(const std::string& source, WindowId window) {
  // The game window is the library's business, not part of the report.
  (void)window;
  if (showReportWindow_) {
    showReportWindow_(source);
    return;
  }
  shell_.OpenUrl(pages_.makerSite + "/contact-support.php?source=" + PercentEncode(source));
}

bool SupportLibrary::SendBugReport(const std::string& source, const std::string& report) {
  return shell_.OpenUrl(BugReportMailUrl(pages_, source, report));
}

}  // namespace trufflo
