#include "frontend/win32/about_dlg.h"

#include <string>

#include "app/core/commands.h"
#include "frontend/win32/main_window.h"

namespace trufflo::win32 {

INT_PTR CAboutDlg::DoModal(HWND owner) { return RunModal(kAboutTemplate, owner); }

HWND CAboutDlg::Create(HWND owner) { return CreateModeless(kAboutTemplate, owner); }

void CAboutDlg::OnInitDialog() {
  // The notices in a small font (height 11, width 5, weight 200), alive while the box is open.
  small_.reset(CreateFontA(11, 5, 0, 0, 200, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr));
  for (const auto& [id, text] : {std::pair{kAboutLegalNotice, kAboutLegal}, std::pair{kAboutTrademarkNotice, kAboutTrademarks}}) {
    const HWND field = GetDlgItem(hwnd_, id);
    SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(small_.get()), FALSE);
    SetWindowTextA(field, text);
  }
}

RECT CAboutDlg::LinkRect(int id) const {
  RECT r{};
  const HWND link = GetDlgItem(hwnd_, id);
  if (link == nullptr) return r;
  GetWindowRect(link, &r);
  MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int CAboutDlg::LinkAtCursor() const {
  POINT at;
  GetCursorPos(&at);
  ScreenToClient(hwnd_, &at);
  for (const int id : {kAboutWebsiteLink, kAboutContactLink}) {
    const RECT r = LinkRect(id);
    if (PtInRect(&r, at)) return id;
  }
  return 0;
}

void CAboutDlg::Paint() {
  const PaintScope paint(hwnd_);
  const HDC dc = paint.Dc();
  const Selection font(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd_, WM_GETFONT, 0, 0)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 255));
  const std::string host = UrlHost(pages_.makerSite);
  for (const auto& [id, text] : {std::pair{kAboutWebsiteLink, host}, std::pair{kAboutContactLink, pages_.supportMail}}) {
    RECT r = LinkRect(id);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_SINGLELINE);
  }
}

INT_PTR CAboutDlg::Handle(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return TRUE;
    case WM_SETCURSOR:
      // Only the links themselves, not their labels, show the hand.
      if (LinkAtCursor() != 0) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
        SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_LBUTTONDOWN: {
      const int link = LinkAtCursor();
      if (link == kAboutWebsiteLink) shell_.OpenUrl(MakerHomePage(pages_));
      if (link == kAboutContactLink) shell_.OpenUrl(MakerContactPage(pages_));
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(hwnd_, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace trufflo::win32
