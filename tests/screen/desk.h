#pragma once
// A simulated desktop with a GameScreen looking at it, and the stand-in
// game's pages as pictures, for the finder and reader tests.
#include "game/screen/game_screen.h"
#include "game/pixels/matching.h"
#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/game.h"
#include "platform/sim/sim_platform.h"
#include "recog/model.h"
#include "ui/settings/settings.h"

namespace trufflo::testdesk {

/// The stand-in game's page for a scene.
inline BitmapPtr PagePicture(const grunzel::Scene& scene) {
  return grunzel::ToBitmap(grunzel::Game::FromScene(scene, 1).Render());
}

struct GameDesk {
  explicit GameDesk(int width = 1600, int height = 1000)
      : platform(width, height), desktop(platform.Desktop()), screen(platform, settings, model) {
    ForgetGameScreenState();
  }
  ~GameDesk() { ForgetGameScreenState(); }
  GameDesk(const GameDesk&) = delete;
  GameDesk& operator=(const GameDesk&) = delete;

  /// Calls LocateGame up to `calls` times; the number of calls it took, or 0 when it never succeeded.
  int LocateWithin(int calls) {
    for (int i = 1; i <= calls; ++i)
      if (screen.LocateGame()) return i;
    return 0;
  }

  sim::SimPlatform platform;
  sim::SimDesktop& desktop;
  Settings settings;
  GameModel model;
  GameScreen screen;
};

}  // namespace trufflo::testdesk

namespace trufflo::testdesk {

/// A Chrome-family browser at `outer` whose page area shows `page` at its top-left.
inline sim::BrowserWindow OpenBrowser(GameDesk& desk, const Rect& outer, const Bitmap& page) {
  const sim::BrowserWindow b = desk.desktop.CreateBrowserWindow("Grunzel - Vossa", outer);
  desk.desktop.SetContent(b.page, page);
  return b;
}

/// An unframed candidate window of `width` x `height` showing nothing but
/// what a test puts into it.
inline WindowId PlainGameWindow(GameDesk& desk, int width, int height) {
  sim::WindowSpec desc = sim::WindowSpec::TopLevel("Chrome_WidgetWin_1", "Grunzel", Rect{0, 0, width, height});
  desc.framed = false;
  return desk.desktop.AddWindow(desc);
}

/// Fills the inclusive rectangle of `b` with one colour.
inline void Fill(Bitmap& b, int left, int top, int right, int bottom, Colour c) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) b.SetPixel(x, y, c);
}

/// Where a page point lies in the coordinates of the window OpenBrowser made.
inline Point PageInWindow(grunzel::Spot p) {
  const sim::Insets in = sim::SimDesktop::BrowserPageInsets();
  return Point{in.left + p.x, in.top + p.y};
}

}  // namespace trufflo::testdesk
