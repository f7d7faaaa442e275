#pragma once
// The link between a dialog template of the executable's resources and the
// C++ object that handles its messages: `T` gets OnInitDialog() and
// Handle(message, wParam, lParam) (the dialog procedure's answer), and
// finds its window in hwnd_. The window is the dialog manager's; the object
// only borrows its handle while it exists.
#include <windows.h>

namespace trufflo::win32 {

template <typename T>
class DialogHost {
 public:
  /// Runs template `templateId` modally over `owner`; EndDialog's result.
  INT_PTR RunModal(int templateId, HWND owner) {
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), owner, Proc, Self());
  }
  /// Creates template `templateId` without a modal loop (tests); null on failure.
  HWND CreateModeless(int templateId, HWND owner) {
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), owner, Proc, Self());
  }

 protected:
  DialogHost() = default;
  ~DialogHost() = default;

  HWND hwnd_ = nullptr;

 private:
  LPARAM Self() { return reinterpret_cast<LPARAM>(static_cast<T*>(this)); }

  static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      auto* self = reinterpret_cast<T*>(lParam);
      SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
      self->hwnd_ = hwnd;
      self->OnInitDialog();
      return TRUE;
    }
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (self == nullptr) return FALSE;
    if (message == WM_NCDESTROY) {
      // The window is gone: the object keeps no handle to it.
      SetWindowLongPtrA(hwnd, DWLP_USER, 0);
      self->hwnd_ = nullptr;
      return FALSE;
    }
    return self->Handle(message, wParam, lParam);
  }
};

}  // namespace trufflo::win32
