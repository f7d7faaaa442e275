#pragma once
// A small supersampling rasteriser: shapes are inside-tests on continuous
// coordinates, turned into coverage masks by counting samples per pixel, and
// masks are composited onto a floating-point canvas with solid or gradient
// paints. Everything is deterministic so that generated files are stable.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace trufflo::art {

struct Rgb {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};

/// Colour from 0xRRGGBB.
Rgb hex(std::uint32_t rrggbb);
/// Linear blend: t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
/// Each channel multiplied by k (values above 1 are clamped at output).
Rgb scaled(Rgb c, double k);

struct Pt {
  double x = 0.0;
  double y = 0.0;
};

struct Box {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
};

/// A region of the plane. Pixel (x, y) covers [x, x+1) x [y, y+1).
struct Shape {
  std::function<bool(double, double)> inside;
  Box bounds;
};

/// Rectangle [x0, x1) x [y0, y1) with corners rounded to radius r.
Shape roundRect(double x0, double y0, double x1, double y1, double r);
/// Axis-aligned ellipse.
Shape ellipse(double cx, double cy, double rx, double ry);
/// Polygon, nonzero winding rule.
Shape polygon(std::vector<Pt> points);
/// All points within radius of the segment a-b (a stroke with round caps).
Shape capsule(Pt a, Pt b, double radius);

/// Coverage values 0..1 per pixel.
class Mask {
 public:
  Mask(int width, int height);
  /// Coverage of the union of shapes, ss x ss samples per pixel.
  static Mask of(int width, int height, const std::vector<Shape>& shapes, int ss = 6);
  static Mask of(int width, int height, const Shape& shape, int ss = 6);

  int width() const { return w_; }
  int height() const { return h_; }
  /// Coverage at (x, y); 0 outside the mask.
  double at(int x, int y) const;
  double& ref(int x, int y) { return v_[static_cast<std::size_t>(y) * w_ + x]; }

  /// Gaussian blur with the given standard deviation in pixels.
  Mask blurred(double sigma) const;
  /// Moved by (dx, dy) pixels; uncovered pixels become 0.
  Mask shifted(int dx, int dy) const;
  /// Covered by this and not by other.
  Mask minus(const Mask& other) const;
  /// Covered by both.
  Mask times(const Mask& other) const;
  /// Covered by either.
  Mask plus(const Mask& other) const;
  /// Every coverage multiplied by k, clamped to 1.
  Mask scaledBy(double k) const;

 private:
  int w_;
  int h_;
  std::vector<double> v_;
};

/// Colour as a function of the pixel centre.
using Paint = std::function<Rgb(double, double)>;
Paint solid(Rgb c);
/// Vertical gradient through the given (y, colour) stops, held flat outside.
Paint vstops(std::vector<std::pair<double, Rgb>> stops);
/// Vertical gradient from c0 at y0 to c1 at y1.
Paint vgrad(double y0, Rgb c0, double y1, Rgb c1);

/// An 8-bit picture, rows top-down, 4 bytes per pixel (R, G, B, A).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint8_t* px(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* px(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

/// Straight (not premultiplied) colour with alpha per pixel.
class Canvas {
 public:
  Canvas(int width, int height, Rgb fill, double alpha = 1.0);

  int width() const { return w_; }
  int height() const { return h_; }
  Rgb colour(int x, int y) const { return c_[idx(x, y)]; }
  double alpha(int x, int y) const { return a_[idx(x, y)]; }
  void set(int x, int y, Rgb c, double alpha = 1.0);

  /// Paints through the mask ("over" compositing).
  void fill(const Mask& mask, const Paint& paint, double opacity = 1.0);
  void fill(const Mask& mask, Rgb colour, double opacity = 1.0);
  /// Composites src over this canvas with its top-left corner at (dx, dy).
  void draw(const Canvas& src, int dx, int dy);
  /// A copy of the w x h area at (x, y).
  Canvas crop(int x, int y, int w, int h) const;
  /// Rounded to 8 bits per channel.
  Image toImage() const;

 private:
  std::size_t idx(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
  int w_;
  int h_;
  std::vector<Rgb> c_;
  std::vector<double> a_;
};

/// A well-mixed 32-bit hash of two integers and a seed, for fixed noise.
std::uint32_t hash2(int x, int y, std::uint32_t seed);
/// Noise value in [-1, 1) from hash2.
double noise2(int x, int y, std::uint32_t seed);

}  // namespace trufflo::art
