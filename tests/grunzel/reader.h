#pragma once
// The program's reading rules, rebuilt in the tests from its matching
// operations, to hold them against what the stand-in game shows: locating a
// screen by its anchor, the control checks, the cell colours, the pick lists
// and the number reader with the glyph table.
#include <string>
#include <vector>

#include "game/pixels/matching.h"
#include "standin/game/canvas.h"
#include "standin/game/game.h"

namespace grunzel::testing {

using trufflo::Bitmap;
using trufflo::BitmapPtr;
using trufflo::Point;
using trufflo::Rect;

/// A captured game window: the frame snapshot (one pixel wider and taller
/// than the window) and where the page lies in it.
struct Window {
  BitmapPtr snapshot;
  Point page;      ///< window coordinates of the page's top-left
  int width = 0;   ///< outer width of the window
  int height = 0;  ///< outer height
  /// A page point in window coordinates.
  Point At(Spot p) const { return Point{page.x + p.x, page.y + p.y}; }
};

/// The page alone is the window.
Window PlainWindow(const Canvas& page);
/// The page in the page area of a simulated browser window (frame, title
/// bar, tab and address strip around it).
Window BrowserWindow(const Canvas& page);

/// Search region of locate phase 1 to 6 (phase 7: 25 pixels around `last`).
Rect PhaseRegion(int phase, int width, int height, Point last = Point{});

/// What one locate search found in `region`: the screen kind (0 for none)
/// and the origin in window coordinates.
struct Located {
  int kind = 0;
  Point origin;
  friend bool operator==(const Located&, const Located&) = default;
};
Located LocateInRegion(const Window& w, const Rect& region);

/// Centres of every position where `templ` matches `image` within `tolerance`.
std::vector<Point> AllMatches(const Bitmap& image, const Bitmap& templ, int tolerance);

/// The home icon search at the window's right edge; true with its centre.
bool FindHomeIcon(const Window& w, Point& centre);

/// A control check: whether one of `ids` is found in the control rectangle
/// (origin-relative, inclusive) at tolerance 25; `centre` gets the match.
bool CheckControl(const Window& w, Point origin, const Rect& rect, const std::vector<int>& ids, Point& centre);
/// Check 9 with its colour tests; `rect` gets the narrowed click rectangle.
bool CheckPlayAgain(const Window& w, Point origin, Rect& rect);

/// The symbol class of the cell sample whose top-left is `topLeft`.
int CellValue(const Window& w, Point topLeft);

/// A pick list: every match of `ids` in `rect` (window coordinates).
std::vector<Point> ReadPickList(const Window& w, const std::vector<int>& ids, int tolerance, const Rect& rect);

/// Reads the characters in `rect` with the glyph table.
std::string ReadText(const Window& w, const Rect& rect, trufflo::Colour digit, trufflo::Colour background,
                     int tolerance);
/// The number the text stands for.
long long ParseNumber(const std::string& text);

/// The character the glyph table gives a glyph code ('.' when none).
char LookUpGlyph(const std::vector<int>& code);

}  // namespace grunzel::testing
