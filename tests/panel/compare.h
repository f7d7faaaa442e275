#pragma once
// Comparing composed pictures pixel by pixel, with a readable failure.
#include <string>

#include "platform/bitmap.h"

namespace trufflo::testing {

/// "" when both pictures have the same size and pixels, otherwise what differs first.
inline std::string FirstDifference(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return "size " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " vs " +
           std::to_string(b.Width()) + "x" + std::to_string(b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a.GetPixel(x, y)) +
               " vs " + std::to_string(b.GetPixel(x, y));
  return "";
}

}  // namespace trufflo::testing
