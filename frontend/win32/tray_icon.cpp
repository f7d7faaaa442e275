#include "frontend/win32/tray_icon.h"

#include "frontend/win32/menus.h"

namespace trufflo::win32 {

void CTrayIcon::Init(HWND owner, UINT id, UINT message, HICON icon, const char* tip) {
  data_.cbSize = sizeof data_;
  data_.hWnd = owner;
  data_.uID = id;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = message;
  data_.hIcon = icon;
  lstrcpynA(data_.szTip, tip, sizeof data_.szTip);
}

bool CTrayIcon::Show() {
  shown_ = data_.hWnd != nullptr && Shell_NotifyIconA(NIM_ADD, &data_) != FALSE;
  return shown_;
}

void CTrayIcon::Remove() {
  if (data_.hWnd != nullptr && IsWindow(data_.hWnd)) Shell_NotifyIconA(NIM_DELETE, &data_);
  shown_ = false;
}

void CTrayIcon::ShowMenu(const Menu& menu) {
  POINT at;
  GetCursorPos(&at);
  SetForegroundWindow(data_.hWnd);
  if (const MenuHandle popup = BuildPopupMenu(menu))
    TrackPopupMenu(popup.get(), TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, data_.hWnd, nullptr);
  // Lets the menu close when the user clicks elsewhere afterwards.
  PostMessageA(data_.hWnd, WM_NULL, 0, 0);
}

}  // namespace trufflo::win32
