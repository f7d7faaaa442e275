#include "frontend/win32/menus.h"

namespace trufflo::win32 {

MenuHandle BuildPopupMenu(const Menu& table) {
  MenuHandle menu(CreatePopupMenu());
  if (!menu) return menu;
  for (const MenuItem& item : table.items) {
    if (item.IsSeparator()) {
      AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // A checkable item starts unchecked; the system needs no other mark for it.
    AppendMenuA(menu.get(), MF_STRING | (item.greyed ? MF_GRAYED : MF_ENABLED), static_cast<UINT_PTR>(item.id),
                item.text);
  }
  return menu;
}

MenuHandle BuildMenuBar() {
  MenuHandle bar(CreateMenu());
  if (!bar) return bar;
  for (const Menu& m : kMenuBar) {
    MenuHandle popup = BuildPopupMenu(m);
    if (!popup) return MenuHandle();
    // The bar owns its popups from here on.
    if (AppendMenuA(bar.get(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup.get()), m.title))
      static_cast<void>(popup.release());
  }
  return bar;
}

}  // namespace trufflo::win32
