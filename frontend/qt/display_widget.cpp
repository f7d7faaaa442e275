#include "frontend/qt/display_widget.h"

#include <QPainter>

#include "frontend/qt/qt_bitmap.h"

namespace trufflo::qt {

DisplayWidget::DisplayWidget(std::function<BitmapPtr(int, int)> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
  setObjectName("1009");
  // The composed picture covers the whole panel: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DisplayWidget::paintEvent(QPaintEvent*) {
  const BitmapPtr picture = paint_ ? paint_(width(), height()) : nullptr;
  if (!picture) return;
  QPainter p(this);
  p.drawImage(0, 0, ToImage(picture.get()));
}

}  // namespace trufflo::qt
