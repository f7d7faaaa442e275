#include "frontend/qt/skin_dialog.h"

#include <QFontMetrics>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "frontend/qt/qt_bitmap.h"

namespace trufflo::qt {

/// The skinned client area: paints the skin and the texts, places the status
/// rectangles on every resize.
class SkinSurface final : public QWidget {
 public:
  explicit SkinSurface(CSkinDialog& owner) : QWidget(&owner), owner_(owner) {
    // Every paint covers the whole area: no background erase needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    owner_.PaintSkin(p);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    owner_.LayOutStatus(e->size().width(), e->size().height());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QWidget::mouseReleaseEvent(e);
    // The STATS strip's three counters open the History window.
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton &&
        (owner_.StatusRect(kSpinsField) | owner_.StatusRect(kBestField) | owner_.StatusRect(kTokensField)).contains(at))
      owner_.OnStatsClicked();
  }

 private:
  CSkinDialog& owner_;
};

CSkinDialog::CSkinDialog(int skinId, QWidget* parent) : QDialog(parent), skin_(ResourcePixmap(skinId)) {
  surface_ = new SkinSurface(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(surface_);
  // The window is as large as its client area (and menu bar) and follows it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  surface_->setFixedSize(skin_.isNull() ? QSize(227, 328) : skin_.size());
  // Bound in the order the dialog binds them; Show Hint is the default button.
  autoPlay_ = new CBitmapBtn(kAutoPlayButton, false, surface_);
  playHint_ = new CBitmapBtn(kPlayHintButton, false, surface_);
  showHint_ = new CBitmapBtn(kShowHintButton, true, surface_);
  collapse_ = new CBitmapBtn(kCollapseButton, false, surface_);
  adjustSize();
}

CSkinDialog::~CSkinDialog() = default;

QWidget* CSkinDialog::Client() { return surface_; }

void CSkinDialog::SetMenuBar(QMenuBar* bar) { layout()->setMenuBar(bar); }

void CSkinDialog::InitSkin() {
  expanded_ = 1;
  const auto set = [](CBitmapBtn* b, ButtonPictures l) { b->SetBitmaps(l.normal, l.hover, l.pressed, l.disabled); };
  set(autoPlay_, kAutoPlayLook);
  set(playHint_, kPlayHintLook);
  set(showHint_, kShowHintLook);
  set(collapse_, kCollapseLook);
  // The default push button shows lit until the pointer has passed over it.
  showHint_->SetLit(true);
  LayOutStatus(surface_->width(), surface_->height());
}

CBitmapBtn* CSkinDialog::Button(int id) {
  switch (id) {
    case kAutoPlayButton: return autoPlay_;
    case kPlayHintButton: return playHint_;
    case kShowHintButton: return showHint_;
    case kCollapseButton: return collapse_;
    default: return nullptr;
  }
}

void CSkinDialog::CreateTextFont(const QString& face, int points, bool bold, bool italic) {
  font_ = std::make_unique<QFont>(face);
  // A character height of points at 96 pixels per inch, whatever the screen says.
  font_->setPixelSize(StatusFontPixels(points));
  font_->setBold(bold);
  font_->setItalic(italic);
}

void CSkinDialog::LayOutStatus(int w, int h) {
  if (h <= 0) return;  // minimised: keep the old places
  const std::array<Rect, 5> places = StatusRects(w, h);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Rect& r = places[i];
    rects_[i] = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  }
}

QFont FitStatusFont(const QFont& font, const QString& text, int width) {
  const int wide = QFontMetrics(font).horizontalAdvance(text);
  if (wide <= width || wide <= 0 || width <= 0) return font;
  QFont narrow = font;
  // Stretch is a percentage of the normal width; the text's advance follows
  // it closely but not exactly (hinting), so it is narrowed until it fits.
  for (int stretch = std::max(50, width * 100 / wide); stretch >= 50; stretch -= 2) {
    narrow.setStretch(stretch);
    if (QFontMetrics(narrow).horizontalAdvance(text) <= width) break;
  }
  return narrow;
}

QString CSkinDialog::StatusText(int field) const {
  return field >= 0 && field < 5 ? texts_[static_cast<std::size_t>(field)] : QString();
}

QRect CSkinDialog::StatusRect(int field) const {
  return field >= 0 && field < 5 ? rects_[static_cast<std::size_t>(field)] : QRect();
}

void CSkinDialog::PaintSkin(QPainter& p) {
  const int top = expanded_ != 0 ? 0 : collapseOffset_;
  p.drawPixmap(QPoint(0, 0), skin_, QRect(0, top, surface_->width(), surface_->height()));
  if (!font_) CreateTextFont(kStatusFontFace, kStatusFontPoints, false, false);
  p.setFont(*font_);
  p.setPen(QColor(255, 255, 255));
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    p.save();
    p.setClipRect(rects_[i]);
    p.setFont(FitStatusFont(*font_, texts_[i], rects_[i].width()));
    p.drawText(rects_[i], Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texts_[i]);
    p.restore();
  }
}

bool CSkinDialog::SetStatusText(int field, const std::string& text, bool repaint) {
  if (field < 0 || field > 4) return false;
  texts_[static_cast<std::size_t>(field)] = QString::fromStdString(text);
  // The rectangle, not the text, is repainted: a shorter text replaces a longer one.
  if (repaint) surface_->update(rects_[static_cast<std::size_t>(field)]);
  return true;
}

void CSkinDialog::Repaint() {
  surface_->update();
  for (CBitmapBtn* b : {autoPlay_, playHint_, showHint_, collapse_}) b->update();
}

void CSkinDialog::ShowAutoPlayState(bool running) {
  const ButtonPictures l = running ? kStopLook : kAutoPlayLook;
  autoPlay_->SetBitmaps(l.normal, l.hover, l.pressed, l.disabled);
  showHint_->setEnabled(!running && expanded_ != 0);
  playHint_->setEnabled(!running);
  Repaint();
}

void CSkinDialog::ShowExpandedState(bool expanded) {
  const ButtonPictures l = expanded ? kCollapseLook : kExpandLook;
  collapse_->SetBitmaps(l.normal, l.hover, l.pressed, l.disabled);
  Repaint();
}

Rect CSkinDialog::WindowRect() {
  const QRect g = frameGeometry();
  return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CSkinDialog::SetWindowRect(const Rect& r) {
  // The outer rectangle changes by what the client area gains or loses.
  const QRect outer = frameGeometry();
  const int dw = r.Width() - outer.width();
  const int dh = r.Height() - outer.height();
  surface_->setFixedSize(std::max(0, surface_->width() + dw), std::max(0, surface_->height() + dh));
  adjustSize();
  move(r.left, r.top);
}

Rect CSkinDialog::ButtonRect(int buttonId) {
  CBitmapBtn* b = Button(buttonId);
  if (b == nullptr) return Rect{};
  const QRect g = b->geometry();
  return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CSkinDialog::MoveButton(int buttonId, const Rect& r) {
  if (CBitmapBtn* b = Button(buttonId)) {
    b->setGeometry(r.left, r.top, r.Width(), r.Height());
    b->update();
  }
}

void CSkinDialog::EnableButton(int buttonId, bool enabled) {
  if (CBitmapBtn* b = Button(buttonId)) b->setEnabled(enabled);
}

void CSkinDialog::SetButtonText(int buttonId, const std::string& text) {
  // The captions are part of the pictures; the text names the button for
  // assistive tools.
  if (CBitmapBtn* b = Button(buttonId)) b->setText(QString::fromStdString(text));
}

void CSkinDialog::ShowDisplayPanel(bool visible) {
  if (panel_ != nullptr) panel_->setVisible(visible);
}

}  // namespace trufflo::qt
