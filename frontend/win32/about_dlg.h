#pragma once
// CAboutDlg on the Win32 API: "About Trufflo" (template 100), the program's
// line, its notices and two links (the maker's website and its support
// address) that open in the browser.
#include <windows.h>

#include "app/core/support_library.h"
#include "frontend/win32/dialog_host.h"
#include "frontend/win32/win_handles.h"
#include "platform/shell.h"

namespace trufflo::win32 {

class CAboutDlg final : private DialogHost<CAboutDlg> {
 public:
  CAboutDlg(Shell& shell, SupportPages pages) : shell_(shell), pages_(std::move(pages)) {}

  /// Runs the box modally over `owner`.
  INT_PTR DoModal(HWND owner);
  /// Creates the box without a modal loop (tests); DestroyWindow ends it.
  HWND Create(HWND owner);

 private:
  friend class DialogHost<CAboutDlg>;
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();
  void Paint();
  /// The client rectangle of a link control in the box's client coordinates.
  RECT LinkRect(int id) const;
  /// The link under the cursor: 1062, 1063 or 0.
  int LinkAtCursor() const;

  Shell& shell_;
  SupportPages pages_;
  FontHandle small_;
};

}  // namespace trufflo::win32
