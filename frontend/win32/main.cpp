// CBaseTemplateApp on Windows: Trufflo's start. The main window runs as a
// modal dialog; when it ends, the program ends.
//
//   Trufflo.exe [--autoplay] [--report FILE]
//
// --autoplay presses AutoPlay once the game is located; --report keeps FILE
// up to date (every second and at the end) with the status fields and
// whether AutoPlay runs (both for demos and checks without a person at the
// screen). Other arguments are ignored.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/win32/main_window.h"
#include "platform/win32/win32_platform.h"
#include "ui/settings/config.h"
#include "ui/settings/paths.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The trackbar of the options dialog is a common control.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  bool autoPlay = false;
  std::string report;
  for (int i = 1; i < __argc; ++i) {
    if (std::strcmp(__argv[i], "--autoplay") == 0) autoPlay = true;
    if (std::strcmp(__argv[i], "--report") == 0 && i + 1 < __argc) report = __argv[++i];
  }
  trufflo::win32::Win32Platform platform;
  const std::string directory = trufflo::GetAppDirectory();
  trufflo::win32::CBaseTemplateDlg::Environment env{platform, trufflo::AppSettings(),
                                                    trufflo::MakeFullPath(directory, std::string(trufflo::kSettingsFileName)),
                                                    directory, trufflo::SupportPages{}, autoPlay, report};
  trufflo::win32::CBaseTemplateDlg window(env);
  window.DoModal();
  window.WriteReport();
  return 0;
}
