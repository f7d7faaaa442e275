#pragma once
// Window-system colour values: red in the lowest byte, then green, then blue.
#include <cstdint>

namespace trufflo {

using Colour = std::uint32_t;

constexpr Colour MakeColour(int red, int green, int blue) {
  return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

/// A palette entry or a stored pixel: blue, green, red, reserved, in memory order.
struct Bgra {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;
  friend bool operator==(const Bgra&, const Bgra&) = default;
};

constexpr Bgra ToBgra(Colour c) {
  return Bgra{static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
              static_cast<std::uint8_t>(RedOf(c)), 0};
}
constexpr Colour ToColour(Bgra p) { return MakeColour(p.red, p.green, p.blue); }

}  // namespace trufflo
