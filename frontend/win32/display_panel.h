#pragma once
// The display panel on the Win32 main window: a static control of the
// dialog that shows what PalloDisplay composes, copied to the screen in one
// piece at every paint.
#include <windows.h>

#include <functional>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace trufflo::win32 {

class CDisplayPanel {
 public:
  /// Composes the panel at the given size (one paint of the panel's rules);
  /// null paints nothing.
  using Paint = std::function<BitmapPtr(int width, int height)>;

  CDisplayPanel() = default;
  CDisplayPanel(const CDisplayPanel&) = delete;
  CDisplayPanel& operator=(const CDisplayPanel&) = delete;

  /// Takes over control `id` of `dialog`, painting it with `paint`.
  void Attach(HWND dialog, int id, Paint paint);
  /// The panel's window; null before Attach and after it is destroyed.
  HWND Window() const { return hwnd_; }
  /// Asks for a repaint.
  void Invalidate();
  void Show(bool visible);
  /// Moves the panel to a client rectangle of the dialog.
  void Move(const Rect& client);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref);
  void OnPaint();

  HWND hwnd_ = nullptr;
  Paint paint_;
};

}  // namespace trufflo::win32
