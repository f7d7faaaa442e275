// Synthetic input on X11: where pointer moves land, clicks as the window
// under the pointer receives them, the zoom keys as the focused window
// receives them (with a layout that has "+" on a key of its own too), the
// user's pointer, and swapped buttons.
#include <X11/keysym.h>

#include "game/screen/mouse_input.h"
#include "game/screen/window_finder.h"
#include "tests/x11/x11_fixture.h"

namespace trufflo::xtest {
namespace {

VirtualDisplayOptions OddScreen() {
  VirtualDisplayOptions o;
  o.width = 1366;
  o.height = 767;
  return o;
}

class InputTest : public X11Test {
 protected:
  InputTest() : X11Test(OddScreen()) {}

  /// A window over the whole screen that reports buttons and keys.
  Window Catcher() {
    WindowSpec s;
    s.rect = Rect{0, 0, 1366, 767};
    s.eventMask = ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask;
    return client->Make(s);
  }

  InputSynth& Input() { return platform->GetInput(); }
};

TEST_F(InputTest, MovesLandOnEveryPixelTheDriverMeant) {
  EXPECT_EQ(Input().PrimaryScreenSize().width, 1366);
  EXPECT_EQ(Input().PrimaryScreenSize().height, 767);
  int missed = 0;
  for (int x = 0; x < 1366; ++x) {
    const Point p{x, (x * 7) % 767};
    MoveMouseAbsolute(Input(), p.x, p.y);
    if (Input().CursorPos() != p && ++missed <= 3) ADD_FAILURE() << "meant " << p.x << ", " << p.y;
  }
  EXPECT_EQ(missed, 0);
  Input().MoveAbsolute(70000, -4);
  EXPECT_EQ(Input().CursorPos(), (Point{1365, 0})) << "beyond the range: the screen's edge";
  Input().SetCursorPos(Point{321, 654});
  EXPECT_EQ(Input().CursorPos(), (Point{321, 654}));
}

TEST_F(InputTest, AClickArrivesAtTheExactPixel) {
  const Window w = Catcher();
  for (const Point p : {Point{0, 0}, Point{1365, 766}, Point{683, 384}, Point{17, 701}}) {
    MoveMouseAbsolute(Input(), p.x, p.y);
    Input().SendButton(MouseButton::Left, true);
    EXPECT_TRUE(WaitFor([&] { return IsPrimaryButtonDown(Input()); }));
    Input().SendButton(MouseButton::Left, false);
    const auto down = client->NextEvent(w, ButtonPress);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->xbutton.button, 1u);
    EXPECT_EQ((Point{down->xbutton.x, down->xbutton.y}), p);
    EXPECT_TRUE(client->NextEvent(w, ButtonRelease));
    EXPECT_FALSE(IsPrimaryButtonDown(Input()));
  }
}

/// The driver's own click into a window placed away from the corner: the
/// window receives it at the point of its rectangle the driver chose.
TEST_F(InputTest, TheDriversClickLandsInsideTheWindow) {
  WindowSpec s;
  s.rect = Rect{211, 133, 1059, 733};
  s.eventMask = ButtonPressMask;
  const Window w = client->Make(s);
  int draws = 0;
  const ClickRandom random = [&] { return draws++ == 0 ? 37 : 11; };
  ASSERT_EQ(ClickInRect(*platform, w, 100, 200, 150, 260, kPrimaryButton, true, false, 0, 0, random),
            ClickOutcome::Made);
  const auto down = client->NextEvent(w, ButtonPress);
  ASSERT_TRUE(down);
  EXPECT_EQ((Point{down->xbutton.x, down->xbutton.y}), (Point{137, 211}));
  EXPECT_EQ(down->xbutton.button, 1u);
  EXPECT_EQ(ClickInRect(*platform, w + 1000, 0, 0, 10, 10, kPrimaryButton, false, false, 0, 0, random),
            ClickOutcome::WindowGone)
      << "no window";
}

TEST_F(InputTest, ZoomKeysReachTheFocusedWindow) {
  const Window w = Catcher();
  ASSERT_TRUE(platform->GetWindows().SetForegroundWindow(w));
  const auto keysymOf = [&](const XEvent& e) { return XLookupKeysym(const_cast<XKeyEvent*>(&e.xkey), 0); };
  // The zoom reset exactly as the finder sends it.
  Input().SendKey(KeyCode::Control, true);
  Input().SendKey(KeyCode::Digit0, true);
  Input().SendKey(KeyCode::Digit0, false);
  Input().SendKey(KeyCode::Control, false);
  const auto ctrl = client->NextEvent(w, KeyPress);
  ASSERT_TRUE(ctrl);
  EXPECT_EQ(keysymOf(*ctrl), static_cast<KeySym>(XK_Control_L));
  const auto zero = client->NextEvent(w, KeyPress);
  ASSERT_TRUE(zero);
  EXPECT_EQ(keysymOf(*zero), static_cast<KeySym>(XK_0));
  EXPECT_TRUE(zero->xkey.state & ControlMask) << "Control is held";
  ASSERT_TRUE(client->NextEvent(w, KeyRelease));
  ASSERT_TRUE(client->NextEvent(w, KeyRelease));

  const auto press = [&](KeyCode k) -> KeySym {
    Input().SendKey(k, true);
    Input().SendKey(k, false);
    const auto e = client->NextEvent(w, KeyPress);
    client->NextEvent(w, KeyRelease);
    return e ? keysymOf(*e) : NoSymbol;
  };
  EXPECT_EQ(press(KeyCode::Minus), static_cast<KeySym>(XK_minus));
  EXPECT_EQ(press(KeyCode::Plus), static_cast<KeySym>(XK_equal)) << "US layout: the browsers' Control+= zooms in";

  // A layout with "+" on a key of its own and "=" as Shift+0: "plus" must
  // not be the 0 key (Control+0 is "actual size").
  int first = 0, last = 0;
  XDisplayKeycodes(client->d, &first, &last);
  int perKey = 0;
  KeySym* map = XGetKeyboardMapping(client->d, static_cast<::KeyCode>(first), last - first + 1, &perKey);
  const ::KeyCode zeroKey = XKeysymToKeycode(client->d, XK_0);
  const ::KeyCode equalKey = XKeysymToKeycode(client->d, XK_equal);
  ASSERT_GE(perKey, 2);
  std::vector<KeySym> changed(map, map + static_cast<std::size_t>((last - first + 1) * perKey));
  XFree(map);
  const auto set = [&](::KeyCode k, KeySym plain, KeySym shifted) {
    KeySym* row = changed.data() + (k - first) * perKey;
    std::fill(row, row + perKey, NoSymbol);
    row[0] = plain;
    row[1] = shifted;
  };
  set(zeroKey, XK_0, XK_equal);
  set(equalKey, XK_plus, XK_asterisk);
  XChangeKeyboardMapping(client->d, first, perKey, changed.data(), last - first + 1);
  XSync(client->d, False);
  EXPECT_TRUE(WaitFor([&] { return press(KeyCode::Plus) == static_cast<KeySym>(XK_plus); }))
      << "the backend follows the new map";
}

TEST_F(InputTest, SwappedButtonsAreSeenAndThePrimaryClickStaysPrimary) {
  const Window w = Catcher();
  EXPECT_FALSE(Input().ButtonsSwapped());
  unsigned char map[32];
  const int count = XGetPointerMapping(client->d, map, 32);
  ASSERT_GE(count, 3);
  std::swap(map[0], map[2]);  // a left-handed mouse
  ASSERT_EQ(XSetPointerMapping(client->d, map, count), MappingSuccess);
  XSync(client->d, False);
  EXPECT_TRUE(Input().ButtonsSwapped());

  // Physical right, which is now the user's primary button.
  MoveMouseAbsolute(Input(), 400, 300);
  Input().SendButton(MouseButton::Right, true);
  EXPECT_TRUE(Input().IsPhysicalButtonDown(MouseButton::Right));
  EXPECT_FALSE(Input().IsPhysicalButtonDown(MouseButton::Left));
  EXPECT_TRUE(IsPrimaryButtonDown(Input()));
  Input().SendButton(MouseButton::Right, false);
  const auto down = client->NextEvent(w, ButtonPress);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->xbutton.button, 1u) << "physical right is logical 1 now";
  EXPECT_FALSE(IsPrimaryButtonDown(Input()));

  // The driver's primary click: the window sees the user's primary button.
  const ClickRandom random = [] { return 0; };
  ASSERT_EQ(ClickInRect(*platform, w, 50, 60, 52, 62, kPrimaryButton, false, false, 0, 0, random),
            ClickOutcome::Made);
  const auto click = client->NextEvent(w, ButtonPress);
  ASSERT_TRUE(click);
  EXPECT_EQ(click->xbutton.button, 1u);
  EXPECT_EQ((Point{click->xbutton.x, click->xbutton.y}), (Point{50, 60}));
}

}  // namespace
}  // namespace trufflo::xtest
