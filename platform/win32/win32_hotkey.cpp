#include "platform/win32/win32_hotkey.h"

#include <windows.h>

#include "platform/log.h"

namespace trufflo::win32 {
namespace {

constexpr const char* kClassName = "TruffloHotkey";
/// The hotkey's identifier: an application's own are 0x0000 to 0xBFFF.
constexpr int kHotkeyId = 1;

HWND Handle(std::uintptr_t w) { return reinterpret_cast<HWND>(w); }

LRESULT CALLBACK HotkeyWindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOTKEY) {
    auto* hotkey = reinterpret_cast<Win32Hotkey*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    if (hotkey != nullptr && static_cast<int>(wParam) == kHotkeyId) hotkey->OnHotkeyMessage();
    return 0;
  }
  return DefWindowProcA(w, message, wParam, lParam);
}

UINT VirtualKeyOf(HotkeyKey key) {
  switch (key) {
    case HotkeyKey::Pause: return VK_PAUSE;
    case HotkeyKey::ScrollLock: return VK_SCROLL;
    default: break;
  }
  return VK_F1 + static_cast<UINT>(static_cast<int>(key) - static_cast<int>(HotkeyKey::F1));
}

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = n > 0 && text != nullptr ? std::string(text, n) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

}  // namespace

Win32Hotkey::~Win32Hotkey() {
  Unregister();
  if (window_ == 0) return;
  SetWindowLongPtrA(Handle(window_), GWLP_USERDATA, 0);
  DestroyWindow(Handle(window_));
}

bool Win32Hotkey::Register(const Hotkey& hotkey, std::string& why) {
  Unregister();
  if (window_ == 0) {
    // WM_HOTKEY is posted to the window given to RegisterHotKey, or with no
    // window to the registering thread's queue as a thread message. The main
    // window runs as a dialog, and the dialog's own message loop (and any
    // modal loop: a message box, the options dialog) dispatches only
    // messages that have a window: a thread message would be dropped. So the
    // key gets a message-only window of its own, created on the thread that
    // registers (the user-interface thread); every loop on that thread
    // dispatches to it, whichever window has the focus.
    WNDCLASSA wc{};
    wc.lpfnWndProc = HotkeyWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);  // fails harmlessly when registered before
    const HWND w = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    if (w == nullptr) {
      why = "no window for the stop key " + HotkeyName(hotkey) + ": " + SystemMessage(GetLastError());
      Log().Write("win32.hotkey", why);
      return false;
    }
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_ = reinterpret_cast<std::uintptr_t>(w);
  }
  UINT modifiers = 0;
  if ((hotkey.modifiers & kHotkeyCtrl) != 0) modifiers |= MOD_CONTROL;
  if ((hotkey.modifiers & kHotkeyAlt) != 0) modifiers |= MOD_ALT;
  if ((hotkey.modifiers & kHotkeyShift) != 0) modifiers |= MOD_SHIFT;
  // Unlike an X grab, a Windows hotkey ignores the lock keys' states: one
  // registration covers NumLock, CapsLock and ScrollLock on or off.
  if (!RegisterHotKey(Handle(window_), kHotkeyId, modifiers, VirtualKeyOf(hotkey.key))) {
    const DWORD error = GetLastError();
    // ERROR_HOTKEY_ALREADY_REGISTERED (1409): another program (or the
    // system) holds the same key and modifiers.
    why = error == ERROR_HOTKEY_ALREADY_REGISTERED
              ? "the key " + HotkeyName(hotkey) + " is taken by another program"
              : "the stop key " + HotkeyName(hotkey) + " could not be registered: " + SystemMessage(error);
    Log().Write("win32.hotkey", why);
    return false;
  }
  registered_ = true;
  pressed_ = false;
  LogLine("win32.hotkey", [&] { return "registered " + HotkeyName(hotkey); });
  return true;
}

void Win32Hotkey::Unregister() {
  if (!registered_) return;
  UnregisterHotKey(Handle(window_), kHotkeyId);
  registered_ = false;
}

bool Win32Hotkey::TakePress() {
  const bool pressed = pressed_;
  pressed_ = false;
  return pressed;
}

}  // namespace trufflo::win32
