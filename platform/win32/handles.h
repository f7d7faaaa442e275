#pragma once
// Window handles of the Win32 backend: an HWND is carried through the
// platform layer as its numeric value (a WindowId), and turned back into a
// handle only here. Included by the backend's sources only.
#include <windows.h>

#include <cstdint>

#include "platform/window_system.h"

namespace trufflo::win32 {

/// The handle a WindowId names (null for kNoWindow).
inline HWND ToHwnd(WindowId w) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w)); }

/// The WindowId of a handle (kNoWindow for null).
inline WindowId ToWindowId(HWND h) { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(h)); }

}  // namespace trufflo::win32
