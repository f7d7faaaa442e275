#pragma once
// Screen capture: what a user sees on the screen, copied into a picture.
#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace trufflo {

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  /// The screen pixels of the inclusive rectangle `r` (screen coordinates)
  /// as a 24-bit picture of (r.right - r.left + 1) x (r.bottom - r.top + 1).
  /// Parts outside the screen come out black. Null for an empty rectangle.
  virtual BitmapPtr CaptureScreen(const Rect& r) = 0;
};

}  // namespace trufflo
