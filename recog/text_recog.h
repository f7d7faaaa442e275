#pragma once
// TextRecog: reads the numbers the game shows. It splits a rectangle of the
// frame snapshot into digit pixels and background by colour, cuts the row of
// digits into glyphs at empty columns, codes each glyph as run lengths row by
// row, and looks the code up in the built-in glyph table.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/window_system.h"

namespace trufflo {

class Platform;

/// The glyph set of the game's digits in the glyph table.
inline constexpr int kDigitGlyphSet = 2001;
/// The value that ends a glyph-table section.
inline constexpr int kGlyphSectionEnd = 2000;

/// A glyph code: per row the run lengths (background first, alternating),
/// each row ended by 0, the whole code ended by -1.
using GlyphCode = std::vector<std::int32_t>;

/// The glyph code of a two-colour picture whose digit pixels are exactly
/// `digit`. Empty when a row begins or ends with a digit pixel (a glyph box
/// always has background at both sides, and no table entry has a row
/// without them) or for a null picture.
GlyphCode MakeGlyphCode(const Bitmap* picture, Colour digit);

/// The character that section `glyphSet` of `table` gives `code`: the first
/// entry whose rows match within the section's run and row tolerances; '.'
/// when none does or the section is missing.
char LookUpGlyph(std::span<const int> table, int glyphSet, const GlyphCode& code);

class TextRecog {
 public:
  explicit TextRecog(Platform& platform) : platform_(platform) {}
  virtual ~TextRecog() = default;
  TextRecog(const TextRecog&) = delete;
  TextRecog& operator=(const TextRecog&) = delete;

  /// The window whose snapshot is read and the glyph set to use.
  void Init(WindowId window, int glyphSet);

  /// The characters in the inclusive rectangle (window coordinates), left
  /// to right: one per glyph bounded by empty columns, '.' for a glyph the
  /// table does not hold. A glyph touching the left edge is skipped; one
  /// touching the right edge ends the reading. `step` moves the scan on
  /// after each glyph (1: to the empty column after it); with `trim` each
  /// glyph box is cut to the rows that hold digit pixels.
  std::string ReadText(const Rect& rect, Colour digit, Colour background, int tolerance, int step, bool trim);

  /// The character of one glyph picture ('.' when it holds no digit pixel
  /// or the table does not know it).
  char RecogniseGlyph(const Bitmap* picture, Colour digit, Colour background, int tolerance) const;

  /// The number in a text: its decimal digits joined, other characters
  /// skipped, negated when the text starts with '-'; 0 for none. Wraps
  /// modulo 2^32 like the 32-bit arithmetic it stands for.
  static std::int32_t ParseNumber(const std::string& text);

 private:
  Platform& platform_;
  WindowId window_ = kNoWindow;
  int glyphSet_ = kDigitGlyphSet;
};

}  // namespace trufflo
