#include "frontend/win32/main_window.h"

#include <cctype>
#include <string>

#include "app/control/play_controller.h"
#include "app/control/program_report.h"
#include "app/core/commands.h"
#include "frontend/win32/about_dlg.h"
#include "frontend/win32/menus.h"
#include "frontend/win32/program_options.h"
#include "platform/log.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_timer_host.h"

namespace trufflo::win32 {

namespace {
constexpr UINT_PTR kReportTimer = 2;
constexpr UINT kReportIntervalMs = 1000;
}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg(const Environment& env)
    : CSkinDialog(kSkinPicture), env_(env), support_(env.platform.GetShell(), env.pages) {
  icon_ = SharedIcon(kMainIcon);
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
  tray_.Remove();
  history_.reset();
  // The program's parts go before the window they draw into.
  core_.reset();
  if (hwnd_ != nullptr && !modal_) DestroyWindow(hwnd_);
}

INT_PTR CBaseTemplateDlg::DoModal() {
  modal_ = true;
  return RunModal(kMainTemplate, nullptr);
}

HWND CBaseTemplateDlg::Create() { return CreateModeless(kMainTemplate, nullptr); }

INT_PTR CBaseTemplateDlg::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Every paint covers the whole client area with the skin.
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_PAINT:
      PaintSkin(icon_);
      return TRUE;
    case WM_SIZE:
      LayOutStatus(LOWORD(lParam), HIWORD(lParam));
      return FALSE;
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_LBUTTONUP: {
      // The STATS strip's three counters open the History window.
      const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
      for (const int field : {kSpinsField, kBestField, kTokensField}) {
        const Rect r = StatusRect(field);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
          OnCommand(kHistory);
          break;
        }
      }
      return FALSE;
    }
    case WM_COMMAND:
      // A control's notifications other than a click are no commands; menus,
      // Enter (IDOK) and Escape (IDCANCEL) come without a control.
      if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      // Minimised first (default handling), hidden behind the tray icon a little later.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && env_.settings.MinimizeToTray)
        core_->Timers().SetTimer(kTimerTrayHide, kTrayHideMs);
      return FALSE;
    case WM_TIMER:
      if (wParam == kReportTimer) WriteReport();
      return TRUE;
    case WM_QUERYDRAGICON:
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(icon_));
      return TRUE;
    case WM_CLOSE:
      Close();
      return TRUE;
    default:
      if (message == kNoticeMessage) {
        ShowNotices();
        return TRUE;
      }
      if (message == kTrayMessage) {
        OnTrayNotify(static_cast<UINT>(wParam), static_cast<UINT>(lParam));
        SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      return FALSE;
  }
}

void CBaseTemplateDlg::OnInitDialog() {
  // The window owns its menu bar from here on.
  if (MenuHandle bar = BuildMenuBar()) {
    if (SetMenu(hwnd_, bar.get())) static_cast<void>(bar.release());
  }
  AppCore::Options o{env_.platform, env_.settings, *this, nullptr, ToWindowId(hwnd_), {}, {}, {}, nullptr, env_.history};
  o.timers = [](TimerSink& sink) { return std::make_unique<Win32TimerHost>(sink); };
  o.isAutoPlayButtonAt = [this](Point p) { return WindowFromPoint(POINT{p.x, p.y}) == ButtonWindow(kAutoPlayButton); };
  core_ = std::make_unique<AppCore>(o);
  core_->Controller().SetTrayHideHandler([this] { HideToTray(); });
  InitSkin(hwnd_, kDisplayPanelControl,
           [this](int w, int h) { return core_ ? core_->Panel().Paint(w, h) : BitmapPtr(); });
  core_->Panel().SetInvalidateHandler([this] { Panel().Invalidate(); });

  SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SharedIcon(kMainIcon, 16)));
  tray_.Init(hwnd_, kTrayIconId, kTrayMessage, SharedIcon(kMainIcon, 16), kTrayTip);
  FitClientToSkin();

  StartUp(*core_, *this, StartUpOptions{env_.iniPath, env_.appDirectory, env_.autoPlay});
  if (!env_.historyNotice.empty()) ShowNotice(env_.historyNotice);
  if (!env_.reportPath.empty()) SetTimer(hwnd_, kReportTimer, kReportIntervalMs, nullptr);
}

void CBaseTemplateDlg::OnCommand(int id) {
  // What the window was told last: the log tells a close asked for from one
  // that was not.
  LogLine("window", [id] { return "command " + std::to_string(id); });
  RunWindowCommand(id, *core_, support_, *this, env_.iniPath);
}

void CBaseTemplateDlg::WriteReport() {
  if (env_.reportPath.empty() || !core_) return;
  ProgramReport([this](int field) { return StatusText(field); }, core_->Controller().IsAutoPlay())
      .WriteTo(env_.reportPath);
}

int CBaseTemplateDlg::ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = (GetDeviceCaps(screen, LOGPIXELSX) + GetDeviceCaps(screen, LOGPIXELSY)) / 2;
  ReleaseDC(nullptr, screen);
  return dpi;
}

int CBaseTemplateDlg::ClientWidth() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  return client.right;
}

int CBaseTemplateDlg::ClientHeight() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  return client.bottom;
}

void CBaseTemplateDlg::PlaceHiddenLabel(const Rect& r) {
  if (HWND label = GetDlgItem(hwnd_, kHiddenLabel))
    SetWindowPos(label, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOREDRAW);
}

bool CBaseTemplateDlg::IsButtonEnabled(int buttonId) {
  const HWND b = ButtonWindow(buttonId);
  return b != nullptr && IsWindowEnabled(b) != FALSE;
}

void CBaseTemplateDlg::ApplyAlwaysOnTop(bool activate) {
  if (env_.settings.AlwaysOnTop && activate) SetForegroundWindow(hwnd_);
  SetWindowPos(hwnd_, env_.settings.AlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CBaseTemplateDlg::RunOptionsDialog() {
  CProgramOptions::Services services;
  services.playSound = [this](const std::string& path) { return env_.platform.GetShell().PlaySoundFile(path); };
  services.appDirectory = env_.appDirectory;
  CProgramOptions dialog(env_.settings, env_.iniPath, services);
  return dialog.DoModal(hwnd_) == IDOK;
}

void CBaseTemplateDlg::ShowNotice(const std::string& text) {
  // Shown once the window is up and the start-up done: a box during
  // WM_INITDIALOG would hold the start-up until it is closed.
  notices_.push_back(text);
  PostMessageA(hwnd_, kNoticeMessage, 0, 0);
}

void CBaseTemplateDlg::ShowNotices() {
  std::vector<std::string> waiting;
  waiting.swap(notices_);
  for (std::string& text : waiting) {
    if (!text.empty()) text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    MessageBoxA(hwnd_, (text + ".").c_str(), "Trufflo", MB_OK | MB_ICONWARNING);
  }
}

void CBaseTemplateDlg::ShowHistory() {
  if (!HistoryBuiltIn()) {
    // Built without SQLite: nothing is kept, and the entry says so.
    MessageBoxA(hwnd_, kHistoryNotInBuild, kHistoryTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!history_) history_ = std::make_unique<CHistoryWindow>(env_.historyPath);
  std::string error;
  if (!history_->Show(hwnd_, error)) MessageBoxA(hwnd_, error.c_str(), kHistoryTitle, MB_OK | MB_ICONWARNING);
}

void CBaseTemplateDlg::ShowAbout() {
  CAboutDlg about(env_.platform.GetShell(), support_.Pages());
  about.DoModal(hwnd_);
}

void CBaseTemplateDlg::OnTrayNotify(UINT iconId, UINT event) {
  if (iconId != tray_.Id()) return;
  if (event == WM_CONTEXTMENU || event == WM_RBUTTONDOWN) {
    tray_.ShowMenu(kTrayPopup);
  } else if (event == WM_LBUTTONDBLCLK) {
    Restore();
    SetForegroundWindow(hwnd_);
  }
}

void CBaseTemplateDlg::HideToTray() {
  ShowWindow(hwnd_, SW_HIDE);
  tray_.Show();
}

void CBaseTemplateDlg::Restore() {
  ShowWindow(hwnd_, SW_RESTORE);
  tray_.Remove();
}

void CBaseTemplateDlg::Close() {
  // Timers, AutoPlay's among them, end with the window; nothing is saved at exit.
  tray_.Remove();
  if (modal_) {
    EndDialog(hwnd_, IDCANCEL);
  } else {
    DestroyWindow(hwnd_);
  }
}

}  // namespace trufflo::win32
