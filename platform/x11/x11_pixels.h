#pragma once
// Pixels as an X server hands them out (a ZPixmap XImage) turned into the
// program's 24-bit blue-green-red rows. Kept apart from the server so that
// every layout can be checked, including the ones no local server shows.
#include <array>
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/colour.h"

namespace trufflo::x11 {

/// How the pixels of one image are laid out: what XImage reports.
struct PixelLayout {
  /// 8, 16, 24 or 32 bits per pixel.
  int bitsPerPixel = 32;
  /// Byte order of a multi-byte pixel: most significant byte first.
  bool msbFirst = false;
  /// Colour masks of a true-colour visual. All zero for an indexed
  /// (palette) visual, whose pixel values look up `palette`.
  unsigned long redMask = 0xFF0000;
  unsigned long greenMask = 0x00FF00;
  unsigned long blueMask = 0x0000FF;
  /// Colours of pixel values 0..255 of an indexed visual.
  const std::array<Bgra, 256>* palette = nullptr;
};

/// Converts `width` pixels of `src` into `width` blue, green, red triples at
/// `dst`. A channel of fewer than 8 bits is widened by repeating its bits
/// (5-bit 31 becomes 255, 16 becomes 132), so full and zero stay exact.
void ConvertRow(const std::uint8_t* src, int width, const PixelLayout& layout, std::uint8_t* dst);

/// Copies an image of `width` x `height` pixels, `bytesPerLine` apart, into
/// `out` at column `outX`, row `outY` (from the top). The caller keeps the
/// area inside `out`, a 24-bit picture.
void CopyImage(const std::uint8_t* data, int width, int height, int bytesPerLine, const PixelLayout& layout,
               Bitmap& out, int outX, int outY);

}  // namespace trufflo::x11
