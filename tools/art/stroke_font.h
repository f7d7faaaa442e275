#pragma once
// A hand-built stroke font: each glyph is a few centre lines (straight runs
// and elliptic arcs) drawn with a round pen, so one design gives regular and
// bold weights at any size. Capitals, digits, lower case and a little
// punctuation.
#include <string_view>
#include <vector>

#include "tools/art/raster.h"

namespace trufflo::art {

struct TextStyle {
  double capHeight = 11.0;  ///< outer height of a capital, pen included, in pixels
  double stroke = 2.2;      ///< pen width in pixels
  double tracking = 1.0;    ///< extra space between glyphs in pixels
};

/// Whether the font draws c (space included).
bool hasGlyph(char c);
/// Width in pixels of text set in style, from the left edge of the first
/// glyph's ink to the right edge of the last.
double textWidth(std::string_view text, const TextStyle& style);
/// Pen strokes of text with the ink starting at `left` and the top of the
/// capitals at `top`. Characters the font lacks are set as spaces.
std::vector<Shape> textShapes(std::string_view text, double left, double top, const TextStyle& style);
/// Coverage of text in a width x height mask (supersampled ss x ss).
Mask textMask(int width, int height, std::string_view text, double left, double top, const TextStyle& style,
              int ss = 8);

}  // namespace trufflo::art
