#pragma once
// The picture the stand-in game draws into: RGB pixels, rows top-down, no
// padding. Standalone on purpose: the game knows nothing of the program's
// picture types (an adapter converts, see bitmap_adapter.h).
#include <cstdint>
#include <vector>

namespace grunzel {

/// One pixel: red, green, blue.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// The colour written RRGGBB, as 0xRRGGBB.
constexpr Rgb Hex(std::uint32_t rrggbb) {
  return Rgb{static_cast<std::uint8_t>((rrggbb >> 16) & 0xFF), static_cast<std::uint8_t>((rrggbb >> 8) & 0xFF),
             static_cast<std::uint8_t>(rrggbb & 0xFF)};
}

/// `a` moved towards `b` by num/den (integer rounding, so drawings are the
/// same on every machine).
constexpr Rgb Mix(Rgb a, Rgb b, int num, int den) {
  auto ch = [&](int x, int y) { return static_cast<std::uint8_t>((x * (den - num) + y * num + den / 2) / den); };
  return Rgb{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

class Canvas {
 public:
  /// A width x height picture filled with `fill` (sizes below 1 give an empty picture).
  Canvas(int width, int height, Rgb fill = Rgb{});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  /// Pixel (x, y); black outside the picture.
  Rgb At(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : Rgb{}; }
  /// Sets pixel (x, y); ignored outside the picture.
  void Set(int x, int y, Rgb c) {
    if (Contains(x, y)) pixels_[Index(x, y)] = c;
  }
  /// Covers pixel (x, y) with `c` at coverage / 16 (0 leaves it, 16 replaces it).
  void Blend(int x, int y, Rgb c, int coverage);

  /// All pixels, row by row from the top.
  const std::vector<Rgb>& Pixels() const { return pixels_; }
  /// The pixels as opaque R, G, B, A bytes, row by row from the top (what
  /// the PNG writer takes).
  std::vector<std::uint8_t> Rgba() const;

  /// The w x h picture whose top-left is (x, y) here; parts outside are black.
  Canvas Crop(int x, int y, int w, int h) const;
  /// Copies `source` with its top-left at (x, y), clipped.
  void Draw(const Canvas& source, int x, int y);

  friend bool operator==(const Canvas&, const Canvas&) = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

}  // namespace grunzel
