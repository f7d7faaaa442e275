#pragma once
// Cutting the program's numbered pictures and its digit glyph table out of
// the stand-in game, the way they were once cut from the live game: render a
// screen, copy the picture from where the game draws it.
#include <string>
#include <vector>

#include "standin/game/canvas.h"
#include "standin/game/game.h"

namespace grunzel::cut {

/// One numbered picture: which screen it is cut from and where.
struct CutPlan {
  int id = 0;
  Scene scene;  ///< the screen (and state) to render
  Box rect;     ///< page coordinates, inclusive
};

/// Every numbered picture the program needs, in number order.
std::vector<CutPlan> CutPlans();

/// A cut picture.
struct Picture {
  int id = 0;
  Canvas pixels;
};

/// Renders and cuts every picture of CutPlans().
std::vector<Picture> CutPictures();

/// The glyph code of a two-colour picture (true = digit pixel): for each row
/// the lengths of the runs from the left, alternating background and digit,
/// starting with background, then 0. (No end marker.)
std::vector<int> GlyphCode(const std::vector<std::vector<bool>>& pixels);

/// Cuts the digits of a number place as the number reader does: split by
/// colour, glyph boxes between empty columns, rows trimmed to the digit
/// pixels (the rectangle's last row not searched), each box coded.
std::vector<std::vector<int>> CutNumber(const Canvas& page, const Box& rect, Rgb digit, int tolerance);

/// A number place of the game: the rectangle the reader reads and its colours.
struct NumberPlaceInfo {
  const char* name;
  Screen screen;
  Box rect;  ///< page coordinates
  Rgb digit;
  int tolerance;
};
/// The five number places.
std::vector<NumberPlaceInfo> NumberPlaces();

/// One entry of the glyph table: a digit and its code.
struct GlyphEntry {
  char character = '0';
  std::vector<int> code;
};

/// Cuts the digits of many states of the game and collects the distinct
/// codes, ordered by digit and by the font's shape order. Empty with
/// `error` set when a cut digit is not one of the font's shapes, or a shape
/// was never drawn.
std::vector<GlyphEntry> CollectGlyphs(std::string* error);

/// The generated glyph table: a header and a source file.
struct GlyphTableFiles {
  std::string header;
  std::string source;
};
GlyphTableFiles FormatGlyphTable(const std::vector<GlyphEntry>& entries);

/// The bytes of every file the tool writes (res/<id>.bmp, glyph_table.h,
/// glyph_table.cpp), by file name. Empty with `error` set on failure.
struct OutputFile {
  std::string name;
  std::vector<unsigned char> bytes;
};
std::vector<OutputFile> AllOutputs(std::string* error);

}  // namespace grunzel::cut
