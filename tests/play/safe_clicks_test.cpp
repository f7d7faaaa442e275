// Clicks only on what was seen: a browser that repaints late is never
// played from its old picture, a page that stopped answering ends AutoPlay,
// and the user's hand on the mouse always wins over the program's press.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "standin/simrun/sim_session.h"
#include "tests/common/run_size.h"

namespace trufflo {
namespace {

using simrun::SessionOptions;
using simrun::SimSession;

SessionOptions FastPlay(std::uint32_t redrawDelayMs) {
  SessionOptions o;
  o.settings.PlaySpeed = 1;
  o.browser.redrawDelayMs = redrawDelayMs;
  return o;
}

struct Tally {
  std::size_t clicks = 0;
  std::size_t onNothing = 0;
  int spins = 0;
};

Tally Count(SimSession& s, std::size_t from = 0) {
  Tally t;
  const auto& clicks = s.Game().Clicks();
  for (std::size_t i = from; i < clicks.size(); ++i) {
    ++t.clicks;
    if (clicks[i].target == grunzel::Target::Nothing) ++t.onNothing;
    if (clicks[i].acted && clicks[i].target == grunzel::Target::Control && clicks[i].index == 6) ++t.spins;
  }
  return t;
}

/// The program's presses that went anywhere but into the browser's page.
int PressesOffThePage(SimSession& s) {
  int n = 0;
  for (const sim::InputEvent& e : s.Desktop().Events()) {
    if (!e.injected || e.kind != sim::EventKind::ButtonDown) continue;
    bool onPage = false;
    for (WindowId w = e.window; w != kNoWindow && !onPage; w = s.Desktop().Parent(w))
      onPage = w == s.Browser().PageArea();
    if (!onPage) ++n;
  }
  return n;
}

int PressesSoFar(SimSession& s) {
  int n = 0;
  for (const sim::InputEvent& e : s.Desktop().Events())
    if (e.injected && e.kind == sim::EventKind::ButtonDown) ++n;
  return n;
}

TEST(SafeClicks, ALateRepaintIsWaitedForNeverPlayedAgain) {
  // From a prompt repaint to one slower than two play steps at full speed.
  for (const std::uint32_t delay : {0u, 350u, 800u, 1600u}) {
    SCOPED_TRACE("repaint " + std::to_string(delay) + " ms late");
    SimSession s(FastPlay(delay));
    s.Start();
    s.RunFor(3000);
    s.PressAutoPlay();
    s.RunFor(runsize::Pick(90000, 40000));
    const Tally t = Count(s);
    EXPECT_TRUE(s.Core().Controller().IsAutoPlay()) << s.Window().StatusText(0);
    EXPECT_EQ(t.onNothing, 0u) << "of " << t.clicks << " clicks";
    EXPECT_GE(t.spins, runsize::Pick(10, 4));
  }
}

TEST(SafeClicks, APageThatStopsAnsweringEndsAutoPlay) {
  SimSession s(FastPlay(300));
  s.Start();
  s.RunFor(3000);
  s.PressAutoPlay();
  s.RunFor(20000);
  ASSERT_TRUE(s.Core().Controller().IsAutoPlay());
  s.Browser().SetFrozen(true);
  const int before = PressesSoFar(s);
  EXPECT_TRUE(s.RunUntil([&] { return !s.Core().Controller().IsAutoPlay(); }, 10000, 50));
  EXPECT_LE(PressesSoFar(s) - before, 10);
  s.RunFor(1000);
  EXPECT_EQ(s.Window().StatusText(0), "Game not responding");
  EXPECT_EQ(s.Window().ButtonText(kAutoPlayButton), "AutoPlay");
}

TEST(SafeClicks, TheUsersHandWinsOverThePress) {
  SimSession s(FastPlay(0));
  s.Start();
  s.RunFor(3000);
  s.PressAutoPlay();
  s.RunFor(10000);
  ASSERT_TRUE(s.Core().Controller().IsAutoPlay());
  ASSERT_EQ(PressesOffThePage(s), 0);

  // For a while, the user takes the mouse whenever the program has just
  // moved the pointer: a move of the program is answered by one of the
  // user's, away from the game, before the program can press.
  bool userActive = true;
  int taken = 0;
  const int listener = s.Desktop().AddClockListener([&](std::uint64_t) {
    const auto& events = s.Desktop().Events();
    if (!userActive || events.empty() || !events.back().injected || events.back().kind != sim::EventKind::Move)
      return;
    ++taken;
    s.Desktop().UserMovePointer(Point{1300 + taken % 50, 850});
  });
  s.RunFor(8000);
  userActive = false;
  EXPECT_GT(taken, 0);
  EXPECT_EQ(PressesOffThePage(s), 0) << "no press where the user took the pointer";
  EXPECT_TRUE(s.Core().Controller().IsAutoPlay()) << "the user's hand pauses AutoPlay, it does not stop it";

  // The user lets go: play goes on.
  const std::size_t clicks = s.Game().Clicks().size();
  s.RunFor(15000);
  s.Desktop().RemoveClockListener(listener);
  EXPECT_GT(s.Game().Clicks().size(), clicks);
  EXPECT_EQ(Count(s).onNothing, 0u);
}

}  // namespace
}  // namespace trufflo
