#include "tools/art/stroke_font.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "tools/art/detmath.h"

namespace trufflo::art {
namespace {

// Glyph design space: capitals and ascenders from y = 0 to the baseline at
// y = 10, x-height at y = 3, descenders to y = 13; x from 0 to `width`.
// Coordinates are pen centre lines.
using Line = std::vector<Pt>;

struct Glyph {
  bool defined = false;
  double width = 0.0;
  std::vector<Line> lines;
};

// Points of an elliptic arc from a0 to a1 degrees (y grows downwards, so
// -90 is the top), about one point per 6 degrees.
Line arc(double cx, double cy, double rx, double ry, double a0, double a1) {
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(a1 - a0) / 6.0)));
  Line out;
  for (int i = 0; i <= steps; ++i) {
    const double a = deg(a0 + (a1 - a0) * i / steps);
    out.push_back({cx + rx * detCos(a), cy + ry * detSin(a)});
  }
  return out;
}

Line poly(std::initializer_list<Pt> pts) { return Line(pts); }

// Joins lines end to start into one line.
Line join(std::initializer_list<Line> parts) {
  Line out;
  for (const Line& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Line dot(double x, double y) { return {{x, y}, {x, y}}; }

using Table = std::array<Glyph, 128>;

void def(Table& t, char c, double width, std::vector<Line> lines) {
  Glyph& g = t[static_cast<unsigned char>(c)];
  g.defined = true;
  g.width = width;
  g.lines = std::move(lines);
}

void defineCapitals(Table& t) {
  def(t, 'A', 7.0, {poly({{0, 10}, {3.5, 0}, {7, 10}}), poly({{1.19, 6.6}, {5.81, 6.6}})});
  def(t, 'B', 6.1,
      {poly({{0, 0}, {0, 10}}), join({poly({{0, 0}}), arc(3.2, 2.4, 2.4, 2.4, -90, 90), poly({{0, 4.8}})}),
       join({poly({{0, 4.8}}), arc(3.5, 7.4, 2.6, 2.6, -90, 90), poly({{0, 10}})})});
  def(t, 'C', 7.0, {arc(3.65, 5, 3.65, 5, -42, -318)});
  def(t, 'D', 6.8, {join({poly({{0, 10}, {0, 0}}), arc(2.0, 5, 4.8, 5, -90, 90), poly({{0, 10}})})});
  def(t, 'E', 5.6, {poly({{5.6, 0}, {0, 0}, {0, 10}, {5.6, 10}}), poly({{0, 5}, {4.8, 5}})});
  def(t, 'F', 5.4, {poly({{5.4, 0}, {0, 0}, {0, 10}}), poly({{0, 5}, {4.6, 5}})});
  def(t, 'G', 7.2, {join({arc(3.65, 5, 3.65, 5, -42, -360), poly({{7.3, 5.5}})}), poly({{7.3, 5.5}, {4.2, 5.5}})});
  def(t, 'H', 6.4, {poly({{0, 0}, {0, 10}}), poly({{6.4, 0}, {6.4, 10}}), poly({{0, 5}, {6.4, 5}})});
  def(t, 'I', 0.0, {poly({{0, 0}, {0, 10}})});
  def(t, 'J', 5.0, {join({poly({{5, 0}}), arc(2.5, 7.3, 2.5, 2.7, 0, 170)})});
  def(t, 'K', 6.3, {poly({{0, 0}, {0, 10}}), poly({{6.1, 0}, {0, 6.1}}), poly({{2.1, 4.0}, {6.3, 10}})});
  def(t, 'L', 5.4, {poly({{0, 0}, {0, 10}, {5.4, 10}})});
  def(t, 'M', 8.0, {poly({{0, 10}, {0, 0}, {4, 7.5}, {8, 0}, {8, 10}})});
  def(t, 'N', 6.4, {poly({{0, 10}, {0, 0}, {6.4, 10}, {6.4, 0}})});
  def(t, 'O', 7.6, {arc(3.8, 5, 3.8, 5, 0, 360)});
  def(t, 'P', 6.0, {join({poly({{0, 10}, {0, 0}}), arc(3.3, 2.7, 2.7, 2.7, -90, 90), poly({{0, 5.4}})})});
  def(t, 'Q', 7.6, {arc(3.8, 5, 3.8, 5, 0, 360), poly({{4.4, 6.9}, {7.6, 10.2}})});
  def(t, 'R', 6.2,
      {join({poly({{0, 10}, {0, 0}}), arc(3.3, 2.7, 2.7, 2.7, -90, 90), poly({{0, 5.4}})}),
       poly({{3.0, 5.4}, {6.2, 10}})});
  def(t, 'S', 6.2, {join({arc(3.0, 2.55, 2.85, 2.55, -28, -270), arc(3.1, 7.55, 3.1, 2.45, -90, 155)})});
  def(t, 'T', 6.4, {poly({{0, 0}, {6.4, 0}}), poly({{3.2, 0}, {3.2, 10}})});
  def(t, 'U', 6.4, {join({poly({{0, 0}}), arc(3.2, 6.8, 3.2, 3.2, 180, 0), poly({{6.4, 0}})})});
  def(t, 'V', 7.0, {poly({{0, 0}, {3.5, 10}, {7, 0}})});
  def(t, 'W', 9.4, {poly({{0, 0}, {2.2, 10}, {4.7, 2.2}, {7.2, 10}, {9.4, 0}})});
  def(t, 'X', 6.6, {poly({{0, 0}, {6.6, 10}}), poly({{6.6, 0}, {0, 10}})});
  def(t, 'Y', 6.8, {poly({{0, 0}, {3.4, 5.2}, {6.8, 0}}), poly({{3.4, 5.2}, {3.4, 10}})});
  def(t, 'Z', 6.0, {poly({{0, 0}, {6, 0}, {0, 10}, {6, 10}})});
}

void defineDigits(Table& t) {
  def(t, '0', 6.0, {arc(3, 5, 3, 5, 0, 360)});
  def(t, '1', 3.2, {poly({{0, 2.2}, {2.8, 0}, {2.8, 10}})});
  def(t, '2', 6.0, {join({arc(3, 3, 3, 3, -165, 25), poly({{0, 10}, {6.1, 10}})})});
  def(t, '3', 6.0,
      {join({arc(2.9, 2.5, 2.9, 2.5, -155, 90), arc(2.9, 7.5, 3.1, 2.5, -90, 155)}), poly({{1.8, 5}, {2.9, 5}})});
  def(t, '4', 6.4, {poly({{4.6, 10}, {4.6, 0}, {0, 7}, {6.4, 7}})});
  def(t, '5', 6.0, {join({poly({{5.6, 0}, {0.7, 0}, {0.45, 4.6}}), arc(3, 7, 3, 3, -125, 145)})});
  def(t, '6', 6.0, {arc(3, 7, 3, 3, 0, 360), arc(5.0, 7.0, 5.0, 7.0, -108, -180)});
  def(t, '7', 6.0, {poly({{0, 0}, {6, 0}, {2.2, 10}})});
  def(t, '8', 6.0, {arc(3, 2.5, 2.7, 2.5, 0, 360), arc(3, 7.5, 3.0, 2.5, 0, 360)});
  def(t, '9', 6.0, {arc(3, 3, 3, 3, 0, 360), arc(1.0, 3.0, 5.0, 7.0, 72, 0)});
}

void defineLowerCase(Table& t) {
  const Line bowl = arc(2.8, 6.5, 2.8, 3.5, 0, 360);
  def(t, 'a', 5.6, {bowl, poly({{5.6, 3}, {5.6, 10}})});
  def(t, 'b', 5.6, {poly({{0, 0}, {0, 10}}), bowl});
  def(t, 'c', 5.4, {arc(2.8, 6.5, 2.8, 3.5, -45, -315)});
  def(t, 'd', 5.6, {bowl, poly({{5.6, 0}, {5.6, 10}})});
  def(t, 'e', 5.6, {join({poly({{0, 6.5}, {5.6, 6.5}}), arc(2.8, 6.5, 2.8, 3.5, 0, -318)})});
  def(t, 'f', 4.0, {join({poly({{1.5, 10}}), arc(3.5, 2.0, 2.0, 2.0, 180, 280)}), poly({{0, 3.4}, {3.7, 3.4}})});
  def(t, 'g', 5.6, {bowl, join({poly({{5.6, 3}}), arc(2.8, 10.5, 2.8, 2.5, 0, 160)})});
  def(t, 'h', 5.4, {poly({{0, 0}, {0, 10}}), join({poly({{0, 6}}), arc(2.7, 5.8, 2.7, 2.8, 180, 360), poly({{5.4, 10}})})});
  def(t, 'i', 0.0, {poly({{0, 3}, {0, 10}}), dot(0, 0.6)});
  def(t, 'j', 2.0, {join({poly({{2, 3}}), arc(0.5, 11.2, 1.5, 1.8, 0, 150)}), dot(2, 0.6)});
  def(t, 'k', 5.0, {poly({{0, 0}, {0, 10}}), poly({{4.8, 3}, {0, 7.2}}), poly({{1.7, 5.8}, {5.0, 10}})});
  def(t, 'l', 0.0, {poly({{0, 0}, {0, 10}})});
  def(t, 'm', 8.8,
      {poly({{0, 3}, {0, 10}}), join({poly({{0, 6}}), arc(2.2, 5.5, 2.2, 2.5, 180, 360), poly({{4.4, 10}})}),
       join({poly({{4.4, 5.5}}), arc(6.6, 5.5, 2.2, 2.5, 180, 360), poly({{8.8, 10}})})});
  def(t, 'n', 5.4, {poly({{0, 3}, {0, 10}}), join({poly({{0, 6}}), arc(2.7, 5.8, 2.7, 2.8, 180, 360), poly({{5.4, 10}})})});
  def(t, 'o', 5.8, {arc(2.9, 6.5, 2.9, 3.5, 0, 360)});
  def(t, 'p', 5.6, {poly({{0, 3}, {0, 13.2}}), bowl});
  def(t, 'q', 5.6, {bowl, poly({{5.6, 3}, {5.6, 13.2}})});
  def(t, 'r', 3.8, {poly({{0, 3}, {0, 10}}), join({poly({{0, 6.4}}), arc(2.8, 6.2, 2.8, 3.2, 180, 290)})});
  def(t, 's', 4.8, {join({arc(2.35, 4.75, 2.15, 1.75, -28, -270), arc(2.4, 8.25, 2.4, 1.75, -90, 155)})});
  def(t, 't', 3.8, {join({poly({{1.4, 0.8}}), arc(3.0, 8.6, 1.6, 1.4, 180, 90), poly({{3.8, 10}})}),
                    poly({{0, 3.4}, {3.6, 3.4}})});
  def(t, 'u', 5.4, {join({poly({{0, 3}}), arc(2.7, 7.3, 2.7, 2.7, 180, 0)}), poly({{5.4, 3}, {5.4, 10}})});
  def(t, 'v', 5.4, {poly({{0, 3}, {2.7, 10}, {5.4, 3}})});
  def(t, 'w', 8.0, {poly({{0, 3}, {2, 10}, {4, 4.5}, {6, 10}, {8, 3}})});
  def(t, 'x', 5.0, {poly({{0, 3}, {5, 10}}), poly({{5, 3}, {0, 10}})});
  def(t, 'y', 5.4, {poly({{0, 3}, {2.79, 10}}), poly({{5.4, 3}, {1.6, 13.2}})});
  def(t, 'z', 5.0, {poly({{0, 3}, {5, 3}, {0, 10}, {5, 10}})});
}

void definePunctuation(Table& t) {
  def(t, ' ', 3.2, {});
  def(t, '.', 0.0, {dot(0, 10)});
  def(t, ',', 0.8, {poly({{0.8, 10}, {0, 11.8}})});
  def(t, ':', 0.0, {dot(0, 4.2), dot(0, 10)});
  def(t, '-', 3.6, {poly({{0, 6}, {3.6, 6}})});
  def(t, '/', 4.0, {poly({{0, 10.5}, {4, -0.5}})});
  def(t, '!', 0.0, {poly({{0, 0}, {0, 6.8}}), dot(0, 10)});
  def(t, '\'', 0.0, {poly({{0, 0}, {0, 2.8}})});
}

const Table& table() {
  static const Table t = [] {
    Table g{};
    defineCapitals(g);
    defineDigits(g);
    defineLowerCase(g);
    definePunctuation(g);
    return g;
  }();
  return t;
}

const Glyph& glyph(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u < 128 && table()[u].defined) return table()[u];
  return table()[static_cast<unsigned char>(' ')];
}

double unitScale(const TextStyle& s) { return (s.capHeight - s.stroke) / 10.0; }

}  // namespace

bool hasGlyph(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 128 && table()[u].defined;
}

double textWidth(std::string_view text, const TextStyle& style) {
  const double k = unitScale(style);
  double w = 0.0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    w += glyph(text[i]).width * k + style.stroke;
    if (i + 1 < text.size()) w += style.tracking;
  }
  return w;
}

std::vector<Shape> textShapes(std::string_view text, double left, double top, const TextStyle& style) {
  const double k = unitScale(style);
  const double r = style.stroke / 2.0;
  std::vector<Shape> shapes;
  double pen = left;
  for (char c : text) {
    const Glyph& g = glyph(c);
    const double ox = pen + r;
    const double oy = top + r;
    for (const Line& line : g.lines) {
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        shapes.push_back(capsule({ox + line[i].x * k, oy + line[i].y * k},
                                 {ox + line[i + 1].x * k, oy + line[i + 1].y * k}, r));
      }
    }
    pen += g.width * k + style.stroke + style.tracking;
  }
  return shapes;
}

Mask textMask(int width, int height, std::string_view text, double left, double top, const TextStyle& style,
              int ss) {
  return Mask::of(width, height, textShapes(text, left, top, style), ss);
}

}  // namespace trufflo::art
