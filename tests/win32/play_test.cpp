// The program's core on the Windows platform against the stand-in browser in
// real windows: it finds the browser, resets its zoom, shapes its page area
// to the game's size, locates the game and plays it with AutoPlay; the
// game's own log confirms the clicks and the statistics.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/core/app_core.h"
#include "app/control/headless_window.h"
#include "game/screen/game_screen.h"
#include "standin/game/game.h"
#include "platform/loader/loader.h"
#include "platform/log.h"
#include "platform/win32/win32_timer_host.h"
#include "tests/win32/standin.h"

namespace trufflo {
namespace {

using standin::Log;
using standin::StandIn;

constexpr int kSpins = 50;

/// Runs the program's message loop until `done` or `limitMs` of real time.
bool RunUntil(AppCore& core, const std::function<bool()>& done, DWORD limitMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > limitMs) return false;
    core.Timers().PumpMessages();
    Sleep(5);
  }
  return true;
}

TEST(EndToEnd, FindsShapesAndAutoPlaysTheStandInBrowser) {
  ForgetGameScreenState();
  // What the program saw and did, shown when the test fails.
  trufflo::Log().SetEnabled(true);
  // A page area the game does not fit, at a zoom that hides it; game time
  // four times as fast, so that spins take 0.8 s.
  StandIn browser("--family chrome --at 20 20 --page 850 580 --zoom 110 --speed 4 --seed 11");
  ASSERT_NE(browser.Frame(), nullptr);
  std::srand(11);

  std::string error;
  const std::unique_ptr<Platform> platform = LoadPlatform("win32", error);
  ASSERT_TRUE(platform) << error;
  ASSERT_EQ(platform->Name(), "win32");
  Settings settings;
  settings.PlaySpeed = 1;
  settings.AlwaysPlayAgain = true;
  HeadlessWindow window;
  AppCore::Options o{*platform, settings, window, nullptr, kNoWindow, {}, {}, {}, nullptr};
  o.timers = [](TimerSink& sink) { return std::make_unique<win32::Win32TimerHost>(sink); };
  AppCore core(o);
  core.Start();

  // Zoom reset after 3 s in front, then the page area shaped, then located.
  // The finder sees a resize only at its next step (and then searches the
  // window anew), so the game counts as located once it has stayed so for a
  // few of the finder's steps after the browser took its shape.
  Log log;
  DWORD locatedSince = 0;
  const bool ready = RunUntil(
      core,
      [&] {
        const bool shaped = browser.ReadLog(log) && log.zoomPercent == 100 && log.pageAreaWidth == 848 &&
                            log.pageAreaHeight == 600;
        if (!shaped || !core.Screen().IsGameValid()) {
          locatedSince = 0;
          return false;
        }
        if (locatedSince == 0) locatedSince = GetTickCount();
        return GetTickCount() - locatedSince >= 2000;
      },
      30000);
  ASSERT_TRUE(ready) << "zoom " << log.zoomPercent << ", page area " << log.pageAreaWidth << " x "
                     << log.pageAreaHeight << ", located " << core.Screen().IsGameValid();

  core.OnAutoPlay();
  ASSERT_TRUE(core.Controller().IsAutoPlay());
  const bool played = RunUntil(core, [&] { return core.GetStatistics().Spins() >= kSpins; }, 240000);
  EXPECT_TRUE(played) << "spins counted: " << core.GetStatistics().Spins();
  EXPECT_TRUE(core.Controller().IsAutoPlay());
  core.OnAutoPlay();
  // The last spin ends and the heartbeat reads it.
  RunUntil(core, [] { return false; }, 3000);

  ASSERT_TRUE(browser.ReadLog(log));
  const Statistics& stats = core.GetStatistics();
  int spinClicks = 0, missed = 0;
  for (const standin::LoggedClick& c : log.clicks) {
    if (c.target == static_cast<int>(grunzel::Target::Control) && c.index == 6 && c.acted) ++spinClicks;
    if (c.target == static_cast<int>(grunzel::Target::Nothing)) ++missed;
  }
  std::printf("end to end: %d spins counted (Best %d, Tokens %d), %d spin clicks, %zu clicks, %zu spins ended, game %d\n",
              stats.Spins(), stats.Best(), stats.Tokens(), spinClicks, log.clicks.size(), log.spinEnds.size(),
              log.gameNumber);
  EXPECT_GE(stats.Spins(), kSpins);
  EXPECT_EQ(missed, 0) << "clicks beside every control";
  // Every spin counted was pressed; the first end of a spin only sets the
  // baseline and one more may have been pressed at the stop.
  EXPECT_GE(spinClicks, stats.Spins());
  EXPECT_LE(spinClicks, stats.Spins() + 3);
  // Net tokens: the game's tokens now less a count it showed at a spin's end
  // (or at its start), the baseline the statistics took.
  const std::int64_t baseline = log.tokens - stats.Tokens();
  const bool baselineShown =
      baseline == log.startTokens ||
      std::any_of(log.spinEnds.begin(), log.spinEnds.end(), [&](const standin::SpinEnd& e) { return e.tokens == baseline; });
  EXPECT_TRUE(baselineShown) << "tokens now " << log.tokens << ", net " << stats.Tokens();
  // Best: a result the game showed at a spin's end.
  const bool bestShown = stats.Best() == 0 || std::any_of(log.spinEnds.begin(), log.spinEnds.end(), [&](const standin::SpinEnd& e) {
                           return e.lastResult == stats.Best();
                         });
  EXPECT_TRUE(bestShown) << "Best " << stats.Best();
  trufflo::Log().SetEnabled(false);
  ForgetGameScreenState();
}

}  // namespace
}  // namespace trufflo
