#include "frontend/qt/dialog_template.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace trufflo {
namespace {

constexpr const char* kIdProperty = "controlId";
constexpr const char* kIndexProperty = "templateIndex";

/// Position of a control in its template; max int for other widgets.
int TemplateIndex(const QWidget& w) {
  const QVariant index = w.property(kIndexProperty);
  return index.isValid() ? index.toInt() : std::numeric_limits<int>::max();
}

/// A drop-down combo with an edit field as the window system has it: no
/// completion while typing, typed text never becomes an entry, and typing
/// while the list is closed leaves the list without a selection (the text
/// stays), so only an entry picked from the list counts as selected.
void MakeTypedComboBox(QComboBox& combo) {
  combo.setEditable(true);
  combo.setInsertPolicy(QComboBox::NoInsert);
  combo.setCompleter(nullptr);
  QLineEdit* edit = combo.lineEdit();
  QObject::connect(edit, &QLineEdit::textEdited, &combo, [&combo, edit](const QString& text) {
    if (combo.currentIndex() < 0) return;
    const int cursor = edit->cursorPosition();
    {
      const QSignalBlocker quiet(combo);
      combo.setCurrentIndex(-1);
    }
    edit->setText(text);
    edit->setCursorPosition(cursor);
  });
}

/// The widget for one template control, a child of `dialog`; radio buttons
/// join `radios`, created on the first radio button of a group.
QWidget* CreateControl(QDialog& dialog, const ControlTemplate& c, QButtonGroup*& radios) {
  const QString text = QString::fromUtf8(c.text);
  switch (c.kind) {
    case ControlKind::DefPushButton: {
      auto* button = new QPushButton(text, &dialog);
      button->setDefault(true);
      return button;
    }
    case ControlKind::PushButton:
      return new QPushButton(text, &dialog);
    case ControlKind::IconButton: {
      auto* button = new QPushButton(&dialog);
      button->setAccessibleName(text);
      return button;
    }
    case ControlKind::Trackbar: {
      auto* slider = new QSlider(Qt::Horizontal, &dialog);
      slider->setTickPosition(QSlider::TicksBothSides);
      slider->setAccessibleName(text);
      return slider;
    }
    case ControlKind::GroupBox: {
      auto* box = new QGroupBox(text, &dialog);
      // The window system lets clicks pass through group boxes to the
      // controls they frame.
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      return box;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(&dialog);
      edit->setText(text);
      return edit;
    }
    case ControlKind::CheckBox:
      return new QCheckBox(text, &dialog);
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(text, &dialog);
      if (radios == nullptr) radios = new QButtonGroup(&dialog);
      radios->addButton(radio);
      return radio;
    }
    case ControlKind::DropDownList:
      return new QComboBox(&dialog);
    case ControlKind::DropDownCombo: {
      auto* combo = new QComboBox(&dialog);
      MakeTypedComboBox(*combo);
      return combo;
    }
    case ControlKind::Static: {
      auto* label = new QLabel(text, &dialog);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      // Static texts let clicks through, as group boxes do.
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      return label;
    }
  }
  return nullptr;
}

/// Places a control: its template rectangle, except that a drop-down list
/// keeps the toolkit's closed height and shows as many entries when dropped
/// as fit the template's height below the closed part.
void PlaceControl(QWidget& w, const ControlTemplate& c, DialogBaseUnits base) {
  QRect r = MapDialogRect(c.rect, base);
  if (auto* combo = qobject_cast<QComboBox*>(&w)) {
    const int closed = combo->sizeHint().height();
    combo->setMaxVisibleItems(std::max(1, (r.height() - closed) / std::max(1, base.y)));
    r.setHeight(closed);
  }
  w.setGeometry(r);
}

}  // namespace

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t divisor = c;
  const bool negative = (product < 0) != (divisor < 0);
  const std::int64_t magnitude = (std::llabs(product) + std::llabs(divisor) / 2) / std::llabs(divisor);
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result > std::numeric_limits<int>::max() || result < -std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(result);
}

DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int charHeight) {
  return {(alphabetWidth / 26 + 1) / 2, charHeight};
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return BaseUnitsFromMetrics(metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                              metrics.height());
}

QRect MapDialogRect(const QRect& units, DialogBaseUnits base) {
  return {MulDiv(units.x(), base.x, 4), MulDiv(units.y(), base.y, 8), MulDiv(units.width(), base.x, 4),
          MulDiv(units.height(), base.y, 8)};
}

QFont DialogFont(const DialogTemplate& t) {
  QStringList faces;
  for (const char* face : t.fontFaces) faces.append(QString::fromUtf8(face));
  QFont font;
  font.setFamilies(faces);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(t.pointSize);
  return font;
}

std::vector<QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& t) {
  dialog.setWindowTitle(QString::fromUtf8(t.caption));
  const QFont font = DialogFont(t);
  dialog.setFont(font);
  const DialogBaseUnits base = BaseUnitsOf(font);
  dialog.setFixedSize(MapDialogRect(QRect(QPoint(0, 0), t.size), base).size());

  std::vector<QWidget*> controls;
  QButtonGroup* radios = nullptr;
  for (const ControlTemplate& c : t.controls) {
    if (c.group) radios = nullptr;
    QWidget* w = CreateControl(dialog, c, radios);
    w->setProperty(kIdProperty, c.id);
    w->setProperty(kIndexProperty, static_cast<int>(controls.size()));
    if (c.id != -1) w->setObjectName(QString::number(c.id));
    const Qt::FocusPolicy policy = w->focusPolicy();
    w->setFocusPolicy(c.tabStop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    controls.push_back(w);
  }
  for (const ListEntries& list : t.lists) {
    auto* combo = qobject_cast<QComboBox*>(DialogItem(dialog, list.id));
    if (combo == nullptr) continue;
    for (const char* entry : list.entries) combo->addItem(QString::fromUtf8(entry));
    combo->setCurrentIndex(-1);
  }
  for (std::size_t i = 0; i < controls.size(); ++i) PlaceControl(*controls[i], t.controls[i], base);

  // The first control of a template lies on top; each lowered control goes
  // beneath all earlier ones.
  for (QWidget* w : controls) w->lower();
  QWidget* previous = nullptr;
  for (QWidget* w : controls) {
    if (w->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  return controls;
}

std::vector<QWidget*> DialogControls(const QWidget& dialog) {
  std::vector<QWidget*> controls;
  for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (TemplateIndex(*w) != std::numeric_limits<int>::max()) controls.push_back(w);
  }
  std::sort(controls.begin(), controls.end(),
            [](const QWidget* a, const QWidget* b) { return TemplateIndex(*a) < TemplateIndex(*b); });
  return controls;
}

QWidget* DialogItem(const QWidget& dialog, int id) {
  for (QWidget* w : DialogControls(dialog)) {
    if (ControlId(*w) == id) return w;
  }
  return nullptr;
}

int ControlId(const QWidget& control) {
  const QVariant id = control.property(kIdProperty);
  return id.isValid() ? id.toInt() : -1;
}

QString ControlText(const QWidget& control) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
    return button->text().isEmpty() ? button->accessibleName() : button->text();
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(&control)) return box->title();
  if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(&control)) return combo->currentText();
  return control.accessibleName();
}

}  // namespace trufflo

namespace trufflo {

DialogBaseUnits ProgramDialogUnits() {
  const DialogTemplate t{"", kDialogFontFaces, 8, QSize(), {}, {}};
  return BaseUnitsOf(DialogFont(t));
}

}  // namespace trufflo
