#include "recog/text_recog.h"

#include <algorithm>
#include <cstdlib>

#include "game/pixels/matching.h"
#include "platform/platform.h"
#include "res/glyph_table.h"

namespace trufflo {

namespace {

/// The character a glyph entry's end value stands for.
char CharacterOf(int endValue) {
  if (endValue == -9999) return '0';
  if (endValue >= -9) return static_cast<char>('0' - endValue);
  if (endValue < -255) return '.';  // no 8-bit character has that code
  return static_cast<char>(-endValue);
}

/// Which columns of a two-colour picture hold no pixel of exactly `digit`.
std::vector<bool> EmptyColumns(const Bitmap& picture, Colour digit) {
  std::vector<bool> empty(static_cast<std::size_t>(picture.Width()), true);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.GetPixel(x, y) == digit) empty[static_cast<std::size_t>(x)] = false;
  return empty;
}

}  // namespace

GlyphCode MakeGlyphCode(const Bitmap* picture, Colour digit) {
  if (picture == nullptr) return {};
  GlyphCode code;
  for (int y = 0; y < picture->Height(); ++y) {
    if (picture->GetPixel(0, y) == digit || picture->GetPixel(picture->Width() - 1, y) == digit) return {};
    bool inDigit = false;
    std::int32_t run = 0;
    for (int x = 0; x < picture->Width(); ++x) {
      const bool isDigit = picture->GetPixel(x, y) == digit;
      if (isDigit != inDigit) {
        code.push_back(run);
        inDigit = isDigit;
        run = 0;
      }
      ++run;
    }
    code.push_back(run);
    code.push_back(0);
  }
  code.push_back(-1);
  return code;
}

char LookUpGlyph(std::span<const int> table, int glyphSet, const GlyphCode& code) {
  if (code.empty() || code.back() >= 0) return '.';
  const std::size_t n = table.size();
  std::size_t head = 0;
  while (head < n && table[head] != glyphSet) ++head;
  if (head + 3 > n) return '.';
  const int runTolerance = table[head + 1];
  const int rowTolerance = table[head + 2];

  // Both codes are walked together; a row that ends early in one of them is
  // one row error, and the other is skipped to its own row end.
  std::size_t entry = head + 3;
  while (entry < n && table[entry] != kGlyphSectionEnd) {
    std::size_t g = 0;
    std::size_t e = entry;
    int runErrors = 0;
    int rowErrors = 0;
    while (e < n) {
      if (code[g] < 0 && table[e] < 0) {
        if (runErrors <= runTolerance && rowErrors <= rowTolerance) return CharacterOf(table[e]);
        break;
      }
      if (table[e] < 0 || code[g] < 0) break;
      if (code[g] == 0 && table[e] != 0) {
        ++rowErrors;
        while (e < n && table[e] > 0) ++e;
        if (e >= n || table[e] < 0) break;
      }
      if (table[e] == 0 && code[g] != 0) {
        ++rowErrors;
        while (code[g] > 0) ++g;
        if (code[g] < 0) break;
      }
      if (std::abs(static_cast<long long>(code[g]) - table[e]) > runTolerance) ++runErrors;
      // Errors only grow: an entry past its tolerances can no longer match.
      if (runErrors > runTolerance || rowErrors > rowTolerance) break;
      ++g;
      ++e;
    }
    while (e < n && table[e] >= 0) ++e;  // to this entry's character
    entry = e + 1;
  }
  return '.';
}

void TextRecog::Init(WindowId window, int glyphSet) {
  window_ = window;
  glyphSet_ = glyphSet;
}

std::string TextRecog::ReadText(const Rect& rect, Colour digit, Colour background, int tolerance, int step,
                                bool trim) {
  std::string text;
  const BitmapPtr capture = Capture(platform_, window_, rect.left, rect.top, rect.right, rect.bottom);
  BitmapPtr work;
  if (!ReduceToTwoColours(capture.get(), digit, background, work, tolerance)) return text;
  const std::vector<bool> empty = EmptyColumns(*work, digit);
  const int width = work->Width();
  const int lastRow = rect.bottom - rect.top;
  ScopedMatchTolerance exact(0);

  int x = 0;
  for (;;) {
    // The glyph starts after an empty column; s is that column.
    int i = x;
    while (i < width && !empty[static_cast<std::size_t>(i)]) ++i;
    while (i < width && empty[static_cast<std::size_t>(i)]) ++i;
    if (i >= width) break;
    const int s = i - 1;
    int e = s + 1;
    while (e < width && !empty[static_cast<std::size_t>(e)]) ++e;
    if (e >= width) break;  // runs into the right edge: not a whole glyph

    int top = rect.top;
    int bottom = rect.bottom;
    bool rowsFound = true;
    if (trim) {
      // The rectangle's last row lies outside this search, as the reader has
      // always cut glyphs.
      Point first;
      Point last;
      rowsFound = FindColourPixel(work.get(), digit, first, s, 0, e, lastRow, 1, 0, false) &&
                  FindColourPixel(work.get(), digit, last, s, 0, e, lastRow, 1, 1, false);
      top = rect.top + first.y;
      bottom = rect.top + last.y;
    }
    char ch = '.';
    if (rowsFound) {
      const BitmapPtr box = Capture(platform_, window_, rect.left + s, top, rect.left + e, bottom);
      ch = RecogniseGlyph(box.get(), digit, background, tolerance);
    }
    text += ch;
    // Never back to or before this glyph's start, whatever the step.
    x = std::max(e + step - 1, s + 1);
  }
  return text;
}

char TextRecog::RecogniseGlyph(const Bitmap* picture, Colour digit, Colour background, int tolerance) const {
  BitmapPtr split;
  if (!ReduceToTwoColours(picture, digit, background, split, tolerance)) return '.';
  return LookUpGlyph(std::span<const int>(kGlyphTable, kGlyphTableSize), glyphSet_, MakeGlyphCode(split.get(), digit));
}

std::int32_t TextRecog::ParseNumber(const std::string& text) {
  std::uint32_t value = 0;
  for (const char ch : text)
    if (ch >= '0' && ch <= '9') value = value * 10u + static_cast<std::uint32_t>(ch - '0');
  if (!text.empty() && text[0] == '-') value = 0u - value;
  return static_cast<std::int32_t>(value);
}

}  // namespace trufflo
