#include "frontend/qt/resource_icon.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>
#include <string>

#include "res/resources.h"

namespace trufflo {

QIcon ResourceIcon(int id) {
  QIcon icon;
  const auto* bytes = FindNamedResource(std::to_string(id) + ".ico");
  if (bytes == nullptr) return icon;
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                            static_cast<qsizetype>(bytes->size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  // An icon file holds one picture per size; the icon picks the size it is drawn at.
  const int count = reader.imageCount();
  for (int i = 0; i < count && reader.jumpToImage(i); ++i) {
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace trufflo
