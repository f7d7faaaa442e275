#pragma once
// A browser's page zoom: the zoom steps the zoom keys go through, where page
// pixels show in the page area at a zoom, and the page drawn at that zoom.
// Shared by every stand-in browser (the simulated one and the test programs
// that show the stand-in game in real windows).
#include <array>
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"

namespace trufflo::sim {

/// Zoom levels in percent, as Ctrl+plus and Ctrl+minus step through them.
inline constexpr std::array<int, 17> kZoomSteps = {25, 33, 50, 67, 75, 80, 90, 100, 110,
                                                   125, 150, 175, 200, 250, 300, 400, 500};

/// `percent` clamped to the steps' range.
int ClampZoom(int percent);
/// The next step above (`up`) or below `zoom`; `zoom` itself at either end.
int StepZoom(int zoom, bool up);

// A zoomed pixel k (counted from the page's top-left, in page-area pixels)
// shows the page pixel under its centre; page pixel p shows at the zoomed
// pixel holding the centre of its image. At 100 % both are the identity,
// and above 100 % the one undoes the other.

/// The page coordinate zoomed pixel `k` shows.
int PageCoordinate(std::int64_t k, int zoom);
/// The zoomed pixel where page coordinate `p` shows.
int ZoomedCoordinate(std::int64_t p, int zoom);
/// The page point under page-area point `local` with the page's top-left
/// at `offset`; false outside the page.
bool PagePointAt(Point local, Point offset, int zoom, int pageWidth, int pageHeight, Point& out);

/// Fills a 24-bit picture with one colour.
void FillPicture(Bitmap& b, Colour c);
/// Draws `page` (24 bits) zoomed into `out` with its top-left at `offset`;
/// the rest of `out` gets `background`. Each pixel is the average of the
/// page pixels it covers (a box filter).
/// With `smooth` a zoom above 100 interpolates between the two nearest page
/// pixels on each axis instead (bilinear, as a canvas drawn with smoothing).
void DrawZoomed(const Bitmap& page, int zoom, Point offset, Colour background, Bitmap& out, bool smooth = false);

}  // namespace trufflo::sim
