#pragma once
// Drawing on a Canvas. All arithmetic is integer so that every machine draws
// the same pixels (the pictures cut from the game are compared byte for
// byte). Rectangles are inclusive. Smooth shapes are anti-aliased with 4 x 4
// samples per pixel; their coordinates are in eighths of a pixel (Px8), with
// pixel x covering [8x, 8x + 8).
#include <string_view>
#include <vector>

#include "standin/game/canvas.h"

namespace grunzel {

/// A point in eighths of a pixel.
struct P8 {
  int x = 0;
  int y = 0;
};
/// The left/top edge of pixel `px` in eighths.
constexpr int E8(int px) { return px * 8; }
/// The centre of pixel `px` in eighths.
constexpr int C8(int px) { return px * 8 + 4; }

void FillRect(Canvas& c, int l, int t, int r, int b, Rgb colour);
/// One-pixel outline of the rectangle.
void FrameRect(Canvas& c, int l, int t, int r, int b, Rgb colour);
/// Rows blend from `top` (first row) to `bottom` (last row).
void FillGradientV(Canvas& c, int l, int t, int r, int b, Rgb top, Rgb bottom);
/// Columns blend from `left` to `right`.
void FillGradientH(Canvas& c, int l, int t, int r, int b, Rgb left, Rgb right);
/// Pixels blend by (x - l) + (y - t) from `from` (top-left) to `to` (bottom-right).
void FillGradientDiagonal(Canvas& c, int l, int t, int r, int b, Rgb from, Rgb to);

/// The rectangle with corners rounded by `radius` pixels, anti-aliased.
void FillRoundRect(Canvas& c, int l, int t, int r, int b, int radius, Rgb colour);
/// A rounded rectangle whose rows blend from `top` to `bottom`.
void FillRoundRectGradientV(Canvas& c, int l, int t, int r, int b, int radius, Rgb top, Rgb bottom);
/// An ellipse with centre and radii in eighths.
void FillEllipse(Canvas& c, P8 centre, int rx8, int ry8, Rgb colour);
void FillCircle(Canvas& c, P8 centre, int r8, Rgb colour);
/// The ring between two radii (eighths).
void FillRing(Canvas& c, P8 centre, int outer8, int inner8, Rgb colour);
/// A polygon (even-odd rule), vertices in eighths.
void FillPolygon(Canvas& c, const std::vector<P8>& points, Rgb colour);
/// A line of the given width (eighths) with round ends.
void StrokeLine(Canvas& c, P8 a, P8 b, int width8, Rgb colour);

// ---- Labels -----------------------------------------------------------------
// A 5 x 7 pixel font for the game's labels (capitals, digits and a few
// signs), drawn at an integer scale. Numbers that the game reports are drawn
// with the digit font of digits.h, not with this one.

/// Width in pixels of `text` at `scale` (6 * scale per character, less the last gap).
int LabelWidth(std::string_view text, int scale);
/// Draws `text` with its top-left at (x, y).
void DrawLabel(Canvas& c, int x, int y, std::string_view text, int scale, Rgb colour);
/// Draws `text` centred on column cx with its top at y.
void DrawLabelCentred(Canvas& c, int cx, int y, std::string_view text, int scale, Rgb colour);
/// Centred label with a one-pixel (times scale) shadow below right.
void DrawLabelShadowed(Canvas& c, int cx, int y, std::string_view text, int scale, Rgb colour, Rgb shadow);

}  // namespace grunzel
