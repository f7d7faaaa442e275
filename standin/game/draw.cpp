#include "standin/game/draw.h"

#include <algorithm>
#include <cstdint>

namespace grunzel {

namespace {

// Covers the pixels of [l..r] x [t..b] with `colour`, each by the share of
// its 4 x 4 samples that `inside` (sample position in eighths) accepts.
template <typename Inside>
void FillCoverage(Canvas& c, int l, int t, int r, int b, Rgb colour, Inside inside) {
  l = std::max(l, 0);
  t = std::max(t, 0);
  r = std::min(r, c.Width() - 1);
  b = std::min(b, c.Height() - 1);
  for (int y = t; y <= b; ++y) {
    for (int x = l; x <= r; ++x) {
      int n = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) n += inside(8 * x + 2 * sx + 1, 8 * y + 2 * sy + 1) ? 1 : 0;
      c.Blend(x, y, colour, n);
    }
  }
}

std::int64_t Sq(std::int64_t v) { return v * v; }

bool InRoundRect(int sx, int sy, int l, int t, int r, int b, int radius) {
  const int x0 = E8(l), y0 = E8(t), x1 = E8(r + 1), y1 = E8(b + 1), rr = E8(radius);
  if (sx < x0 || sx >= x1 || sy < y0 || sy >= y1) return false;
  const int cx = sx < x0 + rr ? x0 + rr : (sx >= x1 - rr ? x1 - rr : sx);
  const int cy = sy < y0 + rr ? y0 + rr : (sy >= y1 - rr ? y1 - rr : sy);
  return Sq(sx - cx) + Sq(sy - cy) <= Sq(rr);
}

// 5 x 7 label font: seven rows per character, bit 4 is the left column.
struct LabelGlyph {
  char ch;
  std::uint8_t rows[7];
};

constexpr LabelGlyph kLabelFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}}, {'*', {0x00, 0x15, 0x0E, 0x1F, 0x0E, 0x15, 0x00}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const LabelGlyph* FindLabelGlyph(char ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  for (const LabelGlyph& g : kLabelFont)
    if (g.ch == ch) return &g;
  return nullptr;
}

}  // namespace

void FillRect(Canvas& c, int l, int t, int r, int b, Rgb colour) {
  for (int y = std::max(t, 0); y <= std::min(b, c.Height() - 1); ++y)
    for (int x = std::max(l, 0); x <= std::min(r, c.Width() - 1); ++x) c.Set(x, y, colour);
}

void FrameRect(Canvas& c, int l, int t, int r, int b, Rgb colour) {
  FillRect(c, l, t, r, t, colour);
  FillRect(c, l, b, r, b, colour);
  FillRect(c, l, t, l, b, colour);
  FillRect(c, r, t, r, b, colour);
}

void FillGradientV(Canvas& c, int l, int t, int r, int b, Rgb top, Rgb bottom) {
  const int span = std::max(b - t, 1);
  for (int y = t; y <= b; ++y) FillRect(c, l, y, r, y, Mix(top, bottom, y - t, span));
}

void FillGradientH(Canvas& c, int l, int t, int r, int b, Rgb left, Rgb right) {
  const int span = std::max(r - l, 1);
  for (int x = l; x <= r; ++x) FillRect(c, x, t, x, b, Mix(left, right, x - l, span));
}

void FillGradientDiagonal(Canvas& c, int l, int t, int r, int b, Rgb from, Rgb to) {
  const int span = std::max((r - l) + (b - t), 1);
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) c.Set(x, y, Mix(from, to, (x - l) + (y - t), span));
}

namespace {

// One row of a rounded rectangle: sampled in the corners, filled between.
void RoundRectRow(Canvas& c, int l, int t, int r, int b, int radius, int y, Rgb colour) {
  const auto inside = [&](int sx, int sy) { return InRoundRect(sx, sy, l, t, r, b, radius); };
  if (y >= t + radius && y <= b - radius) {
    FillRect(c, l, y, r, y, colour);
    return;
  }
  const int cornerL = std::min(l + radius, r), cornerR = std::max(r - radius, cornerL + 1);
  FillCoverage(c, l, y, cornerL, y, colour, inside);
  FillRect(c, cornerL + 1, y, cornerR - 1, y, colour);
  FillCoverage(c, cornerR, y, r, y, colour, inside);
}

}  // namespace

void FillRoundRect(Canvas& c, int l, int t, int r, int b, int radius, Rgb colour) {
  for (int y = t; y <= b; ++y) RoundRectRow(c, l, t, r, b, radius, y, colour);
}

void FillRoundRectGradientV(Canvas& c, int l, int t, int r, int b, int radius, Rgb top, Rgb bottom) {
  const int span = std::max(b - t, 1);
  for (int y = t; y <= b; ++y) RoundRectRow(c, l, t, r, b, radius, y, Mix(top, bottom, y - t, span));
}

void FillEllipse(Canvas& c, P8 centre, int rx8, int ry8, Rgb colour) {
  if (rx8 <= 0 || ry8 <= 0) return;
  const std::int64_t rx2 = Sq(rx8), ry2 = Sq(ry8), lim = rx2 * ry2;
  FillCoverage(c, (centre.x - rx8) / 8 - 1, (centre.y - ry8) / 8 - 1, (centre.x + rx8) / 8 + 1,
               (centre.y + ry8) / 8 + 1, colour, [&](int sx, int sy) {
                 return Sq(sx - centre.x) * ry2 + Sq(sy - centre.y) * rx2 <= lim;
               });
}

void FillCircle(Canvas& c, P8 centre, int r8, Rgb colour) { FillEllipse(c, centre, r8, r8, colour); }

void FillRing(Canvas& c, P8 centre, int outer8, int inner8, Rgb colour) {
  FillCoverage(c, (centre.x - outer8) / 8 - 1, (centre.y - outer8) / 8 - 1, (centre.x + outer8) / 8 + 1,
               (centre.y + outer8) / 8 + 1, colour, [&](int sx, int sy) {
                 const std::int64_t d = Sq(sx - centre.x) + Sq(sy - centre.y);
                 return d <= Sq(outer8) && d > Sq(inner8);
               });
}

void FillPolygon(Canvas& c, const std::vector<P8>& pts, Rgb colour) {
  if (pts.size() < 3) return;
  int minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const P8& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  FillCoverage(c, minX / 8 - 1, minY / 8 - 1, maxX / 8 + 1, maxY / 8 + 1, colour, [&](int sx, int sy) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const P8 a = pts[i], b = pts[j];
      if ((a.y > sy) != (b.y > sy)) {
        // sx < a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y), without division.
        const std::int64_t lhs = static_cast<std::int64_t>(sx - a.x) * (b.y - a.y);
        const std::int64_t rhs = static_cast<std::int64_t>(sy - a.y) * (b.x - a.x);
        if (b.y > a.y ? lhs < rhs : lhs > rhs) in = !in;
      }
    }
    return in;
  });
}

void StrokeLine(Canvas& c, P8 a, P8 b, int width8, Rgb colour) {
  const std::int64_t half = width8 / 2;
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  FillCoverage(c, (std::min(a.x, b.x) - width8) / 8 - 1, (std::min(a.y, b.y) - width8) / 8 - 1,
               (std::max(a.x, b.x) + width8) / 8 + 1, (std::max(a.y, b.y) + width8) / 8 + 1, colour,
               [&](int sx, int sy) {
                 const std::int64_t px = sx - a.x, py = sy - a.y;
                 if (len2 == 0) return px * px + py * py <= half * half;
                 const std::int64_t dot = px * dx + py * dy;
                 if (dot <= 0) return px * px + py * py <= half * half;
                 if (dot >= len2) return Sq(sx - b.x) + Sq(sy - b.y) <= half * half;
                 // Squared distance to the line: cross^2 / len2 <= half^2.
                 const std::int64_t cross = px * dy - py * dx;
                 return cross * cross <= half * half * len2;
               });
}

int LabelWidth(std::string_view text, int scale) {
  if (text.empty()) return 0;
  return static_cast<int>(text.size()) * 6 * scale - scale;
}

void DrawLabel(Canvas& c, int x, int y, std::string_view text, int scale, Rgb colour) {
  for (char ch : text) {
    if (const LabelGlyph* g = FindLabelGlyph(ch)) {
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row] & (0x10 >> col))
            FillRect(c, x + col * scale, y + row * scale, x + col * scale + scale - 1, y + row * scale + scale - 1,
                     colour);
    }
    x += 6 * scale;
  }
}

void DrawLabelCentred(Canvas& c, int cx, int y, std::string_view text, int scale, Rgb colour) {
  DrawLabel(c, cx - LabelWidth(text, scale) / 2, y, text, scale, colour);
}

void DrawLabelShadowed(Canvas& c, int cx, int y, std::string_view text, int scale, Rgb colour, Rgb shadow) {
  const int s = std::max(1, scale / 2);
  DrawLabelCentred(c, cx + s, y + s, text, scale, shadow);
  DrawLabelCentred(c, cx, y, text, scale, colour);
}

}  // namespace grunzel
