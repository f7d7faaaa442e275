#pragma once
// Dialog templates on Qt Widgets: a dialog described as the window system
// describes one (a caption, a font, a size and a list of controls with
// identifiers, texts and rectangles in dialog units), built into child
// widgets of a QDialog the way the window system creates a dialog from its
// template: rectangles scaled by the dialog font's base units, the first
// control on top, tab order = template order, only tab-stop controls reached
// by Tab, group boxes and static texts letting clicks through.
#include <QFont>
#include <QRect>
#include <QString>
#include <span>
#include <vector>

#include "ui/forms/dialog_layout.h"

class QDialog;
class QWidget;

namespace trufflo {

/// The dialog font's base units: pixels per 4 horizontal dialog units (the
/// font's average character width) and per 8 vertical ones (its height).
struct DialogBaseUnits {
  int x = 4;
  int y = 8;
  friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

/// a x b / c, rounded to the nearest integer with halves away from zero,
/// computed without overflow; -1 when c is 0 (the platform's MulDiv).
int MulDiv(int a, int b, int c);

/// Base units from the width of "A".."Z" "a".."z" in one run and the
/// character height (ascent plus descent): the average width is that width
/// over 52, rounded as the window system rounds it.
DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int charHeight);

/// The base units of `font` on the screen.
DialogBaseUnits BaseUnitsOf(const QFont& font);

/// A rectangle in dialog units (x, y, width, height) in pixels; each of the
/// four numbers is scaled on its own, as dialog creation does.
QRect MapDialogRect(const QRect& units, DialogBaseUnits base);
/// The same for a template's rectangle.
inline QRect MapDialogRect(const DialogRect& units, DialogBaseUnits base) {
  return MapDialogRect(QRect(units.x, units.y, units.width, units.height), base);
}

/// A whole dialog template.
struct DialogTemplate {
  const char* caption = "";
  /// Font faces in order of preference; the first one installed is used.
  std::span<const char* const> fontFaces;
  int pointSize = 8;
  QSize size;  // client area, dialog units
  std::span<const ControlTemplate> controls;
  std::span<const ListEntries> lists;
};

/// The dialog font of `t`: its first installed face at its point size.
QFont DialogFont(const DialogTemplate& t);

/// The faces of the program's dialog font ("MS Sans Serif" 8), best first;
/// the first one installed stands for it.
inline constexpr const char* kDialogFontFaces[] = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans",
                                                   "DejaVu Sans"};

/// The base units of the program's dialog font (templates 100, 102, 130).
DialogBaseUnits ProgramDialogUnits();

/// Gives `dialog` the template's caption, font and fixed client size, and
/// creates its controls as children, each with the property "controlId" (and,
/// for identifiers other than -1, the object name) set to its identifier.
/// Lists are filled with their entries and left without a selection. Returns
/// the controls in template order.
std::vector<QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& t);

/// The controls BuildDialog made for `dialog`, in template order.
std::vector<QWidget*> DialogControls(const QWidget& dialog);

/// The control of `dialog` with identifier `id` (the first in template order
/// for -1); null when there is none.
QWidget* DialogItem(const QWidget& dialog, int id);

/// The identifier of a control built by BuildDialog; -1 for other widgets.
int ControlId(const QWidget& control);

/// A control's window text: a button's or static text's text, a group box's
/// caption, a trackbar's or an edit field's name or text.
QString ControlText(const QWidget& control);

}  // namespace trufflo
