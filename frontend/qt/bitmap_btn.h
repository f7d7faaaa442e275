#pragma once
// CBitmapBtn: a push button drawn as one of four pictures (normal, hover,
// pressed, disabled), lit while the pointer is over it, with a hand cursor.
#include <QAbstractButton>
#include <QPixmap>

namespace trufflo::qt {

class CBitmapBtn final : public QAbstractButton {
  Q_OBJECT
 public:
  /// A button of dialog control `id`; the default push button starts lit.
  CBitmapBtn(int id, bool defaultButton, QWidget* parent);

  /// Takes the four pictures by resource number; the button goes back to idle.
  void SetBitmaps(int normal, int hover, int pressed, int disabled);

  /// Lights the button or puts it out (a default button starts lit).
  void SetLit(bool lit) { SetHighlighted(lit); }
  int Id() const { return id_; }
  bool Highlighted() const { return highlighted_; }
  /// The resource number of the picture the button shows now.
  int ShownPicture() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QSize sizeHint() const override { return QSize(111, 34); }

 private:
  void SetHighlighted(bool lit);

  int id_;
  bool highlighted_ = false;
  int numbers_[4] = {0, 0, 0, 0};
  QPixmap pictures_[4];
};

}  // namespace trufflo::qt
