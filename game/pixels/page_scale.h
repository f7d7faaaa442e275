#pragma once
// The page's scale on the screen. On a scaled display (125 %, 150 %, 200 %)
// a browser draws the game's page larger than its own pixels, and both
// browsers we measured do it by repeating page pixels: screen pixel x of the
// game window shows page pixel floor((x * den + phase) / num), num/den being
// the scale (5/4, 3/2, 7/4, 2/1, Firefox's 60/34 = 30/17, ...) and the phase
// where the repetition pattern starts. One integer phase per axis covers
// every browser's rounding convention and the page's place alike.
//
// Knowing the scale, the program turns each capture back into page pixels
// (one screen pixel of each run), so that every reader works on the exact
// pictures it knows, and turns every page point it clicks back into the
// middle of that page pixel's run on the screen.
//
// Window coordinates in "page space" are page-pixel indices counted from the
// game window's outer top-left; at 1:1 they are the window coordinates.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace trufflo {

struct PageScale {
  /// Screen pixels per page pixel across, num / den, in lowest terms.
  int num = 1;
  int den = 1;
  /// Where the repetition starts, 0 <= phase < the axis's num.
  int phaseX = 0;
  int phaseY = 0;
  /// The ratio down the page where it differs from the one across (0: the
  /// same). A browser that sizes the page to whole screen pixels, as
  /// Firefox does at 175 % (848 x 600 drawn as 1496 x 1059), repeats pixels
  /// at each axis's own ratio.
  int numY = 0;
  int denY = 0;

  int NumY() const { return numY != 0 ? numY : num; }
  int DenY() const { return numY != 0 ? denY : den; }
  bool IsOne() const { return num == den && NumY() == DenY(); }
  double Factor() const { return static_cast<double>(num) / den; }
  friend bool operator==(const PageScale&, const PageScale&) = default;

  /// The page-space coordinate of screen (window) coordinate `x`.
  int ToPageX(int x) const { return PageIndex(x, num, den, phaseX); }
  int ToPageY(int y) const { return PageIndex(y, NumY(), DenY(), phaseY); }
  /// The middle screen (window) pixel of the run that shows page-space
  /// coordinate `u`: a click there lands on exactly that page pixel.
  int ToScreenX(int u) const { return RunMiddle(u, num, den, phaseX); }
  int ToScreenY(int u) const { return RunMiddle(u, NumY(), DenY(), phaseY); }
  Point ToScreen(Point p) const { return Point{ToScreenX(p.x), ToScreenY(p.y)}; }
  /// The first screen pixel showing page-space coordinate `u`.
  int RunStartX(int u) const { return RunStart(u, num, den, phaseX); }
  int RunStartY(int u) const { return RunStart(u, NumY(), DenY(), phaseY); }
  /// Screen pixels that `length` page pixels take up across and down
  /// (rounded to the nearest).
  int ScreenWidth(int length) const { return Length(length, num, den); }
  int ScreenHeight(int length) const { return Length(length, NumY(), DenY()); }

 private:
  static int PageIndex(int x, int n, int d, int phase);
  static int RunStart(int u, int n, int d, int phase);
  static int RunMiddle(int u, int n, int d, int phase);
  static int Length(int length, int n, int d);
};

/// The 1:1 scale.
inline constexpr PageScale kUnitScale{};

/// The scales the program looks for, largest first: display scales and the
/// zooms a browser's reset does not undo, as Chromium (exact ratios) and
/// Firefox (60/n) draw them.
std::span<const PageScale> CandidateScales();

/// Readable form for the log: "150 %" or "176.5 %".
std::string ScaleText(const PageScale& scale);

/// The picture of page pixels that a screen capture of the game window
/// shows: page-space pixel (u, v) is the middle screen pixel of its run.
/// The result is ToPageX(width - 1) + 1 by ToPageY(height - 1) + 1 pixels.
/// Null for a null or malformed capture; at 1:1 a copy. `reuse`, a picture
/// of the result's size, is written over instead of a new one (the located
/// game is captured at the same size again and again).
BitmapPtr SampleToPage(const Bitmap& screen, const PageScale& scale, BitmapPtr reuse = nullptr);

/// What a capture's repetition says of its scale.
struct ScaleFit {
  /// The scale (with phases) most tiles agree on; kUnitScale when none.
  PageScale scale;
  /// Tiles with detail that this scale fits, and that deny it (their
  /// pixels differ where a run of it goes on, at every phase).
  int votes = 0;
  int oneToOne = 0;

  /// Worth a search at that scale: several tiles agree.
  bool Suggests(int minTiles = 3) const { return !scale.IsOne() && votes >= minTiles; }
  /// The pixels are drawn at that scale rather than 1:1: more detailed tiles
  /// agree on it than deny every scale (a game's own art may repeat pixels
  /// here and there at 1:1).
  bool Holds(int minTiles = 2) const { return Suggests(minTiles) && votes > oneToOne; }
};

/// Looks at how a capture repeats its pixels, in tiles, so that a browser's
/// bars, frames and scroll bars drawn at the screen's own pixels do not hide
/// the page's scale. `area` limits the search (capture coordinates,
/// inclusive; an empty rectangle means the whole capture). Given the page's
/// size, a page drawn to whole screen pixels (its own ratio per axis) is
/// told apart from the nominal scale.
ScaleFit FitPageScale(const Bitmap& screen, const Rect& area, int pageWidth = 0, int pageHeight = 0);

}  // namespace trufflo
