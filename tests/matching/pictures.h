#pragma once
// Small pictures made in memory for the matching tests.
#include <cstdint>
#include <cstdlib>
#include <random>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"

namespace trufflo::testpics {

/// A 24-bit picture of one colour.
inline BitmapPtr Solid(int w, int h, Colour c) {
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, c);
  }
  return b;
}

/// A 24-bit picture of random colours whose channels lie in lo..hi.
inline BitmapPtr Noise(int w, int h, std::uint32_t seed, int lo = 30, int hi = 220) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, MakeColour(d(rng), d(rng), d(rng)));
  }
  return b;
}

/// Copies `src` into `dst` with its top-left corner at (x, y); parts outside are dropped.
inline void Paste(Bitmap& dst, const Bitmap& src, int x, int y) {
  for (int sy = 0; sy < src.Height(); ++sy) {
    for (int sx = 0; sx < src.Width(); ++sx) dst.SetPixel(x + sx, y + sy, src.GetPixel(sx, sy));
  }
}

/// Adds `delta` to one channel (0 blue, 1 green, 2 red) of pixel (x, y).
inline void Nudge(Bitmap& b, int x, int y, int channel, int delta) {
  const Colour c = b.GetPixel(x, y);
  int r = RedOf(c), g = GreenOf(c), bl = BlueOf(c);
  (channel == 0 ? bl : channel == 1 ? g : r) += delta;
  b.SetPixel(x, y, MakeColour(r, g, bl));
}

/// The template search as plainly as it can be written: every candidate in
/// scan order, every pixel compared, mismatches counted.
inline bool ReferenceFind(const Bitmap& img, const Bitmap& tpl, int tolerance, int maxBad, Point& out) {
  if (tpl.Width() > img.Width() || tpl.Height() > img.Height()) return false;
  const bool palette = img.BitsPerPixel() != 24 || tpl.BitsPerPixel() != 24;
  for (int y = 0; y + tpl.Height() <= img.Height(); ++y) {
    for (int x = 0; x + tpl.Width() <= img.Width(); ++x) {
      int bad = 0;
      bool ok = true;
      for (int ty = 0; ty < tpl.Height() && ok; ++ty) {
        for (int tx = 0; tx < tpl.Width() && ok; ++tx) {
          const Colour a = img.GetPixel(x + tx, y + ty);
          const Colour b = tpl.GetPixel(tx, ty);
          const bool same = palette ? a == b
                                    : std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
                                          std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
                                          std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
          if (!same && (palette || ++bad > maxBad)) ok = false;
        }
      }
      if (ok) {
        out = Point{x + tpl.Width() / 2, y + tpl.Height() / 2};
        return true;
      }
    }
  }
  return false;
}

}  // namespace trufflo::testpics
