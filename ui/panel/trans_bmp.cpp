#include "ui/panel/trans_bmp.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/pixels/cx_image.h"

namespace trufflo {
namespace {

constexpr Colour kTransparent = MakeColour(255, 255, 255);

/// Bit (x, y) of a mask made by CreateMask: true where the picture is white.
bool MaskBit(const Bitmap& mask, int x, int y) { return ((mask.TopRow(y)[x / 8] >> (7 - x % 8)) & 1) != 0; }

/// The offsets [first, last) into a drawing `length` long placed at `at`
/// that fall inside a target `extent` long.
struct Range {
  int first = 0;
  int last = 0;
};

Range Clip(int at, int length, int extent) {
  // 64 bits: a drawing far outside the target must not overflow.
  const std::int64_t first = std::clamp<std::int64_t>(-static_cast<std::int64_t>(at), 0, length);
  const std::int64_t last = std::min<std::int64_t>(length, static_cast<std::int64_t>(extent) - at);
  return Range{static_cast<int>(first), static_cast<int>(std::max(first, last))};
}

/// The picture pixels that target pixel `d` covers when `n` picture pixels
/// are scaled to `m`, each with its share: in units of 1/m picture pixel, d
/// covers [d n, (d + 1) n) and picture pixel s covers [s m, (s + 1) m), so
/// the shares of one target pixel add up to n.
struct Span {
  int first = 0;
  std::vector<std::int64_t> shares;
};

Span BoxSpan(std::int64_t d, std::int64_t n, std::int64_t m) {
  Span span;
  const std::int64_t lo = d * n;
  const std::int64_t hi = (d + 1) * n;
  span.first = static_cast<int>(lo / m);
  for (std::int64_t s = lo / m; s * m < hi; ++s) span.shares.push_back(std::min(hi, (s + 1) * m) - std::max(lo, s * m));
  return span;
}

/// sum / weight rounded to nearest, halves up.
int RoundedMean(std::int64_t sum, std::int64_t weight) { return static_cast<int>((2 * sum + weight) / (2 * weight)); }

/// Whether the picture and a target can be drawn with: both well formed, the target at 24 bits.
bool CanDraw(const Bitmap* picture, const Bitmap& target) {
  return picture != nullptr && IsWellFormedBitmap(*picture) && IsWellFormedBitmap(target) &&
         target.BitsPerPixel() == 24;
}

}  // namespace

BitmapPtr CTransBmp::CreateMask() const {
  if (picture_ == nullptr || !IsWellFormedBitmap(*picture_)) return nullptr;
  BitmapPtr mask = Bitmap::Create(picture_->Width(), picture_->Height(), 1);
  if (!mask) return nullptr;
  mask->Palette()[1] = ToBgra(kTransparent);
  for (int y = 0; y < picture_->Height(); ++y) {
    std::uint8_t* row = mask->TopRow(y);
    for (int x = 0; x < picture_->Width(); ++x)
      if (picture_->GetPixel(x, y) == kTransparent) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  return mask;
}

void CTransBmp::Draw(Bitmap& target, int x, int y) const {
  if (!CanDraw(picture_, target)) return;
  // Made anew on every draw, as nothing is cached between paints.
  const BitmapPtr mask = CreateMask();
  if (!mask) return;
  const Range cols = Clip(x, picture_->Width(), target.Width());
  const Range rows = Clip(y, picture_->Height(), target.Height());
  for (int py = rows.first; py < rows.last; ++py)
    for (int px = cols.first; px < cols.last; ++px)
      if (!MaskBit(*mask, px, py)) target.SetPixel(x + px, y + py, picture_->GetPixel(px, py));
}

void CTransBmp::DrawStretched(Bitmap& target, int x, int y, int width, int height) const {
  if (!CanDraw(picture_, target) || width < 1 || height < 1) return;
  const BitmapPtr mask = CreateMask();
  if (!mask) return;
  const int w = picture_->Width();
  const int h = picture_->Height();
  const Range cols = Clip(x, width, target.Width());
  const Range rows = Clip(y, height, target.Height());
  // Only the target pixels inside the target are resampled: a huge size costs nothing.
  std::vector<Span> colSpans;
  for (int dx = cols.first; dx < cols.last; ++dx) colSpans.push_back(BoxSpan(dx, w, width));
  const std::int64_t covered = static_cast<std::int64_t>(w) * h;
  for (int dy = rows.first; dy < rows.last; ++dy) {
    const Span rowSpan = BoxSpan(dy, h, height);
    for (int dx = cols.first; dx < cols.last; ++dx) {
      const Span& colSpan = colSpans[static_cast<std::size_t>(dx - cols.first)];
      std::int64_t opaque = 0;
      std::int64_t red = 0;
      std::int64_t green = 0;
      std::int64_t blue = 0;
      for (std::size_t j = 0; j < rowSpan.shares.size(); ++j) {
        const int sy = rowSpan.first + static_cast<int>(j);
        for (std::size_t i = 0; i < colSpan.shares.size(); ++i) {
          const int sx = colSpan.first + static_cast<int>(i);
          if (MaskBit(*mask, sx, sy)) continue;
          const std::int64_t weight = rowSpan.shares[j] * colSpan.shares[i];
          const Colour c = picture_->GetPixel(sx, sy);
          opaque += weight;
          red += weight * RedOf(c);
          green += weight * GreenOf(c);
          blue += weight * BlueOf(c);
        }
      }
      if (2 * opaque < covered) continue;  // mostly white: the target shows through
      target.SetPixel(x + dx, y + dy,
                      MakeColour(RoundedMean(red, opaque), RoundedMean(green, opaque), RoundedMean(blue, opaque)));
    }
  }
}

}  // namespace trufflo
