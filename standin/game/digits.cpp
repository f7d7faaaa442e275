#include "standin/game/digits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace grunzel {

namespace {

using Rows = std::vector<std::string>;

// The upright shape of each digit ('#' ink), 7 columns by 10 rows.
const std::array<Rows, 10>& BaseShapes() {
  static const std::array<Rows, 10> kBase = {{
      {"..###..", ".##..#.", ".#...##", ".#...##", "##....#", "##....#", "##....#", ".#...##", ".##..##", "..####."},
      {"...##..", "..###..", ".####..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##..", ".######"},
      {".####..", "##..##.", "....##.", "....##.", "...##..", "..##...", ".##....", "##.....", "##.....", "######."},
      {".####..", "##..##.", "....##.", "...##..", "..###..", "....##.", ".....##", ".....##", "##..##.", ".####.."},
      {"....##.", "...###.", "..#.##.", ".#..##.", "#...##.", "#######", "....##.", "....##.", "....##.", "....##."},
      {"######.", "##.....", "##.....", "#####..", "....##.", ".....##", ".....##", ".....##", "##..##.", ".####.."},
      {"..###..", ".##....", "##.....", "##.###.", "###..##", "##...##", "##...##", "##...##", ".##.##.", "..###.."},
      {"#######", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...", "..##...", "..##...", "..##..."},
      {".####..", "##..##.", "##..##.", ".####..", ".####..", "##..##.", "##...##", "##...##", "##..##.", ".####.."},
      {"..###..", ".##.##.", "##...##", "##...##", "##...##", ".##..##", "..#####", ".....##", "....##.", ".####.."},
  }};
  return kBase;
}

// The phase shapes, derived from the upright one. Each keeps the shape one
// piece from its left to its right column.
Rows Bold(const Rows& g) {
  Rows out;
  for (const std::string& r : g) {
    std::string o = r + ".";
    for (std::size_t x = 1; x < o.size(); ++x)
      if (r[x - 1] == '#') o[x] = '#';
    out.push_back(o);
  }
  return out;
}
Rows Lean(const Rows& g, std::size_t first, std::size_t last) {
  Rows out;
  for (std::size_t y = 0; y < g.size(); ++y) out.push_back(y >= first && y <= last ? "." + g[y] : g[y] + ".");
  return out;
}
Rows LeanTop(const Rows& g) { return Lean(g, 0, 4); }
Rows LeanBottom(const Rows& g) { return Lean(g, 5, g.size() - 1); }
Rows Stretch(const Rows& g) {
  Rows out(g.begin(), g.begin() + 5);
  out.push_back(g[4]);
  out.insert(out.end(), g.begin() + 5, g.end());
  return out;
}
Rows Squash(const Rows& g) {
  Rows out(g.begin(), g.begin() + 5);
  out.insert(out.end(), g.begin() + 6, g.end());
  return out;
}

// Shapes in phase order; a digit uses as many from the front as it has shapes.
const std::vector<std::function<Rows(const Rows&)>>& PhaseForms() {
  static const std::vector<std::function<Rows(const Rows&)>> kForms = {
      [](const Rows& g) { return g; },
      Bold,
      LeanTop,
      Stretch,
      Squash,
      LeanBottom,
      [](const Rows& g) { return Stretch(Bold(g)); },
      [](const Rows& g) { return Squash(LeanTop(g)); },
      [](const Rows& g) { return Squash(Bold(g)); },
  };
  return kForms;
}

constexpr std::array<int, 10> kShapeCounts = {6, 9, 6, 6, 7, 6, 6, 6, 6, 7};

DigitShape ToShape(const Rows& rows) {
  // Drop empty columns at both sides so the shape is its ink box.
  std::size_t left = rows[0].size(), right = 0;
  for (const std::string& r : rows)
    for (std::size_t x = 0; x < r.size(); ++x)
      if (r[x] == '#') {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  DigitShape s;
  s.width = static_cast<int>(right - left + 1);
  s.height = static_cast<int>(rows.size());
  for (const std::string& r : rows)
    for (std::size_t x = left; x <= right; ++x) s.ink.push_back(r[x] == '#' ? 1 : 0);
  return s;
}

const std::array<std::vector<DigitShape>, 10>& Shapes() {
  static const std::array<std::vector<DigitShape>, 10> kShapes = [] {
    std::array<std::vector<DigitShape>, 10> all;
    for (int d = 0; d < 10; ++d)
      for (int v = 0; v < kShapeCounts[static_cast<std::size_t>(d)]; ++v)
        all[static_cast<std::size_t>(d)].push_back(
            ToShape(PhaseForms()[static_cast<std::size_t>(v)](BaseShapes()[static_cast<std::size_t>(d)])));
    return all;
  }();
  return kShapes;
}

}  // namespace

int DigitShapeCount(int digit) { return digit >= 0 && digit <= 9 ? kShapeCounts[static_cast<std::size_t>(digit)] : 0; }

const DigitShape& GetDigitShape(int digit, int variant) {
  return Shapes()[static_cast<std::size_t>(digit)][static_cast<std::size_t>(variant)];
}

int DigitVariantAt(int digit, int pen) {
  const int phase = ((pen % kPenUnits) + kPenUnits) % kPenUnits;
  return phase * DigitShapeCount(digit) / kPenUnits;
}

std::vector<DrawnDigit> DrawNumber(Canvas& c, const NumberPlace& place, std::int64_t value, Rgb ink) {
  const std::string text = std::to_string(value < 0 ? 0 : value);
  const int n = static_cast<int>(text.size());
  std::vector<DrawnDigit> drawn;
  for (int i = 0; i < n; ++i) {
    const int k = n - i;  // position from the right
    const int pen = place.right - k * kDigitAdvance;
    const int digit = text[static_cast<std::size_t>(i)] - '0';
    const int variant = DigitVariantAt(digit, pen);
    const DigitShape& s = GetDigitShape(digit, variant);
    // Pens are positive on the page, so division rounds down.
    const int left = pen / kPenUnits;
    const int top = place.baseline - s.height + 1;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.Ink(x, y)) c.Set(left + x, top + y, ink);
    drawn.push_back(DrawnDigit{digit, variant, left, top, s.width, s.height});
  }
  return drawn;
}

}  // namespace grunzel
