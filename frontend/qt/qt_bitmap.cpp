#include "frontend/qt/qt_bitmap.h"

#include "game/pixels/templates.h"

namespace trufflo::qt {

QImage ToImage(const Bitmap* bitmap) {
  if (bitmap == nullptr) return QImage();
  QImage image(bitmap->Width(), bitmap->Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap->Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap->Width(); ++x) {
      const Colour c = bitmap->GetPixel(x, y);
      line[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  return image;
}

QPixmap ResourcePixmap(int id) {
  // Numbered pictures are built into the program; the template loader reads them.
  const BitmapPtr b = LoadBuiltInTemplate(id);
  return b ? QPixmap::fromImage(ToImage(b.get())) : QPixmap();
}

}  // namespace trufflo::qt
