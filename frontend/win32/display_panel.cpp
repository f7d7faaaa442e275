#include "frontend/win32/display_panel.h"

#include <commctrl.h>

#include <utility>

#include "frontend/win32/win_handles.h"

namespace trufflo::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;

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

void CDisplayPanel::Attach(HWND dialog, int id, Paint paint) {
  hwnd_ = GetDlgItem(dialog, id);
  paint_ = std::move(paint);
  if (hwnd_ != nullptr) SetWindowSubclass(hwnd_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void CDisplayPanel::Invalidate() {
  if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CDisplayPanel::Show(bool visible) {
  if (hwnd_ != nullptr) ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

void CDisplayPanel::Move(const Rect& r) {
  if (hwnd_ != nullptr) SetWindowPos(hwnd_, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CDisplayPanel::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<CDisplayPanel*>(ref);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // every paint covers the whole panel
    case WM_PAINT:
      if (self->paint_) {
        self->OnPaint();
        return 0;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, Proc, kSubclassId);
      self->hwnd_ = nullptr;
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

void CDisplayPanel::OnPaint() {
  const PaintScope paint(hwnd_);
  RECT client;
  GetClientRect(hwnd_, &client);
  const BitmapPtr picture = paint_(client.right, client.bottom);
  if (!picture) return;
  // Composed off-screen, copied to the screen in one piece.
  const MemoryDc memory(CreateCompatibleDC(paint.Dc()));
  const BitmapHandle buffer(CreateCompatibleBitmap(paint.Dc(), client.right, client.bottom));
  const Selection selected(memory.get(), buffer.get());
  DrawPicture(memory.get(), 0, 0, *picture);
  BitBlt(paint.Dc(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace trufflo::win32
