#pragma once
// The support library: help, the website, feature requests and bug
// reports. Ours opens configured web pages in the user's browser.
#include <string>

#include "platform/shell.h"
#include "platform/window_system.h"

namespace trufflo {

/// Where the support functions and the room pages lead.
struct SupportPages {
  std::string gameSite = "https://www.vossa.example";
  std::string makerSite = "https://www.trufflo.example";
  std::string supportMail = "support@trufflo.example";
};

/// The web address of a room page: the game's page with the query "tab=<room>".
std::string RoomPage(const SupportPages& pages, const std::string& room);

class SupportLibrary {
 public:
  SupportLibrary(Shell& shell, SupportPages pages) : shell_(shell), pages_(std::move(pages)) {}

  void RequestAFeature();
  void Forum();
  void HelpFile();
  /// A bug report from `source` about the game window `window` (kNoWindow when none is known).
  void BugReport(const std::string& source, WindowId window);

  const SupportPages& Pages() const { return pages_; }

 private:
  Shell& shell_;
  SupportPages pages_;
};

}  // namespace trufflo
