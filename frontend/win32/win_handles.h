#pragma once
// Owning wrappers for the window system's handles that the frontend creates
// (GDI objects, memory device contexts, menus) and a scoped selection of an
// object into a device context. Windows that dialogs create are the
// dialog's, and resources loaded shared are the system's: neither is wrapped.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace trufflo::win32 {

struct GdiObjectDeleter {
  void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
template <typename H>
using GdiObject = std::unique_ptr<std::remove_pointer_t<H>, GdiObjectDeleter>;
using BitmapHandle = GdiObject<HBITMAP>;
using FontHandle = GdiObject<HFONT>;

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
/// A memory device context.
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

/// Selects an object into a device context and puts the previous one back
/// at the end of the scope.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

/// BeginPaint and EndPaint of one WM_PAINT.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &ps_); }
  ~PaintScope() { EndPaint(window_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_ = nullptr;
};

/// A numbered bitmap resource of the executable (null when missing).
inline BitmapHandle LoadBitmapResource(int id) {
  return BitmapHandle(static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
}

/// A numbered icon resource of the executable at a size (0 x 0: the system's
/// icon size); shared, so the system owns it.
inline HICON SharedIcon(int id, int size = 0) {
  return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size,
                                       size == 0 ? (LR_DEFAULTSIZE | LR_SHARED) : LR_SHARED));
}

}  // namespace trufflo::win32
