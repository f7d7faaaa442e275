#include "platform/win32/win32_timer_host.h"

#include <windows.h>

namespace trufflo::win32 {

namespace {

constexpr const char* kClassName = "TruffloTimerHost";

HWND Handle(std::uintptr_t w) { return reinterpret_cast<HWND>(w); }

LRESULT CALLBACK TimerWindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    auto* host = reinterpret_cast<Win32TimerHost*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    if (host != nullptr) host->OnTimerMessage(static_cast<int>(wParam));
    return 0;
  }
  return DefWindowProcA(w, message, wParam, lParam);
}

void RegisterTimerClass() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = TimerWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);  // fails harmlessly when an earlier host registered it
}

}  // namespace

Win32TimerHost::Win32TimerHost(TimerSink& sink) : sink_(sink) {
  RegisterTimerClass();
  const HWND w = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
  if (w != nullptr) SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  window_ = reinterpret_cast<std::uintptr_t>(w);
}

Win32TimerHost::~Win32TimerHost() {
  if (window_ == 0) return;
  SetWindowLongPtrA(Handle(window_), GWLP_USERDATA, 0);
  DestroyWindow(Handle(window_));
}

void Win32TimerHost::SetTimer(int id, std::uint32_t intervalMs) {
  if (window_ != 0) ::SetTimer(Handle(window_), static_cast<UINT_PTR>(id), intervalMs, nullptr);
}

void Win32TimerHost::KillTimer(int id) {
  if (window_ != 0) ::KillTimer(Handle(window_), static_cast<UINT_PTR>(id));
}

void Win32TimerHost::PumpMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

}  // namespace trufflo::win32
