// The red brilliant-cut gem: the hint marker and the heart of the program icon.
#include <algorithm>
#include <cmath>

#include "tools/art/detmath.h"
#include "tools/art/pictures.h"

namespace trufflo::art {
namespace {

Pt polar(double cx, double cy, double r, double degrees) {
  return {cx + r * detCos(deg(degrees)), cy + r * detSin(deg(degrees))};
}

Pt mid(Pt a, Pt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

Mask drawGem(Canvas& c, double cx, double cy, double r) {
  const int w = c.width();
  const int h = c.height();
  // Octagonal girdle with flat top, table of half its size; each sector k
  // between table and girdle is cut into a star facet and two half-kites.
  std::vector<Pt> girdle;
  std::vector<Pt> table;
  std::vector<double> angle;
  for (int k = 0; k < 8; ++k) {
    const double a = -90.0 + 22.5 + 45.0 * k;
    angle.push_back(a);
    girdle.push_back(polar(cx, cy, r, a));
    table.push_back(polar(cx, cy, r * 0.5, a));
  }
  const Mask all = Mask::of(w, h, polygon(girdle), 8);
  // Light falls from the upper left.
  const double light = -125.0;
  auto lit = [light](double facetAngle) { return 0.5 + 0.5 * detCos(deg(facetAngle - light)); };

  for (int k = 0; k < 8; ++k) {
    const int prev = (k + 7) % 8;
    const int next = (k + 1) % 8;
    const Pt mNext = mid(girdle[k], girdle[next]);
    const Pt mPrev = mid(girdle[prev], girdle[k]);
    const double aStar = angle[k] + 22.5;
    const double t1 = lit(angle[k] - 11.0);
    const double t2 = lit(angle[k] + 11.0);
    const double ts = lit(aStar);
    c.fill(Mask::of(w, h, polygon({table[k], mPrev, girdle[k]}), 8),
           mix(hex(0x2c0207), hex(0xff2a44), 0.05 + 0.95 * t1));
    c.fill(Mask::of(w, h, polygon({table[k], girdle[k], mNext}), 8),
           mix(hex(0x48030c), hex(0xff6676), t2 * t2));
    c.fill(Mask::of(w, h, polygon({table[k], table[next], mNext}), 8),
           mix(hex(0x7c0716), hex(0xff8e9a), 0.1 + 0.9 * ts));
  }
  // Table: a lit face with a soft reflection towards the light.
  const Mask top = Mask::of(w, h, polygon(table), 8);
  c.fill(top, [cx, cy, r](double x, double y) {
    const double t = std::clamp(((x - cx) + (y - cy)) / (1.2 * r) + 0.5, 0.0, 1.0);
    return mix(hex(0xff6a7a), hex(0xb80c24), t);
  });
  // Facet edges: thin dark lines, light along the table's rim.
  std::vector<Shape> edges;
  for (int k = 0; k < 8; ++k) {
    const int next = (k + 1) % 8;
    const Pt m = mid(girdle[k], girdle[next]);
    edges.push_back(capsule(table[k], girdle[k], r * 0.025));
    edges.push_back(capsule(table[k], m, r * 0.025));
    edges.push_back(capsule(table[next], m, r * 0.025));
  }
  c.fill(Mask::of(w, h, edges, 8).times(all), hex(0x3a0208), 0.5);
  std::vector<Shape> rim;
  for (int k = 0; k < 8; ++k) rim.push_back(capsule(table[k], table[(k + 1) % 8], r * 0.03));
  c.fill(Mask::of(w, h, rim, 8), hex(0xff9aa6), 0.45);
  // Dark girdle line keeps the gem distinct on light and dark grounds.
  std::vector<Pt> inner;
  for (int k = 0; k < 8; ++k) inner.push_back(polar(cx, cy, r - std::max(0.9, r * 0.08), angle[k]));
  c.fill(all.minus(Mask::of(w, h, polygon(inner), 8)), hex(0x3c0309), 0.95);
  // A small four-pointed glint on the table.
  const double gx = cx - r * 0.2;
  const double gy = cy - r * 0.22;
  const double s = r * 0.3;
  const double n = r * 0.06;
  c.fill(Mask::of(w, h,
                  polygon({{gx, gy - s}, {gx + n, gy - n}, {gx + s, gy}, {gx + n, gy + n}, {gx, gy + s},
                           {gx - n, gy + n}, {gx - s, gy}, {gx - n, gy - n}}),
                  8),
         hex(0xfff1f3), 0.95);
  return all;
}

Canvas drawMarker() {
  constexpr int n = 23;
  // Drawn on the dark girdle colour, then cut out by a hard threshold: the
  // edge pixels blend towards dark red, never towards the white background
  // that the panel treats as transparent.
  Canvas gem(n, n, hex(0x3c0309));
  const Mask m = drawGem(gem, 11.5, 11.5, 11.2);
  Canvas out(n, n, hex(0xffffff));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (m.at(x, y) < 0.5) continue;
      Rgb v = gem.colour(x, y);
      // No gem pixel may come out as pure white.
      v = {std::min(v.r, 1.0), std::min(v.g, 0.96), std::min(v.b, 0.96)};
      out.set(x, y, v);
    }
  }
  return out;
}

}  // namespace trufflo::art
