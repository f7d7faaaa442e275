#pragma once
// CBaseTemplateDlg: Trufflo's main window. The skinned dialog with the
// display panel, the menu bar, the tray icon and the About box, driving the
// whole program (AppCore) from Qt timers on the user-interface thread.
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <string>

#include "app/core/app_core.h"
#include "app/core/commands.h"
#include "app/core/main_window_logic.h"
#include "app/core/support_library.h"
#include "frontend/qt/skin_dialog.h"
#include "ui/settings/settings.h"

class QMenu;

namespace trufflo {
class PalloDisplay;
}

namespace trufflo::qt {

class CBugReportDlg;
class CHistoryDlg;
class DisplayWidget;
class QtTimerHost;

class CBaseTemplateDlg final : public CSkinDialog, private FrontendPort {
  Q_OBJECT
 public:
  struct Environment {
    Platform& platform;
    Settings& settings;
    /// The settings file ("Zembrik.ini" beside the executable).
    std::string iniPath;
    /// The folder the start-up sound's relative name is taken from.
    std::string appDirectory;
    SupportPages pages;
    /// Runs the options dialog on the settings; true when it ended with OK
    /// (the file was written). Empty: the menu entry does nothing.
    std::function<bool(QWidget* parent)> runOptions;
    /// Told when the bug-report window opens (true) and closes (false), for
    /// a simulated desktop that must show it to the program. May be empty.
    std::function<void(bool open)> bugReportShown;
    /// Presses AutoPlay once the game is located (--autoplay).
    bool autoPlay = false;
    /// Where the play is kept (null: nowhere) and the database the History window reads.
    PlayHistory* history = nullptr;
    std::string historyPath{};
  };

  explicit CBaseTemplateDlg(const Environment& env, QWidget* parent = nullptr);
  ~CBaseTemplateDlg() override;

  /// The main window's initialisation: its looks and the panel's place,
  /// then the start-up every frontend shares (StartUp).
  void OnInitDialog();

  AppCore& Core() { return *core_; }
  PalloDisplay& Panel();
  DisplayWidget* PanelWidget() { return panelWidget_; }
  QSystemTrayIcon& Tray() { return tray_; }
  QMenu* TrayMenu() { return trayMenu_; }
  /// The History window once it was asked for; null before.
  CHistoryDlg* HistoryWindow() { return history_.get(); }
  /// The bug-report window once it was asked for; null before.
  CBugReportDlg* BugReportWindow() { return bugReport_.get(); }
  /// Runs a menu or tray command by its identifier.
  void OnCommand(int id);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // FrontendPort
  void ApplyAlwaysOnTop(bool activate) override;
  int ScreenDpi() override;
  int SkinWidth() override;
  int SkinHeight() override;
  int ClientWidth() override;
  int ClientHeight() override;
  void PlaceHiddenLabel(const Rect& client) override;
  void PlaceDisplayPanel(const Rect& client) override;
  bool IsButtonEnabled(int buttonId) override;
  bool RunOptionsDialog() override;
  void ShowAbout() override;
  void ShowHistory() override;
  void OnStatsClicked() override { OnCommand(kHistory); }
  void ShowNotice(const std::string& text) override;
  void Restore() override;
  void Close() override { close(); }

  void BuildMenus();
  void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
  void HideToTray();
  void ShowBugReport(const std::string& source);

  Environment env_;
  SupportLibrary support_;
  DisplayWidget* panelWidget_ = nullptr;
  std::unique_ptr<AppCore> core_;
  QSystemTrayIcon tray_;
  QMenu* trayMenu_ = nullptr;
  std::unique_ptr<CBugReportDlg> bugReport_;
  std::unique_ptr<CHistoryDlg> history_;
  std::string bugReportSource_;
};

}  // namespace trufflo::qt
