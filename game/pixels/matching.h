#pragma once
// The pixel toolbox every recognition step is built from: capturing a
// rectangle of the screen or of the frame snapshot, finding template
// pictures, counting and finding pixels of a colour, splitting a picture into
// two colours, and marking an area of a picture as used.
//
// Pixels are addressed top-down: (x, y) with y = 0 the top row. Rectangles
// are inclusive: (left, top, right, bottom) covers right - left + 1 columns
// and bottom - top + 1 rows. Colours are window-system colour values (red in
// the lowest byte); a pixel is within tolerance t of a colour when each of
// blue, green and red differs by at most t. Every returned bitmap belongs to
// the caller. Bad input (null or malformed bitmaps, empty or misplaced
// rectangles, templates larger than the picture) finds nothing.
#include "game/pixels/page_scale.h"
#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/window_system.h"

namespace trufflo {

class Platform;

/// The colour of the outlines DrawFrameOnBitmap draws.
inline constexpr Colour kRegionPenColour = MakeColour(0, 255, 0);

// ---- Process-wide state (user-interface thread only) ----------------------

/// The largest per-channel difference at which FindTemplate,
/// FindTemplateLoose and FindColourPixel count two pixels as equal; 0 at
/// start. Callers set it before a search and put it back to 0 afterwards.
int MatchTolerance();
void SetMatchTolerance(int tolerance);

/// Sets the match tolerance for its lifetime and puts 0 back at the end.
class ScopedMatchTolerance {
 public:
  explicit ScopedMatchTolerance(int tolerance) { SetMatchTolerance(tolerance); }
  ~ScopedMatchTolerance() { SetMatchTolerance(0); }
  ScopedMatchTolerance(const ScopedMatchTolerance&) = delete;
  ScopedMatchTolerance& operator=(const ScopedMatchTolerance&) = delete;
};

/// The latest capture of the game window's outer rectangle in page pixels
/// (null before the first): the capture turned back into the page's own
/// pixels at SnapshotScale(), the capture itself at 1:1. Window coordinates
/// of the game window are pixel positions in it.
const Bitmap* FrameSnapshot();
/// The latest capture as the screen shows it (FrameSnapshot() at 1:1).
const Bitmap* ScreenSnapshot();
/// Replaces the frame snapshot with a capture as the screen shows it (the
/// previous one is released); it is seen in page pixels at SnapshotScale().
void SetFrameSnapshot(BitmapPtr snapshot);
/// Releases the frame snapshot.
void ReleaseFrameSnapshot();
/// The scale at which the game window's capture shows the page (1:1 at
/// start). Setting it turns the held capture into page pixels anew.
const PageScale& SnapshotScale();
void SetSnapshotScale(const PageScale& scale);

// ---- Capture and drawing ---------------------------------------------------

/// Width and height of a picture.
struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

/// The size of `bitmap`; 0 x 0 for null.
PictureSize BitmapSize(const Bitmap* bitmap);

/// Draws a one-pixel outline in kRegionPenColour through (left, top),
/// (right, top), (right, bottom), (left, bottom) and back, clipped to the
/// picture. On a palette picture the nearest palette colour is used.
void DrawFrameOnBitmap(Bitmap* bitmap, int left, int top, int right, int bottom);

/// Copies the inclusive rectangle of `source` into a new picture of the same
/// depth and palette. Parts of the rectangle outside `source` come out as
/// zero bytes (black, or palette entry 0). Null for a null or malformed
/// source or an empty rectangle (right < left or bottom < top).
BitmapPtr CropBitmap(const Bitmap* source, int left, int top, int right, int bottom);

/// What the screen shows in the inclusive rectangle given in `window`'s
/// coordinates (for the desktop window: screen coordinates). Null when the
/// window is gone or the rectangle is empty.
BitmapPtr CaptureWindowRegion(Platform& platform, WindowId window, int left, int top, int right, int bottom);

/// The inclusive rectangle of `window`: for the desktop window a live screen
/// capture (screen coordinates); for any other window a crop of the frame
/// snapshot (the game window's coordinates; the window itself is not read).
/// Null when there is nothing to capture, which every search treats as "not
/// found".
BitmapPtr Capture(Platform& platform, WindowId window, int left, int top, int right, int bottom);

/// Replaces the frame snapshot with a capture of `window`'s outer rectangle.
/// Rectangles being inclusive, the snapshot is one pixel wider and taller
/// than the window. False (and no snapshot) when the window is gone or the
/// capture failed.
bool CaptureFrameSnapshot(Platform& platform, WindowId window);

// ---- Matching on pictures --------------------------------------------------

/// The first position, in rows from the top and each row from the left, at
/// which every pixel of `templ` matches `image` within MatchTolerance()
/// (exactly, when either picture has a palette). On success `out` is the
/// centre of the match (left + width / 2, top + height / 2); otherwise it is
/// left unchanged.
bool FindTemplate(const Bitmap* image, const Bitmap* templ, Point& out);

/// FindTemplate allowing up to `percent` percent of the template's pixels
/// to mismatch (computed as percent / 100 x width x height in double
/// precision, rounded to float and truncated: 15 % of 23 x 23 allows 79).
/// Palette pictures allow no mismatch. A negative percent counts as 0.
bool FindTemplateLoose(const Bitmap* image, const Bitmap* templ, Point& out, int percent);

/// Number of pixels within `tolerance` of `colour` (palette pictures: their
/// palette colours are tested), at most INT_MAX. 0 for a negative tolerance.
int CountColourPixels(const Bitmap* bitmap, Colour colour, int tolerance);

/// Finds the extreme pixel of `colour` (within MatchTolerance(); exactly for
/// palette pictures) among x0 <= x < x1, y0 <= y < y1. With `inclusive`, x1
/// and y1 are one further first. Bounds are clipped to the picture; when the
/// clipped x0 or y0 reaches the width or height nothing is searched, `out`
/// is left as it was and the result is false. Otherwise `out` starts as
/// (-1, -1).
///   mode 0: the whole rectangle; direction 0 keeps the leftmost match,
///           direction 1 the rightmost (the topmost among equal x).
///   mode 1: the first row holding a match, its leftmost match; direction 0
///           scans rows from y0 down, direction 1 from y1 - 1 up.
/// Other modes or directions search nothing. True when out.x is not -1.
bool FindColourPixel(const Bitmap* bitmap, Colour colour, Point& out, int x0, int y0, int x1, int y1, int mode,
                     int direction, bool inclusive);

/// A copy of `bitmap` in two colours: pixels within `tolerance` of
/// `foreground` become `foreground`, all others `background` (palette
/// pictures: the nearest palette colours). `out` receives the new picture,
/// releasing what it held — `bitmap` itself when it was held in `out`.
/// True when at least one pixel became foreground. A null or malformed
/// bitmap gives a null picture and false.
bool ReduceToTwoColours(const Bitmap* bitmap, Colour foreground, Colour background, BitmapPtr& out, int tolerance);

// ---- Matching on regions ---------------------------------------------------

/// Loads template `templateId`, captures the inclusive region of `window`
/// (as Capture does) and runs FindTemplate; on success `out` is the match
/// centre in the window's (for the desktop: the screen's) coordinates.
bool FindTemplateInRegion(Platform& platform, WindowId window, int templateId, Point& out, int left, int top,
                          int right, int bottom);

/// FindTemplateInRegion with FindTemplateLoose and `percent`.
bool FindTemplateLooseInRegion(Platform& platform, WindowId window, int templateId, Point& out, int left, int top,
                               int right, int bottom, int percent);

/// Loads template `templateId` and runs FindTemplate on `bitmap`.
bool FindTemplateInBitmap(const Bitmap* bitmap, int templateId, Point& out);

/// Captures the inclusive region of `window` (as Capture does) and counts
/// its pixels within `tolerance` of `colour`.
int CountColourInRegion(Platform& platform, WindowId window, Colour colour, int left, int top, int right, int bottom,
                        int tolerance);

}  // namespace trufflo
