// CBaseTemplateApp on Windows: Trufflo's start. The main window runs as a
// modal dialog; when it ends, the program ends.
//
//   Trufflo.exe [--autoplay] [--report FILE] [--verbose]
//
// --autoplay presses AutoPlay once the game is located; --report keeps FILE
// up to date (every second and at the end) with the status fields and
// whether AutoPlay runs (both for demos and checks without a person at the
// screen). --verbose turns the diagnostic log on (standard error, where it
// is redirected; [DIAGNOSTICS] Verbose: 1 in Zembrik.ini does the same).
// --help shows the usage; anything else it does not know is shown
// in a message box (there is no console to print it on) and ends the
// program with exit status 2.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "app/history/history_store.h"
#include "frontend/win32/main_window.h"
#include "platform/command_line.h"
#include "platform/log.h"
#include "platform/win32/win32_platform.h"
#include "ui/settings/settings.h"
#include "ui/settings/settings_place.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The trackbar of the options dialog is a common control.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  bool autoPlay = false;
  bool verbose = false;
  std::string report;
  trufflo::CommandLine line("Trufflo.exe", "usage: Trufflo.exe [--autoplay] [--report FILE] [--verbose]\n");
  line.Flag("--autoplay", autoPlay).Text("--report", report).Flag("--verbose", verbose);
  const trufflo::CommandLine::Result parsed = line.Parse(__argc, __argv);
  if (parsed.outcome == trufflo::CommandLine::Outcome::Help) {
    MessageBoxA(nullptr, line.Usage().c_str(), "Trufflo", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  if (parsed.outcome == trufflo::CommandLine::Outcome::Error) {
    MessageBoxA(nullptr, line.ErrorMessage(parsed).c_str(), "Trufflo", MB_OK | MB_ICONERROR);
    return 2;
  }
  // The settings beside the program where the user may write there (a
  // portable copy), else under %APPDATA%\Trufflo (an installed program).
  const trufflo::PlaceFacts facts = trufflo::GetPlaceFacts();
  std::string placeError;
  const std::string iniPath = trufflo::ProgramSettingsPlace(facts, placeError).iniPath;
  const std::string directory = facts.dataDirectory;
  trufflo::Log().SetEnabled(verbose || trufflo::DiagnosticsWanted(iniPath));
  if (!placeError.empty()) trufflo::Log().Write("settings", placeError);
  trufflo::LogLine("app", [&] { return "settings in " + iniPath + ", the program's files in " + directory; });
  trufflo::win32::Win32Platform platform;
  // The play history lives beside the settings file, wherever that is kept;
  // its folder is made first, as an installed program's may not be there yet.
  const std::string historyPath = trufflo::HistoryPathBeside(iniPath);
  if (const std::size_t slash = iniPath.find_last_of("/\\"); slash != std::string::npos)
    CreateDirectoryA(iniPath.substr(0, slash).c_str(), nullptr);
  trufflo::HistoryStore::Opened history = trufflo::HistoryStore::Open(historyPath);
  if (!history.notice.empty()) trufflo::Log().Write("history", history.notice);
  trufflo::win32::CBaseTemplateDlg::Environment env{platform, trufflo::AppSettings(), iniPath, directory,
                                                    trufflo::SupportPages{}, autoPlay, report};
  env.history = history.store.get();
  env.historyPath = historyPath;
  // Play goes on; the user learns once that the history was set aside or
  // cannot be kept (a build without SQLite says so only from its History entry).
  if (trufflo::HistoryBuiltIn()) env.historyNotice = history.notice;
  trufflo::win32::CBaseTemplateDlg window(env);
  const INT_PTR ended = window.DoModal();
  // An orderly end leaves this line; a crash does not.
  trufflo::LogLine("app", [ended] { return "the main window ended (" + std::to_string(ended) + ")"; });
  window.WriteReport();
  // Every spin handed to the store is committed before the program ends.
  if (history.store) history.store->Flush();
  return 0;
}
