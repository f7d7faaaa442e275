// The stand-in game in the simulated browser: clicks through the desktop
// reach it, the desktop's clock turns its reels, and the page area shows
// its picture.
#include <gtest/gtest.h>

#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/layout.h"
#include "standin/bridge/sim_page.h"
#include "platform/sim/sim_browser.h"

namespace grunzel {
namespace {

using trufflo::Point;
using trufflo::Rect;
using trufflo::sim::SimBrowser;
using trufflo::sim::SimDesktop;

/// The screen point of the centre of a control box of the screen at `origin`.
Point ScreenCentre(const SimBrowser& b, const Box& box, Spot origin) {
  return b.PageToScreen(Point{origin.x + (box.left + box.right) / 2, origin.y + (box.top + box.bottom) / 2});
}

/// Whether the screen shows the game's picture pixel for pixel.
bool ShowsTheGame(const SimDesktop& d, const SimBrowser& b, const Game& g) {
  const Point at = b.PageToScreen(Point{0, 0});
  const auto shot = d.CaptureScreen(Rect{at.x, at.y, at.x + kPageWidth - 1, at.y + kPageHeight - 1});
  return shot && shot->Bits() == ToBitmap(g.Render())->Bits();
}

TEST(GamePage, PlayedThroughTheDesktop) {
  SimDesktop d(1400, 900);
  GamePage page(42);
  trufflo::sim::BrowserOptions options;
  options.outer = Rect{60, 40, 60 + 1000, 40 + 760};
  const SimBrowser b(d, page, options);
  const Game& g = page.GetGame();
  EXPECT_TRUE(ShowsTheGame(d, b, g));

  d.UserClick(ScreenCentre(b, layout::kPlayButton, layout::kWelcomeOrigin));
  ASSERT_EQ(g.Clicks().size(), 1u);
  EXPECT_EQ(g.Clicks()[0].target, Target::Control);
  EXPECT_EQ(g.Clicks()[0].index, 0);
  EXPECT_TRUE(g.Clicks()[0].acted);
  EXPECT_EQ(g.State().screen, Screen::Slot);
  EXPECT_TRUE(ShowsTheGame(d, b, g)) << "the slot machine is on the screen";

  d.UserClick(ScreenCentre(b, layout::kSpinButton, layout::kSlotOrigin));
  EXPECT_TRUE(g.State().spinning);
  d.GetClock().Sleep(kSpinMs - 1);
  EXPECT_TRUE(g.State().spinning);
  d.GetClock().Sleep(1);
  EXPECT_FALSE(g.State().spinning) << "the desktop's clock stopped the reels";
  EXPECT_TRUE(ShowsTheGame(d, b, g));
}

}  // namespace
}  // namespace grunzel
