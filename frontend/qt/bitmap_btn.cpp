#include "frontend/qt/bitmap_btn.h"

#include <QApplication>
#include <QPainter>

#include "frontend/qt/qt_bitmap.h"
#include "ui/forms/skin_looks.h"

namespace trufflo::qt {

namespace {
enum Picture { kNormal, kHover, kPressed, kDisabled };
}

CBitmapBtn::CBitmapBtn(int id, bool defaultButton, QWidget* parent) : QAbstractButton(parent), id_(id) {
  setObjectName(QString::number(id));
  // The Tab key passes over the picture buttons.
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::PointingHandCursor);
  highlighted_ = defaultButton;
}

void CBitmapBtn::SetBitmaps(int normal, int hover, int pressed, int disabled) {
  const int numbers[4] = {normal, hover, pressed, disabled};
  for (int i = 0; i < 4; ++i) {
    numbers_[i] = numbers[i];
    pictures_[i] = ResourcePixmap(numbers[i]);
  }
  highlighted_ = false;
  update();
}

int CBitmapBtn::ShownPicture() const {
  const ButtonPictures set{numbers_[kNormal], numbers_[kHover], numbers_[kPressed], numbers_[kDisabled]};
  return trufflo::ShownPicture(set, isDown(), highlighted_, isEnabled());
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
  const int shown = ShownPicture();
  for (int i = 0; i < 4; ++i) {
    if (numbers_[i] != shown) continue;
    QPainter p(this);
    p.drawPixmap(0, 0, pictures_[i]);  // 1:1, no focus frame, no text
    return;
  }
}

void CBitmapBtn::SetHighlighted(bool lit) {
  if (highlighted_ == lit) return;
  highlighted_ = lit;
  update();
}

void CBitmapBtn::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // A drag that began elsewhere does not light the button.
  if ((QApplication::mouseButtons() & Qt::LeftButton) && !highlighted_) return;
  if (QApplication::activeWindow() != nullptr) SetHighlighted(true);
}

void CBitmapBtn::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  SetHighlighted(false);
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  SetHighlighted(false);
}

}  // namespace trufflo::qt
