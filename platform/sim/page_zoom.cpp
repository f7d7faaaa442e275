#include "platform/sim/page_zoom.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace trufflo::sim {

namespace {

/// Floor of a / b for b > 0, also for negative a.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// How many zoomed pixels show a page length: those whose centre lies on the page.
std::int64_t ZoomedLength(int length, int zoom) {
  const std::int64_t span = 2 * std::int64_t{zoom} * length - 100;  // k < span / 200
  return span <= 0 ? 0 : (span + 199) / 200;
}

/// The page pixels one zoomed pixel covers along an axis, with the length
/// of each overlap as its weight (a box filter).
struct Taps {
  int first = 0;
  int count = 0;
  std::array<int, 6> weight{};  // zoom >= 25 covers at most 5 page pixels
  int total = 0;
};

Taps AxisTaps(std::int64_t k, int zoom, int length) {
  // Units of 1 / zoom page pixels: zoomed pixel k spans [100k, 100k + 100),
  // page pixel i spans [i * zoom, (i + 1) * zoom).
  const std::int64_t lo = 100 * k, hi = lo + 100;
  Taps t;
  t.first = static_cast<int>(lo / zoom);
  const int last = std::min<std::int64_t>(length - 1, (hi - 1) / zoom);
  for (int i = t.first; i <= last && t.count < static_cast<int>(t.weight.size()); ++i) {
    const std::int64_t overlap = std::min(hi, std::int64_t{i + 1} * zoom) - std::max(lo, std::int64_t{i} * zoom);
    t.weight[static_cast<std::size_t>(t.count++)] = static_cast<int>(overlap);
    t.total += static_cast<int>(overlap);
  }
  return t;
}

/// The two page pixels nearest zoomed pixel k's centre along an axis,
/// weighted by closeness (bilinear), for a zoom above 100.
Taps SmoothTaps(std::int64_t k, int zoom, int length) {
  // The centre in page pixels is u = (k + 1/2) * 100 / zoom - 1/2 = n / d.
  const std::int64_t n = (2 * k + 1) * 100 - zoom, d = 2 * std::int64_t{zoom};
  Taps t;
  const std::int64_t first = FloorDiv(n, d);
  const std::int64_t r = n - first * d;
  if (first < 0 || r == 0 || first + 1 >= length) {
    // Exactly on a page pixel, or at the page's edge: that pixel alone.
    t.first = static_cast<int>(std::clamp<std::int64_t>(first, 0, length - 1));
    t.count = 1;
    t.weight[0] = 1;
    t.total = 1;
    return t;
  }
  t.first = static_cast<int>(first);
  t.count = 2;
  t.weight[0] = static_cast<int>(d - r);
  t.weight[1] = static_cast<int>(r);
  t.total = static_cast<int>(d);
  return t;
}

}  // namespace

void FillPicture(Bitmap& b, Colour c) {
  const std::uint8_t px[3] = {static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                              static_cast<std::uint8_t>(RedOf(c))};
  std::uint8_t* first = b.TopRow(0);
  for (int x = 0; x < b.Width(); ++x) std::memcpy(first + 3 * x, px, 3);
  for (int y = 1; y < b.Height(); ++y) std::memcpy(b.TopRow(y), first, static_cast<std::size_t>(b.Width()) * 3);
}

void DrawZoomed(const Bitmap& page, int zoom, Point offset, Colour background, Bitmap& out, bool smooth) {
  const bool bilinear = smooth && zoom > 100;
  const auto taps = [&](std::int64_t k, int length) {
    return bilinear ? SmoothTaps(k, zoom, length) : AxisTaps(k, zoom, length);
  };
  FillPicture(out, background);
  const std::int64_t x0 = std::max<std::int64_t>(0, offset.x);
  const std::int64_t x1 = std::min<std::int64_t>(out.Width(), offset.x + ZoomedLength(page.Width(), zoom));
  const std::int64_t y0 = std::max<std::int64_t>(0, offset.y);
  const std::int64_t y1 = std::min<std::int64_t>(out.Height(), offset.y + ZoomedLength(page.Height(), zoom));
  if (x0 >= x1 || y0 >= y1) return;
  std::vector<Taps> columns;
  columns.reserve(static_cast<std::size_t>(x1 - x0));
  for (std::int64_t x = x0; x < x1; ++x) columns.push_back(taps(x - offset.x, page.Width()));
  for (std::int64_t y = y0; y < y1; ++y) {
    const Taps row = taps(y - offset.y, page.Height());
    std::uint8_t* to = out.TopRow(static_cast<int>(y)) + 3 * x0;
    for (const Taps& col : columns) {
      int sum[3] = {0, 0, 0};
      for (int j = 0; j < row.count; ++j) {
        const std::uint8_t* from = page.TopRow(row.first + j) + 3 * col.first;
        for (int i = 0; i < col.count; ++i) {
          const int w = row.weight[static_cast<std::size_t>(j)] * col.weight[static_cast<std::size_t>(i)];
          for (int c = 0; c < 3; ++c) sum[c] += w * from[3 * i + c];
        }
      }
      const int total = row.total * col.total;
      for (int c = 0; c < 3; ++c) *to++ = static_cast<std::uint8_t>((sum[c] + total / 2) / total);
    }
  }
}

int ClampZoom(int percent) { return std::clamp(percent, kZoomSteps.front(), kZoomSteps.back()); }

int StepZoom(int zoom, bool up) {
  if (up) {
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    return next != kZoomSteps.end() ? *next : zoom;
  }
  const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
  return next != kZoomSteps.begin() ? *(next - 1) : zoom;
}

int PageCoordinate(std::int64_t k, int zoom) { return static_cast<int>(FloorDiv((2 * k + 1) * 100, 2 * zoom)); }

int ZoomedCoordinate(std::int64_t p, int zoom) { return static_cast<int>(FloorDiv((2 * p + 1) * zoom, 200)); }

bool PagePointAt(Point local, Point offset, int zoom, int pageWidth, int pageHeight, Point& out) {
  const std::int64_t kx = std::int64_t{local.x} - offset.x, ky = std::int64_t{local.y} - offset.y;
  if (kx < 0 || ky < 0) return false;
  out = Point{PageCoordinate(kx, zoom), PageCoordinate(ky, zoom)};
  return out.x < pageWidth && out.y < pageHeight;
}

}  // namespace trufflo::sim
