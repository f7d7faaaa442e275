// The user and the program sharing the desktop: the buttons, the stop rules,
// another window in front, the game going away.
#include <gtest/gtest.h>

#include "standin/simrun/sim_session.h"

namespace trufflo {
namespace {

using simrun::SessionOptions;
using simrun::SimSession;

/// A session whose heartbeat has found the game on its welcome screen.
struct Started {
  explicit Started(SessionOptions o = SessionOptions{}) : s(o) {
    s.Start();
    s.RunFor(2000);
  }
  std::size_t Clicks() { return s.Game().Clicks().size(); }
  int SpinsPressed() {
    int n = 0;
    for (const auto& c : s.Game().Clicks())
      if (c.acted && c.target == grunzel::Target::Control && c.index == 6) ++n;
    return n;
  }
  SimSession s;
};

TEST(User, WithoutPlayAgainAutoPlayStopsAtTheSpinButton) {
  SessionOptions o;
  o.settings.AlwaysPlayAgain = false;
  Started st(o);
  ASSERT_TRUE(st.s.Core().Screen().IsGameValid());
  st.s.PressAutoPlay();
  ASSERT_TRUE(st.s.Core().Controller().IsAutoPlay());
  EXPECT_TRUE(st.s.RunUntil([&] { return !st.s.Core().Controller().IsAutoPlay(); }, 30000));
  // PLAY was pressed; the machine then offered a spin, and AutoPlay ended there.
  ASSERT_EQ(st.Clicks(), 1u);
  EXPECT_EQ(st.s.Game().Clicks()[0].index, 0);
  EXPECT_EQ(st.s.Game().State().screen, grunzel::Screen::Slot);
  EXPECT_EQ(st.s.Window().ButtonText(kAutoPlayButton), "AutoPlay");
}

TEST(User, PlayHintPlaysOneMoveAndShowHintNone) {
  Started st;
  st.s.Core().OnShowHint();
  st.s.RunFor(5000);
  EXPECT_EQ(st.Clicks(), 0u) << "Show Hint clicks nothing";
  // It shows PLAY: the panel holds the control and a marker on its place.
  EXPECT_EQ(st.s.Core().Panel().Board()[0], kControlShown);
  EXPECT_EQ(st.s.Core().Panel().Points()[0], PanelPositions()[0]) << "it shows PLAY";

  st.s.Core().OnPlayHint();
  st.s.RunFor(10000);
  EXPECT_FALSE(st.s.Core().Controller().IsAutoPlay());
  ASSERT_EQ(st.Clicks(), 1u);
  st.s.Core().OnPlayHint();
  st.s.RunFor(10000);
  EXPECT_EQ(st.Clicks(), 2u);
  EXPECT_EQ(st.SpinsPressed(), 1);
}

TEST(User, HoldingTheButtonThreeSecondsStopsAutoPlay) {
  Started st;
  st.s.PressAutoPlay();
  st.s.RunFor(10000);
  ASSERT_TRUE(st.s.Core().Controller().IsAutoPlay());
  const std::size_t before = st.Clicks();
  // The user holds the primary button on the empty desktop.
  st.s.Desktop().UserMovePointer(Point{1200, 900});
  st.s.Desktop().UserButton(MouseButton::Left, true);
  st.s.RunFor(2500);
  EXPECT_TRUE(st.s.Core().Controller().IsAutoPlay()) << "not before 3 s";
  st.s.RunFor(2000);
  EXPECT_FALSE(st.s.Core().Controller().IsAutoPlay());
  EXPECT_EQ(st.Clicks(), before) << "nothing is clicked while the user holds the button";
  st.s.Desktop().UserButton(MouseButton::Left, false);
}

TEST(User, AnotherWindowInFrontStopsTheClicksAndTheGameComesBack) {
  Started st;
  st.s.PressAutoPlay();
  st.s.RunFor(10000);
  ASSERT_TRUE(st.s.Core().Controller().IsAutoPlay());
  // The user opens a window over a corner of the screen.
  const WindowId notes =
      st.s.Desktop().AddWindow(sim::WindowSpec::TopLevel("Notepad", "notes", Rect{900, 600, 1300, 900}));
  ASSERT_EQ(st.s.Desktop().ForegroundWindow(), notes);
  const std::size_t before = st.Clicks();
  const std::uint64_t t0 = st.s.Now();
  ASSERT_TRUE(st.s.RunUntil([&] { return st.s.Desktop().ForegroundWindow() == st.s.Browser().Frame(); }, 10000, 10));
  const std::uint64_t back = st.s.Now() - t0;
  EXPECT_EQ(st.Clicks(), before) << "no click while the other window was in front";
  // At the next check, or after the one grace period of the keep-in-front
  // timer if a moment without the game has not used it up already.
  EXPECT_LE(back, 3000u + 500u + 20u);
  st.s.RunFor(10000);
  EXPECT_GT(st.Clicks(), before) << "play goes on";
}

TEST(User, TheGameClosedInMidPlay) {
  Started st;
  st.s.PressAutoPlay();
  st.s.RunFor(15000);
  ASSERT_TRUE(st.s.Core().Controller().IsAutoPlay());
  st.s.Browser().Close();
  EXPECT_TRUE(st.s.RunUntil([&] { return !st.s.Core().Controller().IsAutoPlay(); }, 10000));
  st.s.RunFor(1000);
  EXPECT_EQ(st.s.Window().StatusText(0), "Game Not Found");
}

TEST(User, TheBugReportWindowPausesMonitoring) {
  Started st;
  ASSERT_TRUE(st.s.Core().Screen().IsGameValid());
  const std::string before = st.s.Window().StatusText(0);
  // The support library's report window opens, then the game goes away:
  // while the window is open nothing is read and the status stays.
  auto desc = sim::WindowSpec::TopLevel(st.s.Platform().GetWindows().ClassLists().bugReportClass, "Send Bug Report",
                                        Rect{1000, 600, 1400, 850});
  const WindowId report = st.s.Desktop().AddWindow(desc);
  st.s.Browser().Close();
  st.s.RunFor(3000);
  EXPECT_EQ(st.s.Window().StatusText(0), before);
  // The same title on another kind of window does not pause.
  st.s.Desktop().RemoveWindow(report);
  st.s.Desktop().AddWindow(sim::WindowSpec::TopLevel("Notepad", "Send Bug Report", Rect{1000, 600, 1400, 850}));
  st.s.RunFor(1000);
  EXPECT_EQ(st.s.Window().StatusText(0), "Game Not Found");
}

}  // namespace
}  // namespace trufflo
