#include "platform/x11/x11_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace trufflo::x11 {

namespace {

/// Physical button numbers of X: 1 left, 2 middle, 3 right.
unsigned int PhysicalNumber(MouseButton b) {
  switch (b) {
    case MouseButton::Right: return 3;
    case MouseButton::Middle: return 2;
    default: return 1;
  }
}

/// The key that gives `keysym` without Shift; 0 when no key does.
::KeyCode UnshiftedKey(Display* d, KeySym keysym) {
  const ::KeyCode key = XKeysymToKeycode(d, keysym);
  if (key == 0) return 0;
  int perKey = 0;
  KeySym* syms = XGetKeyboardMapping(d, key, 1, &perKey);
  const bool unshifted = syms != nullptr && perKey > 0 && syms[0] == keysym;
  if (syms != nullptr) XFree(syms);
  return unshifted ? key : 0;
}

/// The key to press for one of the program's keys in the current keyboard map.
::KeyCode KeyFor(Display* d, KeyCode key) {
  switch (key) {
    case KeyCode::Control: return XKeysymToKeycode(d, XK_Control_L);
    case KeyCode::Digit0: return XKeysymToKeycode(d, XK_0);
    case KeyCode::Minus: return XKeysymToKeycode(d, XK_minus);
    case KeyCode::Plus: {
      // The program's "plus" is the key right of the digits, which browsers
      // take with Control for "zoom in": "=" (Shift gives "+") on US
      // layouts, "+" itself on others. The key must give it without Shift:
      // on a German layout "=" is Shift+0, and Control with that key is
      // "actual size".
      if (const ::KeyCode k = UnshiftedKey(d, XK_equal); k != 0) return k;
      if (const ::KeyCode k = UnshiftedKey(d, XK_plus); k != 0) return k;
      return XKeysymToKeycode(d, XK_KP_Add);
    }
  }
  return 0;
}

}  // namespace

void X11Input::MoveAbsolute(int normalisedX, int normalisedY) {
  if (!c_.Alive()) return;
  const int x = NormalisedToPixel(normalisedX, c_.RootWidth());
  const int y = NormalisedToPixel(normalisedY, c_.RootHeight());
  XTestFakeMotionEvent(c_.Xlib(), c_.Screen(), x, y, CurrentTime);
  XFlush(c_.Xlib());
}

void X11Input::SendButton(MouseButton button, bool down) {
  if (!c_.Alive()) return;
  XTestFakeButtonEvent(c_.Xlib(), PhysicalNumber(button), down ? True : False, CurrentTime);
  XFlush(c_.Xlib());
}

void X11Input::SendKey(KeyCode key, bool down) {
  if (!c_.Alive()) return;
  c_.DrainEvents();  // the keyboard map may have changed
  const ::KeyCode code = KeyFor(c_.Xlib(), key);
  if (code == 0) return;
  XTestFakeKeyEvent(c_.Xlib(), code, down ? True : False, CurrentTime);
  XFlush(c_.Xlib());
}

Point X11Input::CursorPos() {
  if (!c_.Alive()) return Point{};
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(c_.Xlib(), c_.Root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return Point{rootX, rootY};
}

void X11Input::SetCursorPos(Point p) {
  if (!c_.Alive()) return;
  XWarpPointer(c_.Xlib(), None, c_.Root(), 0, 0, 0, 0, p.x, p.y);
  XFlush(c_.Xlib());
}

bool X11Input::IsPhysicalButtonDown(MouseButton button) {
  if (!c_.Alive()) return false;
  Display* d = c_.Xlib();
  unsigned char map[256] = {};
  const int count = XGetPointerMapping(d, map, 256);
  const unsigned int physical = PhysicalNumber(button);
  if (static_cast<int>(physical) > count) return false;
  const int logical = map[physical - 1];
  // The core state has masks for logical buttons 1 to 5 only.
  if (logical < 1 || logical > 5) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (XQueryPointer(d, c_.Root(), &root, &child, &rootX, &rootY, &x, &y, &mask) == 0) return false;
  return (mask & (Button1Mask << (logical - 1))) != 0;
}

bool X11Input::ButtonsSwapped() {
  if (!c_.Alive()) return false;
  unsigned char map[256] = {};
  const int count = XGetPointerMapping(c_.Xlib(), map, 256);
  return count >= 1 && map[0] == 3;
}

ScreenSize X11Input::PrimaryScreenSize() {
  if (!c_.Alive()) return kNominalScreenSize;
  return ScreenSize{c_.RootWidth(), c_.RootHeight()};
}

}  // namespace trufflo::x11
