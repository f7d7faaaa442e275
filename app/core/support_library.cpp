#include "app/core/support_library.h"

#include "app/core/commands.h"

namespace trufflo {

std::string RoomPage(const SupportPages& pages, const std::string& room) {
  return pages.gameSite + "/games/grunzel?tab=" + room;
}

std::string UrlHost(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t end = url.find_first_of("/?#:", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string MakerHomePage(const SupportPages& pages) { return pages.makerSite + "/"; }

std::string MakerContactPage(const SupportPages& pages) { return pages.makerSite + "/contact-support.php"; }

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

bool RunSupportCommand(SupportLibrary& support, int commandId, WindowId gameWindow) {
  for (const Room& r : kRooms) {
    if (r.id == commandId) {
      support.GetShell().OpenUrl(RoomPage(support.Pages(), r.tab));
      return true;
    }
  }
  switch (commandId) {
    case kRequestFeature: support.RequestAFeature(); return true;
    case kWebsite: support.Forum(); return true;
    case kInstructions: support.HelpFile(); return true;
    case kBugReport: support.BugReport("hlpmenu", gameWindow); return true;
    default: return false;
  }
}

}  // namespace trufflo
