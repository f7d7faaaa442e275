#pragma once
// Bitmap: the program's picture object. Where the window system hands out
// bitmap handles, we hand out an owned value in device-independent form
// (the layout a DIB section has), so that captures, resources and image
// buffers copy rows without any conversion.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/colour.h"

namespace trufflo {

class Bitmap {
 public:
  /// A new picture of width x height at 1, 4, 8 or 24 bits per pixel, pixel
  /// bytes and palette zeroed. Null for a size below 1, a size whose pixel
  /// data would not fit in 2^31 bytes, or another depth.
  static std::unique_ptr<Bitmap> Create(int width, int height, int bitsPerPixel);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  /// Bytes per stored row, padded to a multiple of 4.
  std::uint32_t Stride() const { return stride_; }
  /// Number of palette entries: 2, 16 or 256 for palette depths, 0 for 24 bits.
  int PaletteSize() const { return static_cast<int>(palette_.size()); }

  std::vector<Bgra>& Palette() { return palette_; }
  const std::vector<Bgra>& Palette() const { return palette_; }

  /// All pixel rows, bottom row first, Stride() bytes each.
  std::vector<std::uint8_t>& Bits() { return bits_; }
  const std::vector<std::uint8_t>& Bits() const { return bits_; }

  /// Stored row `row` (0 is the bottom row). The caller keeps row in range.
  std::uint8_t* StoredRow(int row) { return bits_.data() + static_cast<std::size_t>(row) * stride_; }
  const std::uint8_t* StoredRow(int row) const {
    return bits_.data() + static_cast<std::size_t>(row) * stride_;
  }
  /// Row y counted from the top, as every picture operation addresses pixels.
  std::uint8_t* TopRow(int y) { return StoredRow(height_ - 1 - y); }
  const std::uint8_t* TopRow(int y) const { return StoredRow(height_ - 1 - y); }

  /// Colour of pixel (x, y), y from the top; palette pictures answer the
  /// palette colour. Outside the picture: 0.
  Colour GetPixel(int x, int y) const;
  /// Sets pixel (x, y), y from the top, of a 24-bit picture; ignored outside
  /// the picture or on palette pictures.
  void SetPixel(int x, int y, Colour c);

  std::unique_ptr<Bitmap> Clone() const { return std::make_unique<Bitmap>(*this); }

  Bitmap(const Bitmap&) = default;
  Bitmap& operator=(const Bitmap&) = default;

 private:
  Bitmap() = default;

  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 24;
  std::uint32_t stride_ = 0;
  std::vector<Bgra> palette_;
  std::vector<std::uint8_t> bits_;
};

using BitmapPtr = std::unique_ptr<Bitmap>;

}  // namespace trufflo
