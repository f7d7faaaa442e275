#include "frontend/win32/main_window.h"

#include <commctrl.h>

#include <cstdlib>
#include <ctime>

#include "app/core/commands.h"
#include "app/control/play_controller.h"
#include "app/control/program_report.h"
#include "frontend/win32/about_dlg.h"
#include "frontend/win32/program_options.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_timer_host.h"
#include "ui/settings/paths.h"

namespace trufflo::win32 {

namespace {

/// The window timer of the --autoplay start: it polls for the located game.
constexpr UINT_PTR kAutoPlayStartTimer = 1;
constexpr UINT kAutoPlayStartPollMs = 250;
constexpr UINT_PTR kReportTimer = 2;
constexpr UINT kReportIntervalMs = 1000;
constexpr int kButtonIds[] = {kAutoPlayButton, kPlayHintButton, kShowHintButton, kCollapseButton};
constexpr int kSubclassId = 1;

/// A window's rectangle in its parent's client coordinates.
Rect RectInParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return Rect{r.left, r.top, r.right, r.bottom};
}

/// Copies a 24-bit picture of the program's own to (x, y) of a device context.
void DrawPicture(HDC dc, int x, int y, const Bitmap& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = picture.Height();  // positive: bottom row first, as the picture stores them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(picture.Width()), static_cast<DWORD>(picture.Height()), 0, 0, 0,
                    static_cast<UINT>(picture.Height()), picture.Bits().data(), &info, DIB_RGB_COLORS);
}

}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg(const Environment& env)
    : env_(env), support_(env.platform.GetShell(), env.pages), skin_(LoadBitmapResource(kSkinPicture)) {
  BITMAP info{};
  if (skin_ && GetObjectA(skin_.get(), sizeof info, &info) != 0) skinSize_ = SIZE{info.bmWidth, info.bmHeight};
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i].id = kButtonIds[i];
  icon_ = SharedIcon(kMainIcon);
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
  RemoveTrayIcon();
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
      Paint();
      return TRUE;
    case WM_SIZE:
      LayOutStatus(LOWORD(lParam), HIWORD(lParam));
      return FALSE;
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        switch (id) {
          case kAutoPlayButton: core_->OnAutoPlay(); return TRUE;
          case kShowHintButton: core_->OnShowHint(); return TRUE;
          case kPlayHintButton: core_->OnPlayHint(); return TRUE;
          case kCollapseButton: core_->OnCollapse(); return TRUE;
          default: break;
        }
      }
      // Enter presses the default button (Show Hint); Escape closes, as a dialog does.
      if (id == IDOK) {
        if (IsWindowEnabled(ButtonWindow(kShowHintButton))) core_->OnShowHint();
        return TRUE;
      }
      if (id == IDCANCEL) {
        Close();
        return TRUE;
      }
      OnCommand(id);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // Minimised first (default handling), hidden behind the tray icon a little later.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && env_.settings.MinimizeToTray)
        core_->Timers().SetTimer(kTimerTrayHide, kTrayHideMs);
      return FALSE;
    case WM_TIMER:
      if (wParam == kAutoPlayStartTimer && core_->Screen().IsGameValid()) {
        KillTimer(hwnd_, kAutoPlayStartTimer);
        if (!core_->Controller().IsAutoPlay()) core_->OnAutoPlay();
      }
      if (wParam == kReportTimer) WriteReport();
      return TRUE;
    case WM_QUERYDRAGICON:
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(icon_));
      return TRUE;
    case WM_CLOSE:
      Close();
      return TRUE;
    default:
      if (message == kTrayMessage) {
        OnTrayNotify(static_cast<UINT>(wParam), static_cast<UINT>(lParam));
        SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      return FALSE;
  }
}

void CBaseTemplateDlg::OnInitDialog() {
  expanded_ = true;
  panel_ = GetDlgItem(hwnd_, kDisplayPanelControl);
  for (Button& b : buttons_) {
    b.hwnd = GetDlgItem(hwnd_, b.id);
    SetBitmaps(b, b.id == kAutoPlayButton   ? kAutoPlayLook
                  : b.id == kPlayHintButton ? kPlayHintLook
                  : b.id == kShowHintButton ? kShowHintLook
                                            : kCollapseLook);
    const LONG_PTR style = GetWindowLongPtrA(b.hwnd, GWL_STYLE);
    // The default push button starts lit, until the pointer has passed over it.
    b.lit = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // Drawn by the window as pictures, and passed over by the Tab key.
    SetWindowLongPtrA(b.hwnd, GWL_STYLE, (style & ~(BS_TYPEMASK | WS_TABSTOP)) | BS_OWNERDRAW);
    SetWindowSubclass(b.hwnd, ButtonProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&b));
  }

  SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SharedIcon(kMainIcon, 16)));

  AppCore::Options o{env_.platform, env_.settings, *this, nullptr, ToWindowId(hwnd_), {}, {}, {}, nullptr};
  o.timers = [](TimerSink& sink) { return std::make_unique<Win32TimerHost>(sink); };
  o.isAutoPlayButtonAt = [this](Point p) { return WindowFromPoint(POINT{p.x, p.y}) == ButtonWindow(kAutoPlayButton); };
  core_ = std::make_unique<AppCore>(o);
  core_->Controller().SetTrayHideHandler([this] { HideToTray(); });
  core_->Panel().SetInvalidateHandler([this] {
    if (panel_ != nullptr) InvalidateRect(panel_, nullptr, FALSE);
  });
  SetWindowSubclass(panel_, PanelProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  LoadSettings(env_.settings, env_.iniPath);
  ApplyAlwaysOnTop(true);
  if (env_.settings.PlaySoundOnStart2 && !env_.settings.SoundFile.empty())
    env_.platform.GetShell().PlaySoundFile(MakeFullPath(env_.appDirectory, env_.settings.SoundFile));

  tray_.cbSize = sizeof tray_;
  tray_.hWnd = hwnd_;
  tray_.uID = kTrayIconId;
  tray_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  tray_.uCallbackMessage = kTrayMessage;
  tray_.hIcon = SharedIcon(kMainIcon, 16);
  lstrcpynA(tray_.szTip, kTrayTip, sizeof tray_.szTip);

  // The client area is the skin's size, whatever the dialog font made of
  // the template (its metrics differ between systems).
  RECT outer{0, 0, skinSize_.cx, skinSize_.cy};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), TRUE,
                     static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(hwnd_, &client);
  if (client.bottom != skinSize_.cy) {
    // A menu bar that wrapped onto two lines: grow by what is missing.
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + skinSize_.cy - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(hwnd_, &client);
  }
  const int w = client.right;
  const int h = client.bottom;
  LayOutStatus(w, h);
  if (HWND label = GetDlgItem(hwnd_, kHiddenLabel)) SetWindowPos(label, nullptr, w - 75, h - 17, 71, 14, SWP_NOZORDER | SWP_NOREDRAW);
  for (const ButtonPlace& b : kButtonPlaces) MoveButton(b.id, b.rect);
  Rescale();
  core_->Start();
  if (env_.autoPlay) SetTimer(hwnd_, kAutoPlayStartTimer, kAutoPlayStartPollMs, nullptr);
  if (!env_.reportPath.empty()) SetTimer(hwnd_, kReportTimer, kReportIntervalMs, nullptr);
}

void CBaseTemplateDlg::WriteReport() {
  if (env_.reportPath.empty() || !core_) return;
  ProgramReport([this](int field) { return StatusText(field); }, core_->Controller().IsAutoPlay())
      .WriteTo(env_.reportPath);
}

void CBaseTemplateDlg::Rescale() {
  const HDC screen = GetDC(nullptr);
  const int dpi = (GetDeviceCaps(screen, LOGPIXELSX) + GetDeviceCaps(screen, LOGPIXELSY)) / 2;
  ReleaseDC(nullptr, screen);
  if (dpi <= 96) return;
  SetWindowPos(panel_, nullptr, 8, 11, 220, 180, SWP_NOZORDER | SWP_NOACTIVATE);
  const double f = dpi <= 120 ? 1.18 : (dpi <= 144 ? 1.21 : 1.39);
  SetWindowPos(hwnd_, nullptr, 0, 0, static_cast<int>(skinSize_.cx * 1.03), static_cast<int>(skinSize_.cy * f),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBaseTemplateDlg::ApplyAlwaysOnTop(bool activate) {
  if (env_.settings.AlwaysOnTop && activate) SetForegroundWindow(hwnd_);
  SetWindowPos(hwnd_, env_.settings.AlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CBaseTemplateDlg::LayOutStatus(int width, int height) {
  if (height <= 0) return;  // minimised: keep the old places
  rects_ = StatusRects(width, height);
}

void CBaseTemplateDlg::Paint() {
  const PaintScope paint(hwnd_);
  const HDC dc = paint.Dc();
  if (IsIconic(hwnd_)) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    DrawIcon(dc, (client.right - cx + 1) / 2, (client.bottom - cy + 1) / 2, icon_);
    return;
  }
  RECT client;
  GetClientRect(hwnd_, &client);
  const MemoryDc skinDc(CreateCompatibleDC(dc));
  {
    const Selection skin(skinDc.get(), skin_.get());
    BitBlt(dc, 0, 0, client.right, client.bottom, skinDc.get(), 0, expanded_ ? 0 : collapseOffset_, SRCCOPY);
  }
  if (!font_) {
    font_.reset(CreateFontA(-StatusFontPixels(kStatusFontPoints), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, kStatusFontFace));
  }
  const Selection font(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    RECT r{rects_[i].left, rects_[i].top, rects_[i].right, rects_[i].bottom};
    DrawTextA(dc, texts_[i].c_str(), static_cast<int>(texts_[i].size()), &r, DT_SINGLELINE);
  }
}

void CBaseTemplateDlg::PaintPanel() {
  const PaintScope paint(panel_);
  RECT client;
  GetClientRect(panel_, &client);
  const BitmapPtr picture = core_->Panel().Paint(client.right, client.bottom);
  if (!picture) return;
  // Composed off-screen, copied to the screen in one piece.
  const MemoryDc memory(CreateCompatibleDC(paint.Dc()));
  const BitmapHandle buffer(CreateCompatibleBitmap(paint.Dc(), client.right, client.bottom));
  const Selection selected(memory.get(), buffer.get());
  DrawPicture(memory.get(), 0, 0, *picture);
  BitBlt(paint.Dc(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

void CBaseTemplateDlg::DrawButton(const DRAWITEMSTRUCT& item) {
  const Button* b = FindButton(static_cast<int>(item.CtlID));
  if (b == nullptr) return;
  const int shown = trufflo::ShownPicture(b->looks, (item.itemState & ODS_SELECTED) != 0, b->lit,
                                          (item.itemState & ODS_DISABLED) == 0);
  const int numbers[4] = {b->looks.normal, b->looks.hover, b->looks.pressed, b->looks.disabled};
  for (std::size_t i = 0; i < 4; ++i) {
    if (numbers[i] != shown || !b->pictures[i]) continue;
    // 1:1, no focus frame, no text: the caption is part of the picture.
    const MemoryDc memory(CreateCompatibleDC(item.hDC));
    const Selection picture(memory.get(), b->pictures[i].get());
    BitBlt(item.hDC, 0, 0, item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top, memory.get(),
           0, 0, SRCCOPY);
    return;
  }
}

LRESULT CALLBACK CBaseTemplateDlg::ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR ref) {
  auto* b = reinterpret_cast<Button*>(ref);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, ButtonProc, kSubclassId);
  const HWND parent = GetParent(hwnd);
  auto* self = reinterpret_cast<CBaseTemplateDlg*>(GetWindowLongPtrA(parent, DWLP_USER));
  if (self == nullptr) return DefSubclassProc(hwnd, message, wParam, lParam);
  return self->HandleButton(*b, message, wParam, lParam);
}

LRESULT CBaseTemplateDlg::HandleButton(Button& b, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers the button
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
      return TRUE;
    case WM_MOUSEMOVE: {
      const LRESULT result = DefSubclassProc(b.hwnd, message, wParam, lParam);
      // A drag that began elsewhere does not light the button.
      if ((wParam & MK_LBUTTON) != 0 && !b.lit) return result;
      if (!b.lit && GetActiveWindow() != nullptr) {
        b.lit = true;
        InvalidateRect(b.hwnd, nullptr, FALSE);
      }
      // Told when the pointer leaves, which puts the light out.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, b.hwnd, 0};
      TrackMouseEvent(&track);
      return result;
    }
    case WM_MOUSELEAVE:
    case WM_KILLFOCUS:
      if (b.lit) {
        b.lit = false;
        InvalidateRect(b.hwnd, nullptr, FALSE);
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(b.hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CBaseTemplateDlg::PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR ref) {
  auto* self = reinterpret_cast<CBaseTemplateDlg*>(ref);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // every paint covers the whole panel
    case WM_PAINT:
      if (self->core_) {
        self->PaintPanel();
        return 0;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, PanelProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

void CBaseTemplateDlg::SetBitmaps(Button& b, const ButtonPictures& looks) {
  b.looks = looks;
  const int numbers[4] = {looks.normal, looks.hover, looks.pressed, looks.disabled};
  for (std::size_t i = 0; i < 4; ++i) b.pictures[i] = LoadBitmapResource(numbers[i]);
  b.lit = false;
  if (GetCapture() == b.hwnd) ReleaseCapture();
}

CBaseTemplateDlg::Button* CBaseTemplateDlg::FindButton(int id) {
  for (Button& b : buttons_)
    if (b.id == id) return &b;
  return nullptr;
}

const CBaseTemplateDlg::Button* CBaseTemplateDlg::FindButton(int id) const {
  for (const Button& b : buttons_)
    if (b.id == id) return &b;
  return nullptr;
}

HWND CBaseTemplateDlg::ButtonWindow(int id) const {
  const Button* b = FindButton(id);
  return b == nullptr ? nullptr : b->hwnd;
}

int CBaseTemplateDlg::ShownPicture(int id) const {
  const Button* b = FindButton(id);
  if (b == nullptr) return 0;
  const bool pressed = (SendMessageA(b->hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  return trufflo::ShownPicture(b->looks, pressed, b->lit, IsWindowEnabled(b->hwnd) != FALSE);
}

const std::string& CBaseTemplateDlg::StatusText(int field) const {
  static const std::string kNone;
  return field >= 0 && field < 5 ? texts_[static_cast<std::size_t>(field)] : kNone;
}

Rect CBaseTemplateDlg::StatusRect(int field) const {
  return field >= 0 && field < 5 ? rects_[static_cast<std::size_t>(field)] : Rect{};
}

bool CBaseTemplateDlg::SetStatusText(int field, const std::string& text, bool repaint) {
  if (field < 0 || field > 4) return false;
  texts_[static_cast<std::size_t>(field)] = text;
  // The rectangle, not the text, is repainted: a shorter text replaces a longer one.
  if (repaint && hwnd_ != nullptr) {
    const Rect& r = rects_[static_cast<std::size_t>(field)];
    const RECT area{r.left, r.top, r.right, r.bottom};
    InvalidateRect(hwnd_, &area, TRUE);
  }
  return true;
}

void CBaseTemplateDlg::Repaint() {
  UpdateWindow(hwnd_);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CBaseTemplateDlg::ShowAutoPlayState(bool running) {
  SetBitmaps(*FindButton(kAutoPlayButton), running ? kStopLook : kAutoPlayLook);
  EnableWindow(ButtonWindow(kShowHintButton), !running && expanded_);
  EnableWindow(ButtonWindow(kPlayHintButton), !running);
  Repaint();
}

void CBaseTemplateDlg::ShowExpandedState(bool expanded) {
  SetBitmaps(*FindButton(kCollapseButton), expanded ? kCollapseLook : kExpandLook);
  Repaint();
}

Rect CBaseTemplateDlg::WindowRect() {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return Rect{r.left, r.top, r.right, r.bottom};
}

void CBaseTemplateDlg::SetWindowRect(const Rect& r) {
  SetWindowPos(hwnd_, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect CBaseTemplateDlg::ButtonRect(int buttonId) {
  const HWND b = ButtonWindow(buttonId);
  return b == nullptr ? Rect{} : RectInParent(b);
}

void CBaseTemplateDlg::MoveButton(int buttonId, const Rect& r) {
  if (HWND b = ButtonWindow(buttonId)) MoveWindow(b, r.left, r.top, r.Width(), r.Height(), TRUE);
}

void CBaseTemplateDlg::EnableButton(int buttonId, bool enabled) {
  if (HWND b = ButtonWindow(buttonId)) EnableWindow(b, enabled);
}

void CBaseTemplateDlg::SetButtonText(int buttonId, const std::string& text) {
  // The captions are part of the pictures; the text names the button for
  // assistive tools.
  if (HWND b = ButtonWindow(buttonId)) SetWindowTextA(b, text.c_str());
}

void CBaseTemplateDlg::ShowDisplayPanel(bool visible) {
  if (panel_ != nullptr) ShowWindow(panel_, visible ? SW_SHOW : SW_HIDE);
}

void CBaseTemplateDlg::OnCommand(int id) {
  if (RunSupportCommand(support_, id, core_->Screen().GameWindow())) return;
  switch (id) {
    case kProgramOptions:
    case kTrayOptions: RunOptions(); break;
    case kAbout: {
      CAboutDlg about(env_.platform.GetShell(), support_.Pages());
      about.DoModal(hwnd_);
      break;
    }
    case kTrayRestore: Restore(); break;
    case kAppExit: Close(); break;
    default: break;
  }
}

void CBaseTemplateDlg::RunOptions() {
  CProgramOptions::Services services;
  services.playSound = [this](const std::string& path) { return env_.platform.GetShell().PlaySoundFile(path); };
  services.requestRecompute = [this] { core_->GetEngine().RequestRecompute(); };
  services.appDirectory = env_.appDirectory;
  CProgramOptions dialog(env_.settings, env_.iniPath, services);
  if (dialog.DoModal(hwnd_) != IDOK) return;
  LoadSettings(env_.settings, env_.iniPath);
  ApplyAlwaysOnTop(false);
}

void CBaseTemplateDlg::OnTrayNotify(UINT iconId, UINT event) {
  if (iconId != kTrayIconId) return;
  if (event == WM_CONTEXTMENU || event == WM_RBUTTONDOWN) {
    POINT at;
    GetCursorPos(&at);
    SetForegroundWindow(hwnd_);
    const MenuHandle menu(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTrayMenu)));
    if (HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr)
      TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
    // Lets the menu close when the user clicks elsewhere afterwards.
    PostMessageA(hwnd_, WM_NULL, 0, 0);
  } else if (event == WM_LBUTTONDBLCLK) {
    Restore();
    SetForegroundWindow(hwnd_);
  }
}

void CBaseTemplateDlg::HideToTray() {
  ShowWindow(hwnd_, SW_HIDE);
  trayShown_ = Shell_NotifyIconA(NIM_ADD, &tray_) != FALSE;
}

void CBaseTemplateDlg::RemoveTrayIcon() {
  // Harmless when no icon is shown.
  if (hwnd_ != nullptr) Shell_NotifyIconA(NIM_DELETE, &tray_);
  trayShown_ = false;
}

void CBaseTemplateDlg::Restore() {
  ShowWindow(hwnd_, SW_RESTORE);
  RemoveTrayIcon();
}

void CBaseTemplateDlg::Close() {
  // Timers, AutoPlay's among them, end with the window; nothing is saved at exit.
  RemoveTrayIcon();
  if (modal_) {
    EndDialog(hwnd_, IDCANCEL);
  } else {
    DestroyWindow(hwnd_);
  }
}

}  // namespace trufflo::win32
