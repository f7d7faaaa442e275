#pragma once
// The glyph table's entries as pictures, for drawing digits that the number
// reader must read back.
#include <span>
#include <vector>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "res/glyph_table.h"

namespace trufflo::testglyphs {

/// One entry of the table: its character and its rows of run lengths.
struct Entry {
  char ch = '.';
  std::vector<std::vector<int>> rows;
  int Width() const {
    int w = 0;
    for (int run : rows.front()) w += run;
    return w;
  }
  int Height() const { return static_cast<int>(rows.size()); }
};

/// Every entry of glyph set 2001, in table order.
inline std::vector<Entry> Entries() {
  std::vector<Entry> out;
  std::size_t i = 3;  // past the section header
  while (kGlyphTable[i] != 2000) {
    Entry e;
    std::vector<int> row;
    for (; kGlyphTable[i] >= 0; ++i) {
      if (kGlyphTable[i] == 0) {
        e.rows.push_back(row);
        row.clear();
      } else {
        row.push_back(kGlyphTable[i]);
      }
    }
    e.ch = kGlyphTable[i] == -9999 ? '0' : static_cast<char>('0' - kGlyphTable[i]);
    ++i;
    out.push_back(e);
  }
  return out;
}

/// The first entry of character `ch`.
inline Entry First(char ch) {
  for (const Entry& e : Entries())
    if (e.ch == ch) return e;
  return Entry{};
}

/// Draws the entry's digit pixels with its top-left (a background column) at (x, y).
inline void Draw(Bitmap& b, const Entry& e, int x, int y, Colour ink) {
  for (int r = 0; r < e.Height(); ++r) {
    int px = x;
    bool isInk = false;
    for (int run : e.rows[static_cast<std::size_t>(r)]) {
      if (isInk)
        for (int k = 0; k < run; ++k) b.SetPixel(px + k, y + r, ink);
      px += run;
      isInk = !isInk;
    }
  }
}

}  // namespace trufflo::testglyphs
