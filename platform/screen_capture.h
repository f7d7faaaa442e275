#pragma once
// Screen capture: what a user sees on the screen, copied into a picture.
#include <string>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace trufflo {

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  /// The screen pixels of the inclusive rectangle `r` (screen coordinates)
  /// as a 24-bit picture of (r.right - r.left + 1) x (r.bottom - r.top + 1).
  /// Parts outside the screen come out black. Null for an empty rectangle,
  /// and when the screen cannot be read (never a black picture in its place).
  virtual BitmapPtr CaptureScreen(const Rect& r) = 0;
  /// Why the screen could not be read at the last capture, in words fit to
  /// show the user; empty when it could.
  virtual std::string CaptureFailure() const { return {}; }
};

}  // namespace trufflo
