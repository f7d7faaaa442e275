// What the program costs while it watches and while it plays, on the
// simulated desktop: one heartbeat tick on a located game (timer 104), and
// one AutoPlay period (timer 105 at play speed 1, with the clicks it plays).
// The play figure includes the stand-in game redrawing its page after the
// clicks, which a real browser does in its own process.
#include <benchmark/benchmark.h>

#include "app/control/play_controller.h"
#include "standin/simrun/sim_session.h"

namespace trufflo {
namespace {

using simrun::SessionOptions;
using simrun::SimSession;

void BM_HeartbeatTick_Monitoring(benchmark::State& state) {
  SessionOptions o;
  SimSession s(o);
  s.Start();
  s.RunFor(3000);
  // Onto the slot machine, where a reading has the most to do.
  s.Core().OnPlayHint();
  s.RunFor(5000);
  if (!s.Core().Screen().IsGameValid()) state.SkipWithError("game not located");
  for (auto _ : state) s.Core().OnTimer(kTimerMonitor);
}
BENCHMARK(BM_HeartbeatTick_Monitoring)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_AutoPlayPeriod_Speed1(benchmark::State& state) {
  SessionOptions o;
  o.settings.PlaySpeed = 1;
  SimSession s(o);
  s.Start();
  s.RunFor(2000);
  s.PressAutoPlay();
  s.RunFor(10000);
  for (auto _ : state) s.RunFor(kPlayPaceUnitMs);
  state.counters["spins"] = s.Core().GetStatistics().Spins();
}
BENCHMARK(BM_AutoPlayPeriod_Speed1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace trufflo
