// Icons 128 (program), 133 (play) and 134 (open folder). Each is designed
// on a 16-unit grid and scaled, with a few size-dependent adjustments so the
// small versions stay crisp.
#include <algorithm>

#include "tools/art/pictures.h"

namespace trufflo::art {
namespace {

// Polygon p grown by radius with round corners: the polygon plus a round
// pen along each edge.
std::vector<Shape> rounded(const std::vector<Pt>& p, double radius) {
  std::vector<Shape> s{polygon(p)};
  for (std::size_t i = 0; i < p.size(); ++i) s.push_back(capsule(p[i], p[(i + 1) % p.size()], radius));
  return s;
}

std::vector<Pt> scaledPts(std::vector<Pt> p, double k) {
  for (Pt& q : p) q = {q.x * k, q.y * k};
  return p;
}

}  // namespace

Canvas drawProgramIcon(int size) {
  Canvas c(size, size, Rgb{}, 0.0);
  const double k = size / 32.0;
  // Drawn for 32 px and scaled above it (the desktop's icon sizes, up to 256).
  const double inset = size <= 16 ? 0.0 : 1.0 * k;
  const double rad = size <= 16 ? 3.5 : 6.5 * k;
  // Dark tile with a green rim, the colours of the main window.
  const Mask tile = Mask::of(size, size, roundRect(inset, inset, size - inset, size - inset, rad), 8);
  const double rimW = size <= 16 ? 1.0 : 1.5 * k;
  const Mask face = Mask::of(size, size,
                             roundRect(inset + rimW, inset + rimW, size - inset - rimW, size - inset - rimW,
                                       rad - rimW),
                             8);
  c.fill(tile, vgrad(0, hex(0x8af06c), size, hex(0x2f8f27)));
  c.fill(face, vgrad(0, hex(0x2a3441), size, hex(0x0d1218)));
  // Soft glow behind the gem.
  const double cx = size / 2.0;
  const double cy = size / 2.0 + 0.5 * k;
  c.fill(Mask::of(size, size, ellipse(cx, cy, 10 * k, 10 * k), 4).blurred(2.0 * k).times(face), hex(0xff3048),
         0.35);
  Canvas gem(size, size, hex(0x3c0309), 0.0);
  const Mask g = drawGem(gem, cx, cy, size <= 16 ? 6.4 : 11.6 * k);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) gem.set(x, y, gem.colour(x, y), g.at(x, y));
  c.draw(gem, 0, 0);
  if (size > 16) {
    // A green spark in the corner: the helper at work.
    const double sx = 25.5 * k;
    const double sy = 6.5 * k;
    const double s = 3.6 * k;
    const double n = 0.8 * k;
    c.fill(Mask::of(size, size,
                    polygon({{sx, sy - s}, {sx + n, sy - n}, {sx + s, sy}, {sx + n, sy + n}, {sx, sy + s},
                             {sx - n, sy + n}, {sx - s, sy}, {sx - n, sy - n}}),
                    8),
           hex(0xd8ffcc));
  }
  return c;
}

Canvas drawPlayIcon(int size) {
  Canvas c(size, size, Rgb{}, 0.0);
  const double k = size / 16.0;
  const std::vector<Pt> tri = scaledPts({{4.6, 3.4}, {4.6, 12.6}, {12.4, 8.0}}, k);
  const Mask outline = Mask::of(size, size, rounded(tri, 1.9 * k), 8);
  const Mask fill = Mask::of(size, size, rounded(tri, 0.9 * k), 8);
  c.fill(outline, hex(0x6e0810));
  c.fill(fill, vgrad(2 * k, hex(0xff7a6c), 14 * k, hex(0xc8101c)));
  // Highlight on the upper half of the triangle.
  const Mask shine = Mask::of(size, size, polygon(scaledPts({{5.2, 4.4}, {5.2, 8.0}, {11.0, 8.0}}, k)), 8);
  c.fill(shine.times(fill), hex(0xffffff), 0.28);
  return c;
}

Canvas drawFolderIcon(int size) {
  Canvas c(size, size, Rgb{}, 0.0);
  const double k = size / 16.0;
  const Rgb line = hex(0x7a520c);
  // Back of the folder with its tab; straight edges on pixel boundaries.
  c.fill(Mask::of(size, size, polygon(scaledPts({{1, 2}, {6, 2}, {7, 3}, {14, 3}, {14, 14}, {1, 14}}, k)), 8), line);
  c.fill(Mask::of(size, size, polygon(scaledPts({{2, 3}, {5.6, 3}, {6.6, 4}, {13, 4}, {13, 13}, {2, 13}}, k)), 8),
         vgrad(3 * k, hex(0xf0c04a), 13 * k, hex(0xc98f1e)));
  // A sheet of paper inside.
  c.fill(Mask::of(size, size, roundRect(3 * k, 5 * k, 13 * k, 11 * k, 0), 8), hex(0x8e8e8e));
  c.fill(Mask::of(size, size, roundRect(4 * k, 6 * k, 12 * k, 11 * k, 0), 8), hex(0xfdfdfb));
  // Front flap, open towards the viewer.
  c.fill(Mask::of(size, size, polygon(scaledPts({{3.5, 7}, {16, 7}, {13, 14}, {0, 14}}, k)), 8), line);
  c.fill(Mask::of(size, size, polygon(scaledPts({{4.2, 8}, {14.5, 8}, {12.3, 13}, {1.6, 13}}, k)), 8),
         vgrad(8 * k, hex(0xffe396), 13 * k, hex(0xf3b63c)));
  return c;
}

}  // namespace trufflo::art
