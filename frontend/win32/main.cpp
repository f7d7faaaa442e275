// CBaseTemplateApp on Windows: Trufflo's start. The main window runs as a
// modal dialog; when it ends, the program ends.
//
//   Trufflo.exe [--autoplay]
//
// --autoplay presses AutoPlay once the game is located (for demos and
// checks without a person at the screen); the program takes no other
// arguments.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include "frontend/win32/main_window.h"
#include "platform/win32/win32_platform.h"
#include "ui/config.h"
#include "ui/paths.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The trackbar of the options dialog is a common control.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  bool autoPlay = false;
  for (int i = 1; i < __argc; ++i) {
    if (std::strcmp(__argv[i], "--autoplay") == 0) autoPlay = true;
  }
  trufflo::win32::Win32Platform platform;
  const std::string directory = trufflo::GetAppDirectory();
  trufflo::win32::CBaseTemplateDlg::Environment env{platform, trufflo::AppSettings(),
                                                    trufflo::MakeFullPath(directory, std::string(trufflo::kSettingsFileName)),
                                                    directory, trufflo::SupportPages{}, autoPlay};
  trufflo::win32::CBaseTemplateDlg window(env);
  window.DoModal();
  return 0;
}
