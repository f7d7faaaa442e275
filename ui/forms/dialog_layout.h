#pragma once
// Dialog templates as the window system describes them, without a toolkit:
// controls with identifiers, kinds, texts and rectangles in dialog units.
// A frontend builds its dialogs from these (or its resource compiler holds
// the same), so the tables below are the one description of a dialog.
#include <span>

namespace trufflo {

/// The control classes and styles that templates use.
enum class ControlKind {
  DefPushButton,  // the default push button (Enter presses it)
  PushButton,
  IconButton,     // a push button that shows an icon instead of text
  Trackbar,       // horizontal, ticks on both sides
  GroupBox,
  Edit,           // one line, bordered, scrolls horizontally
  CheckBox,       // toggles itself when clicked
  RadioButton,    // checks itself and unchecks the others of its group
  DropDownList,   // a list that drops down; no typing
  DropDownCombo,  // an edit field with a list that drops down
  Static,         // left-aligned text, wrapped at word ends
};

/// x, y, width and height in dialog units.
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

/// One control of a template. For the two drop-down kinds the height is the
/// height of the dropped-down list.
struct ControlTemplate {
  int id = -1;
  ControlKind kind = ControlKind::Static;
  const char* text = "";
  DialogRect rect;
  bool tabStop = false;  // reached by Tab
  bool group = false;    // starts a group (radio buttons group up to the next)
};

/// The initial entries of one list control, filled when the dialog is built.
struct ListEntries {
  int id = -1;
  std::span<const char* const> entries;
};

/// The dialog font of the program's templates.
inline constexpr const char* kDialogFontFace = "MS Sans Serif";
inline constexpr int kDialogFontPoints = 8;

}  // namespace trufflo
