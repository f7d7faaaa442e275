#pragma once
// The support library: help, the website, feature requests and bug
// reports. Ours opens configured web pages in the user's browser, and a bug
// report is written in a window of the frontend's and sent as a mail.
#include <functional>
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

/// The host name of a web address: what lies between "scheme://" (or the
/// start) and the next '/', '?', '#' or ':'.
std::string UrlHost(const std::string& url);

/// The About box's two links: the maker's home page and its contact page.
std::string MakerHomePage(const SupportPages& pages);
std::string MakerContactPage(const SupportPages& pages);

/// `text` with every byte but the unreserved ones (letters, digits, "-._~")
/// written as %XX, so that it stays one query value whatever it holds.
std::string PercentEncode(const std::string& text);

/// The address that sends a bug report: a mail to the support address whose
/// subject names where it was asked from and whose body is the report.
std::string BugReportMailUrl(const SupportPages& pages, const std::string& source, const std::string& report);

class SupportLibrary;

/// Runs the menu commands that leave the program (room pages, feature
/// request, website, instructions, bug report about `gameWindow`); false
/// for any other command, which the window handles itself.
bool RunSupportCommand(SupportLibrary& support, int commandId, WindowId gameWindow);

class SupportLibrary {
 public:
  /// Shows the bug-report window (titled "Send Bug Report") for a report
  /// from `source`; it sends with `SendBugReport`.
  using ShowReportWindow = std::function<void(const std::string& source)>;

  SupportLibrary(Shell& shell, SupportPages pages, ShowReportWindow showReportWindow = {})
      : shell_(shell), pages_(std::move(pages)), showReportWindow_(std::move(showReportWindow)) {}

  void RequestAFeature();
  void Forum();
  void HelpFile();
  /// A bug report from `source` about the game window `window` (kNoWindow
  /// when none is known): the report window when the frontend has one, the
  /// maker's contact page otherwise.
  void BugReport(const std::string& source, WindowId window);
  /// Sends a written report through the user's mail program; false when it
  /// could not be handed over.
  bool SendBugReport(const std::string& source, const std::string& report);

  const SupportPages& Pages() const { return pages_; }
  Shell& GetShell() { return shell_; }

 private:
  Shell& shell_;
  SupportPages pages_;
  ShowReportWindow showReportWindow_;
};

}  // namespace trufflo
