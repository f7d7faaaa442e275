#include "standin/bridge/bitmap_adapter.h"

namespace grunzel {

void DrawInto(const Canvas& canvas, trufflo::Bitmap& target, int x, int y) {
  if (target.BitsPerPixel() != 24) return;
  for (int j = 0; j < canvas.Height(); ++j) {
    const int ty = y + j;
    if (ty < 0 || ty >= target.Height()) continue;
    std::uint8_t* row = target.TopRow(ty);
    for (int i = 0; i < canvas.Width(); ++i) {
      const int tx = x + i;
      if (tx < 0 || tx >= target.Width()) continue;
      const Rgb p = canvas.At(i, j);
      row[3 * tx] = p.b;
      row[3 * tx + 1] = p.g;
      row[3 * tx + 2] = p.r;
    }
  }
}

trufflo::BitmapPtr ToBitmap(const Canvas& canvas) {
  auto bitmap = trufflo::Bitmap::Create(canvas.Width(), canvas.Height(), 24);
  if (bitmap) DrawInto(canvas, *bitmap, 0, 0);
  return bitmap;
}

}  // namespace grunzel
