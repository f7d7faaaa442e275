#pragma once
// CBitmapBtn on the Win32 API: a push button of a dialog drawn as one of
// four pictures (normal, hover, pressed, disabled), lit while the pointer
// is over it, with a hand cursor. The button window is the dialog's; the
// object draws it and follows its mouse messages.
#include <windows.h>

#include <array>

#include "frontend/win32/win_handles.h"
#include "ui/forms/skin_looks.h"

namespace trufflo::win32 {

class CBitmapBtn {
 public:
  /// The button of dialog control `id`.
  explicit CBitmapBtn(int id) : id_(id) {}
  CBitmapBtn(const CBitmapBtn&) = delete;
  CBitmapBtn& operator=(const CBitmapBtn&) = delete;

  /// Takes over control `Id()` of `dialog`: drawn by the dialog as pictures
  /// (WM_DRAWITEM), passed over by the Tab key; the default push button
  /// starts lit, until the pointer has passed over it.
  void Attach(HWND dialog);
  /// Takes the four pictures by resource number; the button goes back to idle.
  void SetBitmaps(const ButtonPictures& looks);
  /// Draws the picture for the item's state (the dialog's WM_DRAWITEM).
  void Draw(const DRAWITEMSTRUCT& item) const;
  /// The resource number of the picture the button shows now.
  int ShownPicture() const;

  int Id() const { return id_; }
  /// The button's window; null before Attach and after it is destroyed.
  HWND Window() const { return hwnd_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  int id_;
  HWND hwnd_ = nullptr;
  ButtonPictures looks_{};
  std::array<BitmapHandle, 4> pictures_;
  bool lit_ = false;
};

}  // namespace trufflo::win32
