#include "platform/bitmap.h"

#include <limits>

namespace trufflo {

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, int bitsPerPixel) {
  if (width < 1 || height < 1) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) return nullptr;
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32) * 4;
  const std::uint64_t size = stride * static_cast<std::uint64_t>(height);
  if (size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return nullptr;
  std::unique_ptr<Bitmap> b(new Bitmap());
  b->width_ = width;
  b->height_ = height;
  b->bitsPerPixel_ = bitsPerPixel;
  b->stride_ = static_cast<std::uint32_t>(stride);
  b->palette_.assign(bitsPerPixel == 24 ? 0 : (1u << bitsPerPixel), Bgra{});
  b->bits_.assign(static_cast<std::size_t>(size), 0);
  return b;
}

Colour Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint8_t* row = TopRow(y);
  switch (bitsPerPixel_) {
    case 24: return MakeColour(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case 8: return ToColour(palette_[row[x]]);
    case 4: return ToColour(palette_[(x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0F)]);
    default: return ToColour(palette_[(row[x / 8] >> (7 - x % 8)) & 1]);
  }
}

void Bitmap::SetPixel(int x, int y, Colour c) {
  if (bitsPerPixel_ != 24 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = TopRow(y) + x * 3;
  p[0] = static_cast<std::uint8_t>(BlueOf(c));
  p[1] = static_cast<std::uint8_t>(GreenOf(c));
  p[2] = static_cast<std::uint8_t>(RedOf(c));
}

}  // namespace trufflo
