#pragma once
// A page on a scaled display (device pixel ratio above 1): the browser draws
// each page pixel as a run of screen pixels, nearest neighbour, no smoothing.
// Chromium picks, for screen pixel k counted from the page's top-left, the
// page pixel under its centre; Firefox repeats pixels from the left edge of
// each screen pixel (and draws at 60/n rather than the nominal ratio).
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"

namespace trufflo::sim {

/// A display scale as an exact ratio num / den >= 1: {5, 4} is 125 %,
/// {60, 34} Firefox's 175 %.
struct ScaleRatio {
  int num = 1;
  int den = 1;
  friend bool operator==(const ScaleRatio&, const ScaleRatio&) = default;
};

/// Which page pixel a screen pixel shows.
enum class PixelRepeat {
  /// The one under the screen pixel's centre: floor((k + 1/2) / s) (Chromium).
  Centred,
  /// The one under its left (top) edge: floor(k / s) (Firefox).
  FromLeft,
  /// As Centred, but a centre exactly on an edge between two page pixels
  /// goes to the earlier one in every other 256-pixel tile of the page
  /// (Chromium at 175 %, measured: its inverse scale is inexact, and each
  /// tile rounds the ties its own way).
  CentredTiesByTile,
};

/// The page pixel that screen pixel `k` (from the page's top-left) shows.
int RepeatedPageCoordinate(std::int64_t k, ScaleRatio s, PixelRepeat r);
/// The first screen pixel that shows page pixel `p`.
int RepeatedScreenCoordinate(std::int64_t p, ScaleRatio s, PixelRepeat r);
/// The middle screen pixel of page pixel `p`'s run (the left one of two
/// middles): a click there reaches `p`.
int RepeatedRunMiddle(std::int64_t p, ScaleRatio s, PixelRepeat r);
/// How many screen pixels a page length covers: those showing a page pixel below it.
int ScaledLength(int pageLength, ScaleRatio s, PixelRepeat r);
/// `length` times the scale, rounded to the nearest pixel (halves up).
int ScaleRounded(int length, ScaleRatio s);

/// Draws `page` (24 bits) on the scaled display into `out` with its top-left
/// at `offset`: every screen pixel the page pixel it shows, the rest
/// `background`.
void DrawRepeated(const Bitmap& page, ScaleRatio s, PixelRepeat r, Point offset, Colour background, Bitmap& out);

/// How a browser shows its page: a page zoom on a display scale. At 100 %
/// the page's pixels repeat; any other zoom renders at zoom x scale (a box
/// filter), and so does every zoom of a page that draws itself at the
/// device's pixel ratio (`smoothed`), 1:1 only where zoom x scale is 1.
/// Page-area points count from the page area's top-left, with the page's
/// top-left at `offset`.
struct PageView {
  int zoom = 100;
  ScaleRatio scale;
  PixelRepeat repeat = PixelRepeat::Centred;
  bool smoothed = false;

  bool Repeats() const { return zoom == 100 && !smoothed; }
  /// The percentage a page renders at when it does not repeat: zoom x
  /// scale, rounded (the 33 % and 67 % steps are a third and two thirds).
  int CombinedZoom() const;
  /// Draws `page` (24 bits) into `out`; the rest of `out` gets `background`.
  void Draw(const Bitmap& page, Point offset, Colour background, Bitmap& out) const;
  /// The page point under page-area point `local`; false outside the page.
  bool PagePoint(Point local, Point offset, int pageWidth, int pageHeight, Point& out) const;
  /// Where page point `p` shows in the page area: a click there reaches `p`.
  Point LocalPoint(Point p, Point offset) const;
};

}  // namespace trufflo::sim
