#include "standin/game/canvas.h"

namespace grunzel {

Canvas::Canvas(int width, int height, Rgb fill) {
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void Canvas::Blend(int x, int y, Rgb c, int coverage) {
  if (!Contains(x, y) || coverage <= 0) return;
  if (coverage >= 16) {
    pixels_[Index(x, y)] = c;
    return;
  }
  Rgb& p = pixels_[Index(x, y)];
  p = Mix(p, c, coverage, 16);
}

std::vector<std::uint8_t> Canvas::Rgba() const {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(pixels_.size() * 4);
  for (const Rgb& p : pixels_) rgba.insert(rgba.end(), {p.r, p.g, p.b, 255});
  return rgba;
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  for (int j = 0; j < out.height_; ++j)
    for (int i = 0; i < out.width_; ++i) out.pixels_[out.Index(i, j)] = At(x + i, y + j);
  return out;
}

void Canvas::Draw(const Canvas& source, int x, int y) {
  for (int j = 0; j < source.height_; ++j)
    for (int i = 0; i < source.width_; ++i) Set(x + i, y + j, source.pixels_[source.Index(i, j)]);
}

}  // namespace grunzel
