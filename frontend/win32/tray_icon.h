#pragma once
// The tray icon on the Win32 API: shown while the main window hides after a
// minimise, with the tray menu at a right-click; its events reach the owner
// window as messages.
#include <windows.h>
#include <shellapi.h>

#include "app/core/commands.h"

namespace trufflo::win32 {

class CTrayIcon {
 public:
  CTrayIcon() = default;
  ~CTrayIcon() { Remove(); }
  CTrayIcon(const CTrayIcon&) = delete;
  CTrayIcon& operator=(const CTrayIcon&) = delete;

  /// The icon `id` of `owner`, its events sent as `message`, with `icon` and tip `tip`.
  void Init(HWND owner, UINT id, UINT message, HICON icon, const char* tip);
  /// Adds the icon to the tray; false when the shell refused it.
  bool Show();
  /// Takes the icon out of the tray; harmless when none is shown.
  void Remove();
  bool Shown() const { return shown_; }
  UINT Id() const { return data_.uID; }
  /// Shows `menu` at the pointer; its commands reach the owner as WM_COMMAND.
  void ShowMenu(const Menu& menu);

 private:
  NOTIFYICONDATAA data_{};
  bool shown_ = false;
};

}  // namespace trufflo::win32
