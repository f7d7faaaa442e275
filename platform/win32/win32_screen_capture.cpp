#include "platform/win32/win32_screen_capture.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace trufflo::win32 {

namespace {

/// Releases what one capture holds, in reverse order of taking it.
struct CaptureResources {
  HDC screen = nullptr;
  HDC memory = nullptr;
  HBITMAP section = nullptr;
  HGDIOBJ previous = nullptr;
  ~CaptureResources() {
    if (previous != nullptr) SelectObject(memory, previous);
    if (section != nullptr) DeleteObject(section);
    if (memory != nullptr) DeleteDC(memory);
    if (screen != nullptr) ReleaseDC(nullptr, screen);
  }
};

}  // namespace

BitmapPtr Win32ScreenCapture::CaptureScreen(const Rect& r) {
  const std::int64_t w64 = static_cast<std::int64_t>(r.right) - r.left + 1;
  const std::int64_t h64 = static_cast<std::int64_t>(r.bottom) - r.top + 1;
  if (w64 < 1 || h64 < 1 || w64 > INT32_MAX || h64 > INT32_MAX) return nullptr;
  const int w = static_cast<int>(w64);
  const int h = static_cast<int>(h64);
  BitmapPtr out = Bitmap::Create(w, h, 24);  // zeroed: black
  if (out == nullptr) return nullptr;

  const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const std::int64_t left = std::max<std::int64_t>(r.left, vx);
  const std::int64_t top = std::max<std::int64_t>(r.top, vy);
  const std::int64_t right = std::min<std::int64_t>(r.right, static_cast<std::int64_t>(vx) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1);
  const std::int64_t bottom = std::min<std::int64_t>(r.bottom, static_cast<std::int64_t>(vy) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
  if (left > right || top > bottom) return out;
  const int cw = static_cast<int>(right - left + 1);
  const int ch = static_cast<int>(bottom - top + 1);

  CaptureResources res;
  res.screen = GetDC(nullptr);
  if (res.screen == nullptr) return out;
  res.memory = CreateCompatibleDC(res.screen);
  if (res.memory == nullptr) return out;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = cw;
  info.bmiHeader.biHeight = -ch;  // top-down: row 0 is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  res.section = CreateDIBSection(res.screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (res.section == nullptr || bits == nullptr) return out;
  res.previous = SelectObject(res.memory, res.section);
  // CAPTUREBLT takes layered windows in, as the user sees them.
  if (BitBlt(res.memory, 0, 0, cw, ch, res.screen, static_cast<int>(left), static_cast<int>(top),
             SRCCOPY | CAPTUREBLT) == FALSE)
    return out;
  GdiFlush();

  const std::size_t stride = ((static_cast<std::size_t>(cw) * 24 + 31) / 32) * 4;
  const int dx = static_cast<int>(left - r.left);
  const int dy = static_cast<int>(top - r.top);
  for (int y = 0; y < ch; ++y)
    std::memcpy(out->TopRow(dy + y) + static_cast<std::size_t>(dx) * 3,
                static_cast<const std::uint8_t*>(bits) + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(cw) * 3);
  return out;
}

}  // namespace trufflo::win32
