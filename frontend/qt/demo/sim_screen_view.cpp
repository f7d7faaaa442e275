#include "frontend/qt/demo/sim_screen_view.h"

#include <QPainter>
#include <QPainterPath>

#include "frontend/qt/qt_bitmap.h"

namespace trufflo::qt {

SimScreenView::SimScreenView(sim::SimDesktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
  setWindowTitle("Simulated desktop - Trufflo");
  resize(desktop.Width() / 2, desktop.Height() / 2);
  refresh_.setInterval(100);
  connect(&refresh_, &QTimer::timeout, this, [this] { update(); });
  refresh_.start();
}

void SimScreenView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const BitmapPtr screen = desktop_.ComposeScreen();
  if (!screen) return;
  const QImage image = ToImage(screen.get());
  const double sx = static_cast<double>(width()) / image.width();
  const double sy = static_cast<double>(height()) / image.height();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect(), image);
  // The pointer as an arrow at its place on the simulated screen.
  const Point at = desktop_.CursorPos();
  const QPointF tip(at.x * sx, at.y * sy);
  QPainterPath arrow(tip);
  arrow.lineTo(tip + QPointF(0, 16));
  arrow.lineTo(tip + QPointF(4, 12));
  arrow.lineTo(tip + QPointF(8, 19));
  arrow.lineTo(tip + QPointF(10, 18));
  arrow.lineTo(tip + QPointF(6, 11));
  arrow.lineTo(tip + QPointF(11, 11));
  arrow.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(arrow, Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.drawPath(arrow);
}

}  // namespace trufflo::qt
