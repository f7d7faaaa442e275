#include "platform/win32/win32_input.h"

#include <windows.h>

#include <cmath>
#include <cstdint>

namespace trufflo::win32 {

namespace {

constexpr double kNormalisedMax = 65535.0;
/// How long after our own move a button event repeats its position.
constexpr unsigned long kMoveKeptMs = 1000;

/// The pixel a normalised coordinate names on a screen `screenPixels` wide.
int PixelOf(int normalised, int screenPixels) {
  if (screenPixels <= 1) return 0;
  return static_cast<int>(std::lround(static_cast<double>(normalised) * (screenPixels - 1) / kNormalisedMax));
}

void Send(INPUT& input) { SendInput(1, &input, sizeof(INPUT)); }

}  // namespace

int SystemAbsoluteCoordinate(int pixel, int screenPixels) {
  if (screenPixels <= 0) return 0;
  const std::int64_t v = ((2 * static_cast<std::int64_t>(pixel) + 1) * 65536) / (2 * static_cast<std::int64_t>(screenPixels));
  return static_cast<int>(v);
}

void Win32Input::MoveAbsolute(int normalisedX, int normalisedY) {
  const ScreenSize s = PrimaryScreenSize();
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = SystemAbsoluteCoordinate(PixelOf(normalisedX, s.width), s.width);
  input.mi.dy = SystemAbsoluteCoordinate(PixelOf(normalisedY, s.height), s.height);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Send(input);
  moved_ = true;
  movedX_ = input.mi.dx;
  movedY_ = input.mi.dy;
  movedTick_ = GetTickCount();
}

void Win32Input::SendButton(MouseButton button, bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  switch (button) {
    case MouseButton::Left: input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
    case MouseButton::Right: input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
    case MouseButton::Middle: input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
  }
  if (moved_ && GetTickCount() - movedTick_ < kMoveKeptMs) {
    input.mi.dx = movedX_;
    input.mi.dy = movedY_;
    input.mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  Send(input);
}

void Win32Input::SendKey(KeyCode key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(key);
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  Send(input);
}

Point Win32Input::CursorPos() {
  POINT p{};
  if (GetCursorPos(&p) == FALSE) return Point{};
  return Point{p.x, p.y};
}

void Win32Input::SetCursorPos(Point p) { ::SetCursorPos(p.x, p.y); }

bool Win32Input::IsPhysicalButtonDown(MouseButton button) {
  int vk = VK_LBUTTON;
  if (button == MouseButton::Right) vk = VK_RBUTTON;
  if (button == MouseButton::Middle) vk = VK_MBUTTON;
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

bool Win32Input::ButtonsSwapped() { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

ScreenSize Win32Input::PrimaryScreenSize() {
  return ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace trufflo::win32
