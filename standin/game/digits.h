#pragma once
// The game's digit font for its number displays (tokens, lines, bet, the
// last result, the bonus award). Like a hinting rasteriser, it has several
// pixel shapes per digit, one for each range of the pen's sub-pixel phase:
// a digit drawn at a different fractional position comes out slightly
// bolder, taller, shorter or leaning. Narrow '1' has nine shapes, '4' and
// '9' seven, the others six.
#include <cstdint>
#include <vector>

#include "standin/game/canvas.h"

namespace grunzel {

/// Sub-pixel units per pixel of the pen position.
inline constexpr int kPenUnits = 252;
/// Distance between the pens of neighbouring digits (9 7/9 pixels).
inline constexpr int kDigitAdvance = 10 * kPenUnits - 56;

/// One pixel shape of a digit: ink pixels row by row from the top.
struct DigitShape {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;
  bool Ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<std::size_t>(y * width + x)] != 0;
  }
};

/// Number of shapes of `digit` (0 to 9).
int DigitShapeCount(int digit);
/// Shape `variant` (0 to DigitShapeCount - 1) of `digit`.
const DigitShape& GetDigitShape(int digit, int variant);
/// The shape a digit gets at pen position `pen` (pen units).
int DigitVariantAt(int digit, int pen);

/// Where a number is drawn: right-aligned, the k-th digit from the right
/// (k = 1, 2, ...) with its pen at right - k * kDigitAdvance; every digit
/// stands on `baseline` (its bottom row).
struct NumberPlace {
  int right = 0;  ///< pen units
  int baseline = 0;
};

/// A digit as drawn: its value, shape and the box of its ink pixels.
struct DrawnDigit {
  int digit = 0;
  int variant = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

/// Draws the decimal digits of `value` (0 or more) in `ink` and reports them
/// from left to right.
std::vector<DrawnDigit> DrawNumber(Canvas& c, const NumberPlace& place, std::int64_t value, Rgb ink);

}  // namespace grunzel
