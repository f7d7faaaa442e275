#pragma once
// The program's menus on the Win32 API, built at run time from the shared
// menu table (app/core/commands.h): the main window's menu bar and the
// tray icon's popup.
#include <windows.h>

#include "app/core/commands.h"
#include "frontend/win32/win_handles.h"

namespace trufflo::win32 {

/// A popup menu of the table's items (null when the system has no room for it).
MenuHandle BuildPopupMenu(const Menu& table);
/// The menu bar: one popup per menu of kMenuBar, left to right.
MenuHandle BuildMenuBar();

}  // namespace trufflo::win32
