// The stop key on a real X server: the backend's grab on the root window
// reports presses that XTEST makes, whatever lock keys are on, and a key
// that another client holds is reported as taken, not a crash.
// The fixture first: gtest's headers must come before Xlib's macros.
#include "tests/x11/x11_fixture.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/x11/x11_hotkey.h"

namespace trufflo::xtest {
namespace {

class X11HotkeyTest : public X11Test {
 protected:
  /// Presses and lets go of the key `sym` as the user's keyboard would.
  void Tap(KeySym sym) {
    const ::KeyCode code = XKeysymToKeycode(client->d, sym);
    ASSERT_NE(code, 0u) << "no keycode for " << XKeysymToString(sym);
    XTestFakeKeyEvent(client->d, code, True, 0);
    XTestFakeKeyEvent(client->d, code, False, 0);
    XSync(client->d, False);
  }
  /// The keyboard's modifier state now, locks included.
  unsigned ModifierState() {
    XkbStateRec state{};
    XkbGetState(client->d, XkbUseCoreKbd, &state);
    return state.mods;
  }
  /// Whether a press arrives within a second.
  bool PressArrives(GlobalHotkey& hotkey) { return WaitFor([&] { return hotkey.TakePress(); }, 1000); }
};

TEST_F(X11HotkeyTest, PressesAreReportedWhateverLocksAreOnAndOtherKeysAreNot) {
  GlobalHotkey& hotkey = platform->GetHotkey();
  std::string why;
  ASSERT_TRUE(hotkey.Register(kDefaultStopKey, why)) << why;
  EXPECT_FALSE(hotkey.TakePress()) << "a press before any key went down";

  struct Lock {
    const char* name;
    KeySym sym;  // 0: no lock
  };
  for (const Lock& lock : {Lock{"no lock", 0}, Lock{"CapsLock", XK_Caps_Lock}, Lock{"NumLock", XK_Num_Lock}}) {
    SCOPED_TRACE(lock.name);
    const unsigned before = ModifierState();
    if (lock.sym != 0) {
      Tap(lock.sym);
      ASSERT_NE(ModifierState(), before) << "the lock did not change the modifier state";
    }
    Tap(XK_Pause);
    EXPECT_TRUE(PressArrives(hotkey));
    Tap(XK_F9);
    EXPECT_FALSE(PressArrives(hotkey)) << "another key counted as the stop key";
    if (lock.sym != 0) Tap(lock.sym);  // off again
    EXPECT_EQ(ModifierState(), before);
  }

  // With modifiers, only the whole combination counts.
  const Hotkey ctrlF9{HotkeyKey::F9, kHotkeyCtrl};
  ASSERT_TRUE(hotkey.Register(ctrlF9, why)) << why;
  Tap(XK_Pause);
  EXPECT_FALSE(PressArrives(hotkey)) << "the key registered before is still held";
  Tap(XK_F9);
  EXPECT_FALSE(PressArrives(hotkey)) << "F9 without Ctrl";
  const ::KeyCode control = XKeysymToKeycode(client->d, XK_Control_L);
  XTestFakeKeyEvent(client->d, control, True, 0);
  Tap(XK_F9);
  XTestFakeKeyEvent(client->d, control, False, 0);
  XSync(client->d, False);
  EXPECT_TRUE(PressArrives(hotkey));
}

TEST_F(X11HotkeyTest, AKeyAnotherClientHoldsIsReportedAsTakenUntilItIsLetGo) {
  std::vector<std::string> lines;
  Log().SetSink([&](std::string_view module, std::string_view text) {
    lines.push_back(std::string(module) + ": " + std::string(text));
  });
  Log().SetEnabled(true);

  GlobalHotkey& ours = platform->GetHotkey();
  x11::X11Hotkey other(display.Name());  // another program's connection
  std::string why;
  ASSERT_TRUE(other.Register(kDefaultStopKey, why)) << why;
  EXPECT_FALSE(ours.Register(kDefaultStopKey, why));
  EXPECT_NE(why.find("Pause is taken by another program"), std::string::npos) << why;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "x11.hotkey: " + why);

  // The refused grab left nothing behind: the other program gets the
  // presses, and once it lets go the key is ours.
  Tap(XK_Pause);
  EXPECT_TRUE(PressArrives(other));
  EXPECT_FALSE(ours.TakePress());
  other.Unregister();
  why.clear();
  EXPECT_TRUE(ours.Register(kDefaultStopKey, why)) << why;
  Tap(XK_Pause);
  EXPECT_TRUE(PressArrives(ours));
  EXPECT_FALSE(other.TakePress());

  Log().SetEnabled(false);
  Log().SetSink({});
}

}  // namespace
}  // namespace trufflo::xtest
