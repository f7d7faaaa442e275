#include "app/support_library.h"

namespace trufflo {

std::string RoomPage(const SupportPages& pages, const std::string& room) {
  return pages.gameSite + "/games/grunzel?tab=" + room;
}

void SupportLibrary::RequestAFeature() { shell_.OpenUrl(pages_.makerSite + "/request-a-feature"); }

void SupportLibrary::Forum() { shell_.OpenUrl(pages_.makerSite + "/"); }

void SupportLibrary::HelpFile() { shell_.OpenUrl(pages_.makerSite + "/instructions"); }

void SupportLibrary::BugReport(const std::string& source, WindowId window) {
  // The report form learns where it was asked from; the game window is the
  // library's business, not part of the address.
  (void)window;
  shell_.OpenUrl(pages_.makerSite + "/contact-support.php?source=" + source);
}

}  // namespace trufflo
