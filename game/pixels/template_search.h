#pragma once
// The template search on true-colour pictures behind FindTemplate and
// FindTemplateLoose (matching.h says what they answer). Internal to the game
// library; the tests reach the choice of vector unit through it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"

namespace trufflo {

/// Per-channel acceptance as two bytes: a stored byte v is within tolerance
/// of the wanted byte when (uint8)(v - low) <= range. The wrap-around of the
/// subtraction turns the two-sided test into one compare, which vectorises.
struct ByteWindow {
  std::uint8_t low = 0;
  std::uint8_t range = 0;
};

/// The window of bytes within `tolerance` (>= 0) of `wanted`. Beyond 255
/// every byte is accepted anyway; capping first keeps wanted + tolerance
/// from overflowing.
inline ByteWindow WindowFor(int wanted, int tolerance) {
  tolerance = std::min(tolerance, 255);
  const int low = std::max(0, wanted - tolerance);
  const int high = std::min(255, wanted + tolerance);
  return ByteWindow{static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high - low)};
}

inline bool InWindow(std::uint8_t v, std::uint8_t low, std::uint8_t range) {
  return static_cast<std::uint8_t>(v - low) <= range;
}

/// The rows of a 24-bit picture as stored: bottom-up, `stride` bytes apart,
/// three bytes (blue, green, red) per pixel.
struct TrueColourRows {
  const std::uint8_t* bottom = nullptr;  ///< stored row 0, the bottom row
  std::size_t stride = 0;
  int width = 0;
  int height = 0;
  /// Row y counted from the top.
  const std::uint8_t* Top(int y) const { return bottom + static_cast<std::size_t>(height - 1 - y) * stride; }
};

/// The first position (rows from the top, each from the left) at which at
/// most `maxBad` (>= 0) pixels of `tpl` are not within `tolerance` (>= 0)
/// of `img`, per channel; `at` receives its top-left corner. `tpl` must fit
/// inside `img`.
bool FindTrueColour(const TrueColourRows& img, const TrueColourRows& tpl, int tolerance, int maxBad, Point& at);

/// The vector units the search can use, narrowest first.
enum class SearchUnit { kPlain, kSse2, kAvx2, kAvx512 };

/// Whether this machine can run the search on `unit`.
bool SearchUnitAvailable(SearchUnit unit);
/// Makes the search use `unit` (which must be available) and returns the
/// unit used so far. By default the widest available one is used; tests
/// switch to compare them. Not synchronised: set it while nothing searches.
SearchUnit UseSearchUnit(SearchUnit unit);

/// Searches of at most `work` candidates x template pixels go candidate by
/// candidate, without the set-up of the search for large pictures; returns
/// the limit used so far. Tests move it to reach both ways.
std::int64_t SearchDirectlyUpTo(std::int64_t work);

}  // namespace trufflo
