#pragma once
// CBaseTemplateDlg on the Win32 API: Trufflo's main window, the dialog of
// template 102 whose client area is the skin (CSkinDialog: picture buttons,
// display panel, status texts), with the menu bar, the tray icon and the
// About and options dialogs, driving the whole program (AppCore) from the
// system's window timers on the user-interface thread. What it does at
// start, at a command and after the options dialog is the core's
// (app/core/main_window_logic.h); this is the toolkit's side.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/app_core.h"
#include "app/core/main_window_logic.h"
#include "app/core/support_library.h"
#include "frontend/win32/dialog_host.h"
#include "frontend/win32/history_window.h"
#include "frontend/win32/skin_dialog.h"
#include "frontend/win32/tray_icon.h"
#include "ui/settings/settings.h"

namespace trufflo::win32 {

/// The main window's dialog template and the About box's.
inline constexpr int kMainTemplate = 102;
inline constexpr int kAboutTemplate = 100;
/// The tray icon's identifier and the message its events arrive with.
inline constexpr UINT kTrayIconId = 1;
inline constexpr UINT kTrayMessage = WM_USER + 25;
/// Posted by ShowNotice: the waiting notices are shown once the message
/// loop runs.
inline constexpr UINT kNoticeMessage = WM_USER + 26;
/// What the History entry says in a build without SQLite, which keeps no history.
inline constexpr const char* kHistoryNotInBuild =
    "The play history is not in this build of Trufflo for Windows: it was built without SQLite, so no "
    "sessions are kept and there is nothing to show.";

class CBaseTemplateDlg final : public CSkinDialog, private FrontendPort, private DialogHost<CBaseTemplateDlg> {
 public:
  struct Environment {
    Platform& platform;
    Settings& settings;
    /// The settings file ("Zembrik.ini" beside the executable).
    std::string iniPath;
    /// The folder the start-up sound's relative name is taken from.
    std::string appDirectory;
    SupportPages pages;
    /// Presses AutoPlay once the game is located (for demos and tests).
    bool autoPlay = false;
    /// Where the report is kept up to date every second (none when empty).
    std::string reportPath;
    /// Where every counted spin is kept (none: not kept), and the database
    /// the History window reads.
    PlayHistory* history = nullptr;
    std::string historyPath{};
    /// Told once the window is up: a damaged history set aside, or why none is kept.
    std::string historyNotice{};
  };

  explicit CBaseTemplateDlg(const Environment& env);
  ~CBaseTemplateDlg() override;
  CBaseTemplateDlg(const CBaseTemplateDlg&) = delete;
  CBaseTemplateDlg& operator=(const CBaseTemplateDlg&) = delete;

  /// Runs the window as a modal dialog; the program's whole life is this call.
  INT_PTR DoModal();
  /// Creates the window without a modal loop (tests); null on failure. It
  /// ends with DestroyWindow or with the object.
  HWND Create();

  HWND Window() const { return hwnd_; }
  /// Writes the report (status fields, AutoPlay) to the environment's
  /// report file; nothing without one.
  void WriteReport();
  bool TrayShown() const { return tray_.Shown(); }
  /// The History window once it was asked for (null before).
  CHistoryWindow* HistoryWindow() { return history_.get(); }
  AppCore& Core() { return *core_; }
  /// Runs a button, key, menu or tray command by its identifier.
  void OnCommand(int id);

 private:
  friend class DialogHost<CBaseTemplateDlg>;

  // CSkinDialog
  HWND SkinWindow() const override { return hwnd_; }

  // FrontendPort
  void ApplyAlwaysOnTop(bool activate) override;
  int ScreenDpi() override;
  int SkinWidth() override { return SkinSize().cx; }
  int SkinHeight() override { return SkinSize().cy; }
  int ClientWidth() override;
  int ClientHeight() override;
  void PlaceHiddenLabel(const Rect& client) override;
  void PlaceDisplayPanel(const Rect& client) override { Panel().Move(client); }
  bool IsButtonEnabled(int buttonId) override;
  bool RunOptionsDialog() override;
  void ShowAbout() override;
  void ShowHistory() override;
  void ShowNotice(const std::string& text) override;
  void Restore() override;
  void Close() override;

  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();
  void OnTrayNotify(UINT iconId, UINT event);
  void ShowNotices();
  void HideToTray();

  Environment env_;
  SupportLibrary support_;
  bool modal_ = false;
  std::unique_ptr<AppCore> core_;
  HICON icon_ = nullptr;
  CTrayIcon tray_;
  /// Notices posted and not shown yet.
  std::vector<std::string> notices_;
  std::unique_ptr<CHistoryWindow> history_;
};

}  // namespace trufflo::win32
