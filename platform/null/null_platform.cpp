#include "platform/null/null_platform.h"

#include <cstdint>

namespace trufflo {

BitmapPtr NullScreenCapture::CaptureScreen(const Rect& r) {
  const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left + 1;
  const std::int64_t h = static_cast<std::int64_t>(r.bottom) - r.top + 1;
  if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX) return nullptr;
  return Bitmap::Create(static_cast<int>(w), static_cast<int>(h), 24);  // zeroed: black
}

}  // namespace trufflo
