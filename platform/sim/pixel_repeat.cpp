#include "platform/sim/pixel_repeat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sim/page_zoom.h"

namespace trufflo::sim {

namespace {

/// Floor and ceiling of a / b for b > 0, also for negative a.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
constexpr std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

}  // namespace

namespace {

constexpr int kTieTile = 256;

/// Whether screen pixel k's centre lies exactly on an edge between page
/// pixels, in a tile that gives it to the earlier one.
bool TiedEarlier(std::int64_t k, ScaleRatio s) {
  return (2 * k + 1) * s.den % (2 * std::int64_t{s.num}) == 0 && FloorDiv(k, kTieTile) % 2 != 0;
}

}  // namespace

int RepeatedPageCoordinate(std::int64_t k, ScaleRatio s, PixelRepeat r) {
  if (r == PixelRepeat::FromLeft) return static_cast<int>(FloorDiv(k * s.den, s.num));
  const auto centred = static_cast<int>(FloorDiv((2 * k + 1) * s.den, 2 * std::int64_t{s.num}));
  return r == PixelRepeat::CentredTiesByTile && TiedEarlier(k, s) ? centred - 1 : centred;
}

int RepeatedScreenCoordinate(std::int64_t p, ScaleRatio s, PixelRepeat r) {
  // The least k whose page coordinate reaches p.
  if (r == PixelRepeat::FromLeft) return static_cast<int>(CeilDiv(p * s.num, s.den));
  const std::int64_t k = CeilDiv(2 * p * s.num - s.den, 2 * std::int64_t{s.den});
  return static_cast<int>(r == PixelRepeat::CentredTiesByTile && TiedEarlier(k, s) ? k + 1 : k);
}

int RepeatedRunMiddle(std::int64_t p, ScaleRatio s, PixelRepeat r) {
  const std::int64_t first = RepeatedScreenCoordinate(p, s, r);
  const std::int64_t last = std::int64_t{RepeatedScreenCoordinate(p + 1, s, r)} - 1;
  return static_cast<int>(FloorDiv(first + last, 2));
}

int ScaledLength(int pageLength, ScaleRatio s, PixelRepeat r) {
  return pageLength <= 0 ? 0 : RepeatedScreenCoordinate(pageLength, s, r);
}

int ScaleRounded(int length, ScaleRatio s) {
  return static_cast<int>(FloorDiv(2 * std::int64_t{length} * s.num + s.den, 2 * std::int64_t{s.den}));
}

void DrawRepeated(const Bitmap& page, ScaleRatio s, PixelRepeat r, Point offset, Colour background, Bitmap& out) {
  FillPicture(out, background);
  const std::int64_t x0 = std::max<std::int64_t>(0, offset.x);
  const std::int64_t x1 =
      std::min<std::int64_t>(out.Width(), std::int64_t{offset.x} + ScaledLength(page.Width(), s, r));
  const std::int64_t y0 = std::max<std::int64_t>(0, offset.y);
  const std::int64_t y1 =
      std::min<std::int64_t>(out.Height(), std::int64_t{offset.y} + ScaledLength(page.Height(), s, r));
  if (x0 >= x1 || y0 >= y1) return;
  // Each screen column's byte offset into a page row, once.
  std::vector<std::size_t> from;
  from.reserve(static_cast<std::size_t>(x1 - x0));
  for (std::int64_t x = x0; x < x1; ++x)
    from.push_back(3 * static_cast<std::size_t>(RepeatedPageCoordinate(x - offset.x, s, r)));
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(x1 - x0);
  std::int64_t lastRow = -1;
  const std::uint8_t* lastDrawn = nullptr;
  for (std::int64_t y = y0; y < y1; ++y) {
    std::uint8_t* to = out.TopRow(static_cast<int>(y)) + 3 * x0;
    const std::int64_t row = RepeatedPageCoordinate(y - offset.y, s, r);
    if (row == lastRow) {
      std::memcpy(to, lastDrawn, rowBytes);
      continue;
    }
    const std::uint8_t* src = page.TopRow(static_cast<int>(row));
    std::uint8_t* t = to;
    for (const std::size_t f : from) {
      t[0] = src[f];
      t[1] = src[f + 1];
      t[2] = src[f + 2];
      t += 3;
    }
    lastRow = row;
    lastDrawn = to;
  }
}

int PageView::CombinedZoom() const {
  if (zoom == 33 || zoom == 67) return ScaleRounded(zoom == 33 ? 100 : 200, ScaleRatio{scale.num, 3 * scale.den});
  return ScaleRounded(zoom, scale);
}

void PageView::Draw(const Bitmap& page, Point offset, Colour background, Bitmap& out) const {
  if (Repeats()) DrawRepeated(page, scale, repeat, offset, background, out);
  else DrawZoomed(page, CombinedZoom(), offset, background, out, smoothed);
}

bool PageView::PagePoint(Point local, Point offset, int pageWidth, int pageHeight, Point& out) const {
  if (!Repeats()) return PagePointAt(local, offset, CombinedZoom(), pageWidth, pageHeight, out);
  const std::int64_t kx = std::int64_t{local.x} - offset.x, ky = std::int64_t{local.y} - offset.y;
  if (kx < 0 || ky < 0) return false;
  out = Point{RepeatedPageCoordinate(kx, scale, repeat), RepeatedPageCoordinate(ky, scale, repeat)};
  return out.x < pageWidth && out.y < pageHeight;
}

Point PageView::LocalPoint(Point p, Point offset) const {
  if (!Repeats()) {
    const int z = CombinedZoom();
    return Point{offset.x + ZoomedCoordinate(p.x, z), offset.y + ZoomedCoordinate(p.y, z)};
  }
  return Point{offset.x + RepeatedRunMiddle(p.x, scale, repeat), offset.y + RepeatedRunMiddle(p.y, scale, repeat)};
}

}  // namespace trufflo::sim
