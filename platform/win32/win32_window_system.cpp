#include "platform/win32/win32_window_system.h"

#include "platform/win32/handles.h"

namespace trufflo::win32 {

namespace {

BOOL CALLBACK CollectWindow(HWND h, LPARAM list) {
  reinterpret_cast<std::vector<WindowId>*>(list)->push_back(ToWindowId(h));
  return TRUE;
}

int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi;
}

/// SetWindowPos with a new size (`flags` without SWP_NOSIZE) or a new
/// top-left (with it). Wine 8 maps both, set on another process's window,
/// from the system's dpi to 96, whatever either process declared (measured
/// at 144 dpi: 900 x 600 came out 600 x 400, 300,240 came out 200,160): when
/// exactly that came out, the window is asked again with the values scaled
/// up, which then come out as asked.
bool PlaceWindow(HWND h, int a, int b, UINT flags) {
  const bool size = (flags & SWP_NOSIZE) == 0;
  const auto set = [&](int u, int v) {
    return SetWindowPos(h, nullptr, size ? 0 : u, size ? 0 : v, size ? u : 0, size ? v : 0, flags) != FALSE;
  };
  if (!set(a, b)) return false;
  const int dpi = SystemDpi();
  RECT r;
  if (dpi <= 96 || GetWindowRect(h, &r) == FALSE) return true;
  const int u = size ? r.right - r.left : r.left, v = size ? r.bottom - r.top : r.top;
  if ((u != a || v != b) && u == MulDiv(a, 96, dpi) && v == MulDiv(b, 96, dpi))
    return set(MulDiv(a, dpi, 96), MulDiv(b, dpi, 96));
  return true;
}

}  // namespace

std::vector<WindowId> Win32WindowSystem::TopLevelWindows() {
  std::vector<WindowId> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool Win32WindowSystem::IsWindow(WindowId w) { return w != kNoWindow && ::IsWindow(ToHwnd(w)) != FALSE; }

std::string Win32WindowSystem::ClassName(WindowId w) {
  if (w == kNoWindow) return {};
  char name[257];
  const int n = GetClassNameA(ToHwnd(w), name, static_cast<int>(sizeof name));
  return n > 0 ? std::string(name, static_cast<std::size_t>(n)) : std::string();
}

std::string Win32WindowSystem::Title(WindowId w) {
  if (w == kNoWindow) return {};
  const HWND h = ToHwnd(w);
  const int length = GetWindowTextLengthA(h);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int n = GetWindowTextA(h, text.data(), length + 1);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

bool Win32WindowSystem::IsVisible(WindowId w) { return w != kNoWindow && IsWindowVisible(ToHwnd(w)) != FALSE; }

bool Win32WindowSystem::IsMinimised(WindowId w) { return w != kNoWindow && IsIconic(ToHwnd(w)) != FALSE; }

bool Win32WindowSystem::OuterRect(WindowId w, Rect& out) {
  RECT r;
  if (w == kNoWindow || GetWindowRect(ToHwnd(w), &r) == FALSE) return false;
  out = Rect{r.left, r.top, r.right, r.bottom};
  return true;
}

bool Win32WindowSystem::ClientRect(WindowId w, Rect& out) {
  // The client rectangle comes in client coordinates; its corner is
  // mapped to the screen.
  RECT r;
  POINT corner{0, 0};
  if (w == kNoWindow || GetClientRect(ToHwnd(w), &r) == FALSE || ClientToScreen(ToHwnd(w), &corner) == FALSE)
    return false;
  out = Rect{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
  return true;
}

std::vector<WindowId> Win32WindowSystem::Descendants(WindowId w) {
  std::vector<WindowId> windows;
  if (w == kNoWindow) return windows;
  EnumChildWindows(ToHwnd(w), CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

WindowId Win32WindowSystem::WindowAtPoint(Point screen) {
  return ToWindowId(WindowFromPoint(POINT{screen.x, screen.y}));
}

WindowId Win32WindowSystem::Parent(WindowId w) {
  return w == kNoWindow ? kNoWindow : ToWindowId(GetAncestor(ToHwnd(w), GA_PARENT));
}

WindowId Win32WindowSystem::DesktopWindow() { return ToWindowId(GetDesktopWindow()); }

WindowId Win32WindowSystem::ForegroundWindow() { return ToWindowId(GetForegroundWindow()); }

bool Win32WindowSystem::SetForegroundWindow(WindowId w) {
  return w != kNoWindow && ::SetForegroundWindow(ToHwnd(w)) != FALSE;
}

bool Win32WindowSystem::ResizeWindow(WindowId w, int width, int height) {
  if (w == kNoWindow) return false;
  return PlaceWindow(ToHwnd(w), width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

bool Win32WindowSystem::MoveWindow(WindowId w, Point topLeft) {
  if (w == kNoWindow) return false;
  return PlaceWindow(ToHwnd(w), topLeft.x, topLeft.y, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

bool Win32WindowSystem::SetTopmost(WindowId w, bool topmost) {
  if (w == kNoWindow) return false;
  return SetWindowPos(ToHwnd(w), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
}

}  // namespace trufflo::win32
