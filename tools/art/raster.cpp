#include "tools/art/raster.h"

#include <algorithm>
#include <cmath>

#include "tools/art/detmath.h"

namespace trufflo::art {

Rgb hex(std::uint32_t rrggbb) {
  return {static_cast<double>((rrggbb >> 16) & 0xFF) / 255.0,
          static_cast<double>((rrggbb >> 8) & 0xFF) / 255.0,
          static_cast<double>(rrggbb & 0xFF) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Shape roundRect(double x0, double y0, double x1, double y1, double r) {
  r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
  Shape s;
  s.bounds = {x0, y0, x1, y1};
  s.inside = [=](double x, double y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    const double cx = std::clamp(x, x0 + r, x1 - r);
    const double cy = std::clamp(y, y0 + r, y1 - r);
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy <= r * r;
  };
  return s;
}

Shape ellipse(double cx, double cy, double rx, double ry) {
  Shape s;
  s.bounds = {cx - rx, cy - ry, cx + rx, cy + ry};
  s.inside = [=](double x, double y) {
    const double u = (x - cx) / rx;
    const double v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  return s;
}

Shape polygon(std::vector<Pt> points) {
  Shape s;
  if (points.empty()) {
    s.inside = [](double, double) { return false; };
    return s;
  }
  Box b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Pt& p : points) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  s.bounds = b;
  s.inside = [pts = std::move(points)](double x, double y) {
    int winding = 0;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Pt a = pts[i];
      const Pt c = pts[(i + 1) % n];
      const double side = (c.x - a.x) * (y - a.y) - (x - a.x) * (c.y - a.y);
      if (a.y <= y) {
        if (c.y > y && side > 0) ++winding;
      } else if (c.y <= y && side < 0) {
        --winding;
      }
    }
    return winding != 0;
  };
  return s;
}

Shape capsule(Pt a, Pt b, double radius) {
  Shape s;
  s.bounds = {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
              std::max(a.y, b.y) + radius};
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  s.inside = [=](double x, double y) {
    double t = 0.0;
    if (len2 > 0.0) t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0);
    const double ex = x - (a.x + t * dx);
    const double ey = y - (a.y + t * dy);
    return ex * ex + ey * ey <= radius * radius;
  };
  return s;
}

Mask::Mask(int width, int height)
    : w_(width), h_(height), v_(static_cast<std::size_t>(width) * height, 0.0) {}

double Mask::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0.0;
  return v_[static_cast<std::size_t>(y) * w_ + x];
}

Mask Mask::of(int width, int height, const Shape& shape, int ss) {
  return of(width, height, std::vector<Shape>{shape}, ss);
}

Mask Mask::of(int width, int height, const std::vector<Shape>& shapes, int ss) {
  Mask m(width, height);
  if (shapes.empty()) return m;
  // Whole pixels touched by any shape; one sample flag per sub-pixel there.
  Box u = shapes[0].bounds;
  for (const Shape& s : shapes) {
    u.x0 = std::min(u.x0, s.bounds.x0);
    u.y0 = std::min(u.y0, s.bounds.y0);
    u.x1 = std::max(u.x1, s.bounds.x1);
    u.y1 = std::max(u.y1, s.bounds.y1);
  }
  const int px0 = std::max(0, static_cast<int>(std::floor(u.x0)));
  const int py0 = std::max(0, static_cast<int>(std::floor(u.y0)));
  const int px1 = std::min(width, static_cast<int>(std::ceil(u.x1)) + 1);
  const int py1 = std::min(height, static_cast<int>(std::ceil(u.y1)) + 1);
  if (px0 >= px1 || py0 >= py1) return m;
  const int gw = (px1 - px0) * ss;
  const int gh = (py1 - py0) * ss;
  std::vector<std::uint8_t> hit(static_cast<std::size_t>(gw) * gh, 0);
  for (const Shape& s : shapes) {
    const int sx0 = std::max(0, static_cast<int>(std::floor((s.bounds.x0 - px0) * ss)) - 1);
    const int sy0 = std::max(0, static_cast<int>(std::floor((s.bounds.y0 - py0) * ss)) - 1);
    const int sx1 = std::min(gw, static_cast<int>(std::ceil((s.bounds.x1 - px0) * ss)) + 1);
    const int sy1 = std::min(gh, static_cast<int>(std::ceil((s.bounds.y1 - py0) * ss)) + 1);
    for (int sy = sy0; sy < sy1; ++sy) {
      const double y = py0 + (sy + 0.5) / ss;
      for (int sx = sx0; sx < sx1; ++sx) {
        std::uint8_t& h = hit[static_cast<std::size_t>(sy) * gw + sx];
        if (h) continue;
        const double x = px0 + (sx + 0.5) / ss;
        if (s.inside(x, y)) h = 1;
      }
    }
  }
  const double per = 1.0 / (ss * ss);
  for (int y = py0; y < py1; ++y) {
    for (int x = px0; x < px1; ++x) {
      int count = 0;
      for (int j = 0; j < ss; ++j) {
        const std::uint8_t* row = &hit[static_cast<std::size_t>((y - py0) * ss + j) * gw + (x - px0) * ss];
        for (int i = 0; i < ss; ++i) count += row[i];
      }
      m.ref(x, y) = count * per;
    }
  }
  return m;
}

Mask Mask::blurred(double sigma) const {
  if (sigma <= 0.0) return *this;
  const int radius = static_cast<int>(std::ceil(sigma * 3.0));
  std::vector<double> k(static_cast<std::size_t>(2 * radius + 1));
  double total = 0.0;
  for (int i = -radius; i <= radius; ++i) {
    const double v = detExp(-(i * i) / (2.0 * sigma * sigma));
    k[static_cast<std::size_t>(i + radius)] = v;
    total += v;
  }
  for (double& v : k) v /= total;
  Mask tmp(w_, h_);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      double s = 0.0;
      for (int i = -radius; i <= radius; ++i) s += at(x + i, y) * k[static_cast<std::size_t>(i + radius)];
      tmp.ref(x, y) = s;
    }
  }
  Mask out(w_, h_);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      double s = 0.0;
      for (int i = -radius; i <= radius; ++i) s += tmp.at(x, y + i) * k[static_cast<std::size_t>(i + radius)];
      out.ref(x, y) = std::min(1.0, s);
    }
  }
  return out;
}

Mask Mask::shifted(int dx, int dy) const {
  Mask out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.ref(x, y) = at(x - dx, y - dy);
  return out;
}

Mask Mask::minus(const Mask& other) const {
  Mask out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.ref(x, y) = at(x, y) * (1.0 - other.at(x, y));
  return out;
}

Mask Mask::times(const Mask& other) const {
  Mask out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.ref(x, y) = at(x, y) * other.at(x, y);
  return out;
}

Mask Mask::plus(const Mask& other) const {
  Mask out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const double a = at(x, y);
      const double b = other.at(x, y);
      out.ref(x, y) = a + b - a * b;
    }
  return out;
}

Mask Mask::scaledBy(double k) const {
  Mask out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.ref(x, y) = std::clamp(at(x, y) * k, 0.0, 1.0);
  return out;
}

Paint solid(Rgb c) {
  return [c](double, double) { return c; };
}

Paint vstops(std::vector<std::pair<double, Rgb>> stops) {
  return [s = std::move(stops)](double, double y) {
    if (y <= s.front().first) return s.front().second;
    for (std::size_t i = 1; i < s.size(); ++i) {
      if (y <= s[i].first) {
        const double t = (y - s[i - 1].first) / (s[i].first - s[i - 1].first);
        return mix(s[i - 1].second, s[i].second, t);
      }
    }
    return s.back().second;
  };
}

Paint vgrad(double y0, Rgb c0, double y1, Rgb c1) { return vstops({{y0, c0}, {y1, c1}}); }

Canvas::Canvas(int width, int height, Rgb fill, double alpha)
    : w_(width),
      h_(height),
      c_(static_cast<std::size_t>(width) * height, fill),
      a_(static_cast<std::size_t>(width) * height, alpha) {}

void Canvas::set(int x, int y, Rgb c, double alpha) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  c_[idx(x, y)] = c;
  a_[idx(x, y)] = alpha;
}

namespace {
// Straight-alpha "over": src with alpha sa onto dst with alpha da.
void over(Rgb& dst, double& da, Rgb src, double sa) {
  if (sa <= 0.0) return;
  const double oa = sa + da * (1.0 - sa);
  if (oa <= 0.0) return;
  const double kd = da * (1.0 - sa);
  dst = {(src.r * sa + dst.r * kd) / oa, (src.g * sa + dst.g * kd) / oa, (src.b * sa + dst.b * kd) / oa};
  da = oa;
}
}  // namespace

void Canvas::fill(const Mask& mask, const Paint& paint, double opacity) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const double m = mask.at(x, y) * opacity;
      if (m <= 0.0) continue;
      over(c_[idx(x, y)], a_[idx(x, y)], paint(x + 0.5, y + 0.5), m);
    }
  }
}

void Canvas::fill(const Mask& mask, Rgb colour, double opacity) { fill(mask, solid(colour), opacity); }

void Canvas::draw(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h_; ++y) {
    for (int x = 0; x < src.w_; ++x) {
      const int tx = x + dx;
      const int ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      over(c_[idx(tx, ty)], a_[idx(tx, ty)], src.colour(x, y), src.alpha(x, y));
    }
  }
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
  Canvas out(w, h, Rgb{}, 0.0);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (x + i >= 0 && y + j >= 0 && x + i < w_ && y + j < h_) out.set(i, j, colour(x + i, y + j), alpha(x + i, y + j));
  return out;
}

namespace {
std::uint8_t to8(double v) { return static_cast<std::uint8_t>(std::floor(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5)); }
}  // namespace

Image Canvas::toImage() const {
  Image img;
  img.width = w_;
  img.height = h_;
  img.rgba.resize(static_cast<std::size_t>(w_) * h_ * 4);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      std::uint8_t* p = img.px(x, y);
      const Rgb c = colour(x, y);
      p[0] = to8(c.r);
      p[1] = to8(c.g);
      p[2] = to8(c.b);
      p[3] = to8(alpha(x, y));
    }
  }
  return img;
}

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double noise2(int x, int y, std::uint32_t seed) {
  return static_cast<double>(hash2(x, y, seed) >> 8) / static_cast<double>(1u << 23) - 1.0;
}

}  // namespace trufflo::art
