// A browser window too small for the game page, or a screen that cannot be
// read: enlarged once to hold it and played, or, where that cannot be, the
// user is told and nothing is clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/screen/game_screen.h"
#include "standin/simrun/game_record.h"
#include "standin/simrun/sim_session.h"

namespace trufflo {
namespace {

using simrun::SessionOptions;
using simrun::SimSession;

constexpr const char* kTooSmall = "Browser window too small";

/// A Chrome window of the given outer rectangle.
sim::BrowserOptions BrowserAt(const Rect& outer) {
  sim::BrowserOptions b = SessionOptions::DefaultBrowser();
  b.outer = outer;
  return b;
}

/// Whether `inner` lies wholly inside `outer`.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

/// Whether the program's window is above the browser in the stacking order.
bool OwnWindowAbove(SimSession& s) {
  const auto order = s.Desktop().TopLevelWindows();
  const auto own = std::find(order.begin(), order.end(), s.OwnWindow());
  const auto browser = std::find(order.begin(), order.end(), s.Browser().Frame());
  return own != order.end() && browser != order.end() && own < browser;
}

/// The browser after the program found it: enlarged where its page area was
/// smaller than the game page (moved where the larger window would leave the
/// screen), left alone where it was large enough; then AutoPlay plays, and
/// the program counts the spins the game's own record counts.
TEST(SmallBrowser, EnlargedToHoldTheGamePageThenPlayed) {
  const sim::BrowserLook look;
  struct Case {
    const char* what;
    Rect outer;
    bool enlarged;
  };
  const Case cases[] = {
      {"760 x 560 at the top-left", Rect{20, 20, 780, 580}, true},
      {"760 x 560 in the bottom-right corner", Rect{830, 430, 1590, 990}, true},
      {"wide enough, too low", Rect{20, 20, 1020, 500}, true},
      {"sized to the game page", look.OuterFor(Point{20, 20}, kGamePageWidth, kGamePageHeight), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionOptions o;
    o.seed = 7;
    o.settings.AlwaysPlayAgain = true;
    o.browser = BrowserAt(c.outer);
    SimSession s(o);
    simrun::GameRecord record(s.Game(), s.Browser(), s.Desktop(), s.GetSettings());
    s.SetReadListeners([&](const BoardString&) { record.OnBoardRead(); }, [](const char*, int) {});
    s.Start();
    ASSERT_TRUE(s.RunUntil([&] { return s.Core().Screen().IsGameValid(); }, 10000));

    const Rect frame = s.Desktop().ScreenRect(s.Browser().Frame());
    const Rect area = s.Browser().PageAreaRect();
    if (c.enlarged) {
      EXPECT_GE(area.Width(), kGamePageWidth);
      EXPECT_GE(area.Height(), kGamePageHeight);
      EXPECT_TRUE(Inside(frame, Rect{0, 0, s.Desktop().Width(), s.Desktop().Height()}))
          << frame.left << "," << frame.top << " " << frame.Width() << " x " << frame.Height();
    } else {
      EXPECT_EQ(frame, c.outer) << "left alone";
    }
    EXPECT_TRUE(OwnWindowAbove(s)) << "STOP stays in reach";
    EXPECT_FALSE(s.Core().Screen().IsBrowserTooSmall());

    s.PressAutoPlay();
    ASSERT_TRUE(s.RunUntil([&] { return s.Core().GetStatistics().Spins() >= 5; }, 10 * 60 * 1000, 1000));
    EXPECT_EQ(s.Core().GetStatistics().Spins(), record.Spins()) << "every spin the game made is counted";
    EXPECT_TRUE(s.Core().Controller().IsAutoPlay());
    EXPECT_EQ(s.Desktop().ScreenRect(s.Browser().Frame()), frame) << "enlarged once, then only shaped";
  }
}

/// Where the browser cannot hold the game page (a screen too small for it,
/// or a window the user made small again after it was enlarged), the status
/// line says so and AutoPlay clicks nothing, until the window is large
/// enough again.
TEST(SmallBrowser, TooSmallIsToldAndNothingIsClicked) {
  struct Case {
    const char* what;
    int screenWidth;
    int screenHeight;
    bool userShrinks;  // the window is enlarged first, then the user makes it small again
  };
  const Case cases[] = {
      {"a screen smaller than the game page and the frame", 900, 640, false},
      {"made small again after the enlargement", 1600, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionOptions o;
    o.screenWidth = c.screenWidth;
    o.screenHeight = c.screenHeight;
    o.browser = BrowserAt(Rect{10, 10, 770, 570});
    SimSession s(o);
    s.Start();
    if (c.userShrinks) {
      ASSERT_TRUE(s.RunUntil([&] { return s.Core().Screen().IsGameValid(); }, 10000));
      s.PressAutoPlay();
      ASSERT_TRUE(s.RunUntil([&] { return !s.Game().Clicks().empty(); }, 30000)) << "plays once enlarged";
      s.Desktop().ResizeWindow(s.Browser().Frame(), 760, 560);
      s.Browser().Refresh();
      s.RunFor(1000);
    } else {
      s.PressAutoPlay();  // not taken while the game is not found
    }
    const std::size_t clicks = s.Game().Clicks().size();
    s.RunFor(20000);
    EXPECT_EQ(s.Window().StatusText(kStatusLineField), kTooSmall);
    EXPECT_TRUE(s.Core().Screen().IsBrowserTooSmall());
    EXPECT_EQ(s.Game().Clicks().size(), clicks) << "no click lands";
    const Rect frame = s.Desktop().ScreenRect(s.Browser().Frame());
    EXPECT_EQ(frame.Width(), 760) << "not resized (again)";
    EXPECT_EQ(frame.Height(), 560);
    if (!c.userShrinks) continue;

    // The user makes room: AutoPlay, still on, finds the game and plays on.
    ASSERT_TRUE(s.Core().Controller().IsAutoPlay());
    s.Desktop().ResizeWindow(s.Browser().Frame(), 900, 720);
    s.Browser().Refresh();
    EXPECT_TRUE(s.RunUntil([&] { return s.Game().Clicks().size() > clicks; }, 30000));
    EXPECT_NE(s.Window().StatusText(kStatusLineField), kTooSmall);
    EXPECT_FALSE(s.Core().Screen().IsBrowserTooSmall());
  }
}

/// A window system that will not read the screen (Xwayland's root window):
/// the status line says so, nothing is clicked, and once the screen can be
/// read again AutoPlay, still on, plays on.
TEST(UnreadableScreen, IsToldAndNothingIsClickedUntilItReadsAgain) {
  SessionOptions o;
  o.seed = 5;
  SimSession s(o);
  s.Start();
  ASSERT_TRUE(s.RunUntil([&] { return s.Core().Screen().IsGameValid(); }, 10000));
  s.PressAutoPlay();
  ASSERT_TRUE(s.RunUntil([&] { return !s.Game().Clicks().empty(); }, 30000));
  s.Desktop().SetScreenUnreadable("the X server refuses to read the screen");
  s.RunFor(1000);
  const std::size_t clicks = s.Game().Clicks().size();
  s.RunFor(20000);
  EXPECT_EQ(s.Window().StatusText(kStatusLineField), "Cannot read the screen");
  EXPECT_EQ(s.Core().Screen().ScreenUnreadable(), "the X server refuses to read the screen");
  EXPECT_EQ(s.Game().Clicks().size(), clicks) << "no click lands";

  s.Desktop().SetScreenUnreadable({});
  EXPECT_TRUE(s.RunUntil([&] { return s.Game().Clicks().size() > clicks; }, 30000));
  EXPECT_TRUE(s.Core().Controller().IsAutoPlay());
  EXPECT_EQ(s.Core().Screen().ScreenUnreadable(), "");
}

// A browser on a 150 % display at a zoom of 110 %, too low for the game
// page: while the zoom reset waits, the page drawn at 165 % repeats no
// pixels, yet after the reset it does. Those looks count for nothing: the
// program enlarges the window and plays at 100 % rather than searching a
// zoom that undoes the display's scale.
TEST(SmallBrowser, AZoomResetStartsTheZoomSearchAfresh) {
  SessionOptions o;
  o.seed = 7;
  o.settings.AlwaysPlayAgain = true;
  o.browser = SessionOptions::DefaultBrowser(sim::ScaleRatio{3, 2});
  o.browser.outer = o.browser.OuterForPage(Point{20, 20}, 850, 580);
  o.browser.zoomPercent = 110;
  // Every repaint this late, the zoom's too: the page at 110 % stays on the
  // screen for longer than the zoom search gives a zoom step.
  o.browser.redrawDelayMs = 2000;
  o.screenWidth = o.screenWidth * 3 / 2;
  o.screenHeight = o.screenHeight * 3 / 2;
  SimSession s(o);
  s.Start();
  int lowest = 110;
  ASSERT_TRUE(s.RunUntil(
      [&] {
        lowest = std::min(lowest, s.Browser().ZoomPercent());
        return s.Core().Screen().IsGameValid();
      },
      60000, 100))
      << s.Window().StatusText(0) << "; zoom " << s.Browser().ZoomPercent() << " (lowest " << lowest << " %)";
  EXPECT_EQ(lowest, 100) << "no zoom step below 100 %";
  EXPECT_EQ(s.Browser().ZoomPercent(), 100);
  EXPECT_GE(s.Browser().PageAreaRect().Height(), 900) << "enlarged to hold the page at 150 %";
  s.PressAutoPlay();
  ASSERT_TRUE(s.RunUntil([&] { return s.Core().GetStatistics().Spins() >= 3; }, 10 * 60 * 1000, 1000));
  EXPECT_EQ(s.Browser().ZoomPercent(), 100);
}

// A game that draws itself at 175 %, smoothed: no zoom step undoes that
// scale, so after trying each down to 50 % the zoom goes back to 100 %, the
// user is told, and nothing is clicked. Tried once per window.
TEST(SmallBrowser, AGameDrawnAtAScaleNoZoomUndoesIsToldAndNotClicked) {
  SessionOptions o;
  o.seed = 7;
  o.browser = SessionOptions::DefaultBrowser(sim::ScaleRatio{7, 4});
  o.browser.canvasAtDeviceRatio = true;
  o.screenWidth = o.screenWidth * 7 / 4;
  o.screenHeight = o.screenHeight * 7 / 4;
  SimSession s(o);
  s.Start();
  s.RunFor(1000);
  s.PressAutoPlay();
  int lowest = 100;
  const bool told = s.RunUntil(
      [&] {
        lowest = std::min(lowest, s.Browser().ZoomPercent());
        return s.Window().StatusText(0) == "Game not seen at any zoom";
      },
      120000, 100);
  EXPECT_TRUE(told) << s.Window().StatusText(0);
  EXPECT_EQ(lowest, 50) << "the zoom steps went down to 50 %";
  EXPECT_EQ(s.Browser().ZoomPercent(), 100) << "and back";
  s.RunFor(60000);
  EXPECT_EQ(s.Browser().ZoomPercent(), 100) << "tried once";
  EXPECT_EQ(s.Window().StatusText(0), "Game not seen at any zoom");
  EXPECT_TRUE(s.Game().Clicks().empty());
}

}  // namespace
}  // namespace trufflo
