#include "platform/x11/x11_hotkey.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <utility>
#include <vector>

#include "platform/log.h"

namespace trufflo::x11 {
namespace {

KeySym KeySymOf(HotkeyKey key) {
  switch (key) {
    case HotkeyKey::Pause: return XK_Pause;
    case HotkeyKey::ScrollLock: return XK_Scroll_Lock;
    default: break;
  }
  return XK_F1 + (static_cast<int>(key) - static_cast<int>(HotkeyKey::F1));
}

/// The modifier bit a key is mapped to (Num_Lock is usually Mod2; Scroll_Lock
/// is often on none), 0 when none.
unsigned ModifierMaskOf(Display* display, KeySym sym) {
  const KeyCode code = XKeysymToKeycode(display, sym);
  if (code == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return 0;
  unsigned mask = 0;
  for (int modifier = 0; modifier < 8; ++modifier)
    for (int i = 0; i < map->max_keypermod; ++i)
      if (map->modifiermap[modifier * map->max_keypermod + i] == code) mask |= 1u << modifier;
  XFreeModifiermap(map);
  return mask;
}

/// Every combination of the lock modifiers that are on some modifier bit.
std::vector<unsigned> LockCombinations(Display* display) {
  // A passive grab matches the modifier state exactly: a grab of Pause does
  // not fire while NumLock, CapsLock or ScrollLock is on, because their
  // modifier bits are part of the state. So the key is grabbed once for
  // each combination of the locks. CapsLock is always LockMask; NumLock and
  // ScrollLock are whatever ModN the keyboard map puts them on.
  const unsigned locks[] = {LockMask, ModifierMaskOf(display, XK_Num_Lock), ModifierMaskOf(display, XK_Scroll_Lock)};
  std::vector<unsigned> combinations{0};
  for (const unsigned lock : locks) {
    if (lock == 0) continue;
    const std::size_t n = combinations.size();
    for (std::size_t i = 0; i < n; ++i)
      if ((combinations[i] & lock) == 0) combinations.push_back(combinations[i] | lock);
  }
  return combinations;
}

}  // namespace

X11Hotkey::X11Hotkey(std::string displayName) : displayName_(std::move(displayName)) {}

X11Hotkey::~X11Hotkey() { Ungrab(); }

bool X11Hotkey::Register(const Hotkey& hotkey, std::string& why) {
  Ungrab();
  // A connection of its own: the key's events then wait in a queue that only
  // this class reads (the shared connection drains and drops its events),
  // and a grab refused here is counted on this connection only.
  if (!connection_) connection_ = X11Connection::Open(displayName_);
  if (!connection_ || !connection_->Alive()) {
    connection_.reset();
    why = "no connection to the X display for the stop key " + HotkeyName(hotkey);
    Log().Write("x11.hotkey", why);
    return false;
  }
  if (!Grab(hotkey, why)) {
    Log().Write("x11.hotkey", why);
    return false;
  }
  held_ = hotkey;
  LogLine("x11.hotkey", [&] { return "grabbed " + HotkeyName(hotkey) + " on the root window"; });
  return true;
}

bool X11Hotkey::Grab(const Hotkey& hotkey, std::string& why) {
  Display* display = connection_->Xlib();
  const KeyCode code = XKeysymToKeycode(display, KeySymOf(hotkey.key));
  if (code == 0) {
    why = "the key " + HotkeyName(hotkey) + " is not on this X display's keyboard";
    return false;
  }
  unsigned modifiers = 0;
  if ((hotkey.modifiers & kHotkeyCtrl) != 0) modifiers |= ControlMask;
  if ((hotkey.modifiers & kHotkeyAlt) != 0) modifiers |= Mod1Mask;
  if ((hotkey.modifiers & kHotkeyShift) != 0) modifiers |= ShiftMask;
  keycode_ = code;
  modifiers_ = modifiers;
  // Another client's grab of the same key and modifiers makes the server
  // answer BadAccess, asynchronously. Xlib's default handler would print it
  // and end the process; the connection's handler records it instead, and
  // the scope's round trip collects it here.
  X11Connection::ErrorScope scope(*connection_);
  for (const unsigned locks : LockCombinations(display))
    XGrabKey(display, code, modifiers | locks, connection_->Root(), True, GrabModeAsync, GrabModeAsync);
  if (scope.Failed()) {
    // Some combinations may have been granted before one was refused: let
    // them all go, so the key is either ours in every lock state or not at all.
    Ungrab();
    why = "the key " + HotkeyName(hotkey) + " is taken by another program (the X server refused the grab)";
    return false;
  }
  return true;
}

void X11Hotkey::Ungrab() {
  held_.reset();
  if (!connection_ || !connection_->Alive() || keycode_ == 0) return;
  Display* display = connection_->Xlib();
  X11Connection::ErrorScope scope(*connection_);
  for (const unsigned locks : LockCombinations(display))
    XUngrabKey(display, keycode_, modifiers_ | locks, connection_->Root());
  // Ungrabbing a combination we never had is no error in X, but the round
  // trip makes sure the key is free before anyone grabs it again.
  scope.Failed();
  keycode_ = 0;
}

bool X11Hotkey::TakePress() {
  if (!connection_ || !connection_->Alive()) return false;
  Display* display = connection_->Xlib();
  bool pressed = false;
  bool remapped = false;
  while (connection_->Alive() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    // Held down, the key repeats as more presses; they count as one.
    if (event.type == KeyPress && static_cast<int>(event.xkey.keycode) == keycode_) pressed = true;
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      remapped = true;
    }
  }
  // A new keyboard map can move the key to another keycode or the locks to
  // other modifier bits: grab it again under the new map.
  if (remapped && held_) {
    const Hotkey hotkey = *held_;
    std::string why;
    if (!Register(hotkey, why)) Log().Write("x11.hotkey", "after a keyboard map change: " + why);
  }
  return pressed;
}

void X11Hotkey::Unregister() { Ungrab(); }

}  // namespace trufflo::x11
