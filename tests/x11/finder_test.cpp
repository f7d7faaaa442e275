// The game window finder on an X11 desktop: the stand-in game's page in a
// Chromium-classed window under openbox is found, confirmed as visible,
// kept at 100 % zoom, given its page size in the client area, and clicked
// where the finder's rectangles say.
#include <X11/keysym.h>

#include "game/screen/game_screen.h"
#include "game/screen/mouse_input.h"
#include "game/screen/window_finder.h"
#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/game.h"
#include "standin/game/layout.h"
#include "ui/settings/settings.h"
#include "tests/x11/x11_fixture.h"

namespace trufflo::xtest {
namespace {

class FinderOnX11 : public X11WmTest {
 protected:
  void SetUp() override {
    X11WmTest::SetUp();
    ForgetGameScreenState();
  }
  void TearDown() override { ForgetGameScreenState(); }

  /// An app-mode browser window: the page at the client's top-left, a
  /// neutral colour beyond it.
  Window Browser(Rect area) {
    grunzel::Scene scene = grunzel::RandomScene(grunzel::Screen::Slot, 3);
    scene.spinning = false;
    page_ = grunzel::ToBitmap(grunzel::Game::FromScene(scene, 1).Render());
    const Bitmap* page = page_.get();
    BitmapPtr picture = Bitmap::Create(area.Width(), area.Height(), 24);
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x)
        picture->SetPixel(x, y, x < page->Width() && y < page->Height() ? page->GetPixel(x, y) : 0xD0D0D0);
    WindowSpec s;
    s.instance = "127.0.0.1__grunzel.html";
    s.cls = "Chromium";
    s.netTitle = "Grunzel - Vossa";
    s.rect = area;
    s.eventMask = ButtonPressMask | KeyPressMask;
    const Window w = client->Make(s);
    client->ShowPicture(w, *picture);
    return w;
  }

  /// Where a window point (outer rectangle's coordinates) lies in the client window.
  Point InClient(WindowId w, Point p) {
    Rect outer, inner;
    Windows().OuterRect(w, outer);
    Windows().ClientRect(w, inner);
    return Point{p.x - (inner.left - outer.left), p.y - (inner.top - outer.top)};
  }

  /// Whether the screen shows the page's top-left pixels in `w`'s client area.
  bool PageShown(Window w) {
    Rect inner;
    if (!Windows().ClientRect(w, inner)) return false;
    const BitmapPtr shot = platform->GetScreen().CaptureScreen(Rect{inner.left, inner.top, inner.left + 15, inner.top + 15});
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (shot->GetPixel(x, y) != page_->GetPixel(x, y)) return false;
    return true;
  }

  int LocateWithin(GameScreen& screen, int calls) {
    for (int i = 1; i <= calls; ++i)
      if (screen.LocateGame()) return i;
    return 0;
  }

  BitmapPtr page_;
};

TEST_F(FinderOnX11, FindsConfirmsShapesAndClicksTheGame) {
  Settings settings;
  GameModel model;
  GameScreen screen(*platform, settings, model);

  // 850 x 700: the home icon lies near the right edge, where the finder looks for it.
  const Window browser = Browser(Rect{120, 60, 970, 760});
  // Our own program's window in front: large and titled, but never the game.
  WindowSpec own;
  own.instance = "trufflo";
  own.cls = "Trufflo";
  own.netTitle = "Trufflo";
  own.rect = Rect{1100, 100, 1560, 560};
  client->Make(own);
  ASSERT_TRUE(WaitFor([&] { return OrderOf({browser}).size() == 1 && Windows().IsVisible(browser); }));

  // The six phases once the page is on the screen (the window manager maps
  // the frame a moment after the client, later still on a loaded machine).
  ASSERT_TRUE(WaitFor([&] { return PageShown(browser); }));
  ASSERT_GT(LocateWithin(screen, 6), 0);
  EXPECT_EQ(screen.GameWindow(), browser);
  EXPECT_EQ(screen.ScreenKind(), 4);
  const Point origin = screen.Origin();
  EXPECT_EQ(InClient(browser, origin), (Point{grunzel::layout::kSlotOrigin.x, grunzel::layout::kSlotOrigin.y}))
      << "the origin in the page, through the frame";
  // The next call confirms the window (and asks for the page size: while the
  // window manager resizes, a look may catch the window half repainted).
  ASSERT_TRUE(WaitFor([&] { return screen.LocateGame() && GameLocateState().cachedGameWindow == browser; }))
      << "its pixels are visible at the origin";
  EXPECT_TRUE(GameLocateState().homeIconSeen);

  // The page area is the client area; its height reaches 520 below the home icon.
  const Point icon = GameLocateState().homeIconPos;
  const int wantedHeight = InClient(browser, icon).y + 520;
  Rect before;
  ASSERT_TRUE(Windows().OuterRect(browser, before));
  Rect inner;
  ASSERT_TRUE(WaitFor([&] {
    screen.LocateGame();
    return Windows().ClientRect(browser, inner) && inner.Width() == kGamePageWidth && inner.Height() == wantedHeight;
  })) << inner.Width() << " x " << inner.Height();
  Rect after;
  ASSERT_TRUE(Windows().OuterRect(browser, after));
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  for (int i = 0; i < 3; ++i) screen.LocateGame();
  ASSERT_TRUE(Windows().ClientRect(browser, inner));
  EXPECT_EQ(inner.Width(), kGamePageWidth) << "stays";
  EXPECT_EQ(inner.Height(), wantedHeight);
  EXPECT_TRUE(screen.LocateGame()) << "the game is still found in the shaped window";

  // The spin button's rectangle, clicked by the driver, lands in the page there.
  const Rect spin = screen.ControlRects()[6];
  int draws = 0;
  const ClickRandom random = [&] { return draws++ == 0 ? 5 : 7; };
  ASSERT_EQ(ClickInRect(*platform, browser, spin.left, spin.top, spin.right, spin.bottom, kPrimaryButton, true,
                        false, 0, 0, random),
            ClickOutcome::Made);
  const auto down = client->NextEvent(browser, ButtonPress);
  ASSERT_TRUE(down);
  EXPECT_EQ((Point{down->xbutton.x, down->xbutton.y}), InClient(browser, Point{spin.left + 5, spin.top + 7}));
}

TEST_F(FinderOnX11, ZoomResetReachesTheBrowserAfterThreeSeconds) {
  Settings settings;
  GameModel model;
  GameScreen screen(*platform, settings, model);
  const Window browser = Browser(Rect{100, 100, 1000, 800});
  ASSERT_TRUE(WaitFor([&] { return Windows().ForegroundWindow() == browser; }));
  screen.LocateGame();
  EXPECT_TRUE(screen.IsZoomResetPending());
  ASSERT_TRUE(WaitFor(
      [&] {
        screen.LocateGame();
        return !screen.IsZoomResetPending();
      },
      6000));
  auto ctrl = client->NextEvent(browser, KeyPress);
  auto zero = client->NextEvent(browser, KeyPress);
  ASSERT_TRUE(ctrl && zero);
  EXPECT_EQ(XLookupKeysym(&ctrl->xkey, 0), static_cast<KeySym>(XK_Control_L));
  EXPECT_EQ(XLookupKeysym(&zero->xkey, 0), static_cast<KeySym>(XK_0));
}

}  // namespace
}  // namespace trufflo::xtest
