#pragma once
// CBaseTemplateDlg on the Win32 API: Trufflo's main window, the dialog of
// template 102 whose client area is the skin picture, with four owner-drawn
// picture buttons, the display panel, five status texts, the menu bar, the
// tray icon and the About and options dialogs, driving the whole program
// (AppCore) from the system's window timers on the user-interface thread.
#include <windows.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/core/app_core.h"
#include "app/core/support_library.h"
#include "frontend/win32/dialog_host.h"
#include "frontend/win32/win_handles.h"
#include "ui/settings/settings.h"
#include "ui/forms/skin_looks.h"

namespace trufflo::win32 {

/// The main window's dialog template and its menus.
inline constexpr int kMainTemplate = 102;
inline constexpr int kAboutTemplate = 100;
inline constexpr int kMainMenu = 129;
inline constexpr int kTrayMenu = 137;
/// The tray icon's identifier and the message its events arrive with.
inline constexpr UINT kTrayIconId = 1;
inline constexpr UINT kTrayMessage = WM_USER + 25;

class CBaseTemplateDlg final : public MainWindowPort, private DialogHost<CBaseTemplateDlg> {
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
  HWND ButtonWindow(int id) const;
  HWND PanelWindow() const { return panel_; }
  /// The picture a button shows now.
  int ShownPicture(int id) const;
  const std::string& StatusText(int field) const;
  Rect StatusRect(int field) const;
  bool TrayShown() const { return trayShown_; }
  AppCore& Core() { return *core_; }
  /// Runs a menu or tray command by its identifier.
  void OnCommand(int id);

  // MainWindowPort
  bool SetStatusText(int field, const std::string& text, bool repaint) override;
  void ShowAutoPlayState(bool running) override;
  void ShowExpandedState(bool expanded) override;
  bool IsExpanded() override { return expanded_; }
  void SetExpanded(bool expanded) override { expanded_ = expanded; }
  void SetCollapseOffset(int rows) override { collapseOffset_ = rows; }
  Rect WindowRect() override;
  void SetWindowRect(const Rect& screenRect) override;
  Rect ButtonRect(int buttonId) override;
  void MoveButton(int buttonId, const Rect& clientRect) override;
  void EnableButton(int buttonId, bool enabled) override;
  void SetButtonText(int buttonId, const std::string& text) override;
  void ShowDisplayPanel(bool visible) override;

 private:
  friend class DialogHost<CBaseTemplateDlg>;
  /// One picture button: its window, its picture set and whether it is lit.
  struct Button {
    int id = 0;
    HWND hwnd = nullptr;
    ButtonPictures looks{};
    std::array<BitmapHandle, 4> pictures;
    bool lit = false;
  };

  static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleButton(Button& b, UINT message, WPARAM wParam, LPARAM lParam);

  void OnInitDialog();
  void Paint();
  void PaintPanel();
  void DrawButton(const DRAWITEMSTRUCT& item);
  void LayOutStatus(int width, int height);
  void SetBitmaps(Button& b, const ButtonPictures& looks);
  Button* FindButton(int id);
  const Button* FindButton(int id) const;
  void ApplyAlwaysOnTop(bool activate);
  void Rescale();
  void RunOptions();
  void OnTrayNotify(UINT iconId, UINT event);
  void HideToTray();
  void RemoveTrayIcon();
  void Restore();
  void Close();
  void Repaint();

  Environment env_;
  SupportLibrary support_;
  bool modal_ = false;
  HWND panel_ = nullptr;
  std::unique_ptr<AppCore> core_;
  std::array<Button, 4> buttons_;
  BitmapHandle skin_;
  SIZE skinSize_{227, 328};
  FontHandle font_;
  std::array<std::string, 5> texts_;
  std::array<Rect, 5> rects_{};
  bool expanded_ = true;
  int collapseOffset_ = 0;
  HICON icon_ = nullptr;
  NOTIFYICONDATAA tray_{};
  bool trayShown_ = false;
};

}  // namespace trufflo::win32
