#include "frontend/win32/bitmap_btn.h"

#include <commctrl.h>

namespace trufflo::win32 {

namespace {
constexpr UINT_PTR kSubclassId = 1;
}

void CBitmapBtn::Attach(HWND dialog) {
  hwnd_ = GetDlgItem(dialog, id_);
  if (hwnd_ == nullptr) return;
  const LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  // Drawn by the window as pictures, and passed over by the Tab key.
  SetWindowLongPtrA(hwnd_, GWL_STYLE, (style & ~(BS_TYPEMASK | WS_TABSTOP)) | BS_OWNERDRAW);
  SetWindowSubclass(hwnd_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  lit_ = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void CBitmapBtn::SetBitmaps(const ButtonPictures& looks) {
  looks_ = looks;
  const int numbers[4] = {looks.normal, looks.hover, looks.pressed, looks.disabled};
  for (std::size_t i = 0; i < 4; ++i) pictures_[i] = LoadBitmapResource(numbers[i]);
  lit_ = false;
  if (hwnd_ != nullptr && GetCapture() == hwnd_) ReleaseCapture();
}

void CBitmapBtn::Draw(const DRAWITEMSTRUCT& item) const {
  const int shown = trufflo::ShownPicture(looks_, (item.itemState & ODS_SELECTED) != 0, lit_,
                                          (item.itemState & ODS_DISABLED) == 0);
  const int numbers[4] = {looks_.normal, looks_.hover, looks_.pressed, looks_.disabled};
  for (std::size_t i = 0; i < 4; ++i) {
    if (numbers[i] != shown || !pictures_[i]) continue;
    // 1:1, no focus frame, no text: the caption is part of the picture.
    const MemoryDc memory(CreateCompatibleDC(item.hDC));
    const Selection picture(memory.get(), pictures_[i].get());
    BitBlt(item.hDC, 0, 0, item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top, memory.get(),
           0, 0, SRCCOPY);
    return;
  }
}

int CBitmapBtn::ShownPicture() const {
  if (hwnd_ == nullptr) return 0;
  const bool pressed = (SendMessageA(hwnd_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  return trufflo::ShownPicture(looks_, pressed, lit_, IsWindowEnabled(hwnd_) != FALSE);
}

LRESULT CALLBACK CBitmapBtn::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<CBitmapBtn*>(ref);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, Proc, kSubclassId);
    self->hwnd_ = nullptr;
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT CBitmapBtn::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers the button
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
      return TRUE;
    case WM_MOUSEMOVE: {
      const LRESULT result = DefSubclassProc(hwnd_, message, wParam, lParam);
      // A drag that began elsewhere does not light the button.
      if ((wParam & MK_LBUTTON) != 0 && !lit_) return result;
      if (!lit_ && GetActiveWindow() != nullptr) {
        lit_ = true;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      // Told when the pointer leaves, which puts the light out.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
      TrackMouseEvent(&track);
      return result;
    }
    case WM_MOUSELEAVE:
    case WM_KILLFOCUS:
      if (lit_) {
        lit_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

}  // namespace trufflo::win32
