// What one look at the game costs: a reading cycle on a located slot screen,
// a cold locate that goes through all six search phases, and reading one
// number. The simulated screen hands out a copy of its last capture while
// nothing on it changed, so a cycle's capture costs one copy of the window's
// pixels, about what a shared-memory capture from an X server costs.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "game/screen/game_screen.h"
#include "game/pixels/matching.h"
#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/game.h"
#include "standin/game/layout.h"
#include "platform/sim/pixel_repeat.h"
#include "platform/sim/sim_platform.h"
#include "ui/settings/settings.h"

namespace trufflo {
namespace {

BitmapPtr Page(grunzel::Screen screen) {
  grunzel::Scene s = grunzel::RandomScene(screen, 4);
  s.spinning = false;
  s.halos = 3;
  return grunzel::ToBitmap(grunzel::Game::FromScene(s, 1).Render());
}

/// A desktop whose browser window shows the game; the GameScreen looking at it.
struct Scene {
  Scene(int screenW, int screenH, const Rect& outer, const Bitmap& page, Point pageAt = Point{0, 0})
      : platform(screenW, screenH), screen(platform, settings, model) {
    ForgetGameScreenState();
    auto& d = platform.Desktop();
    // Other windows around it, as on a used desktop.
    d.AddWindow(sim::WindowSpec::TopLevel("Notepad", "notes", Rect{10, 10, 610, 410}));
    d.AddWindow(sim::WindowSpec::TopLevel("CabinetWClass", "Files", Rect{400, 300, 1200, 900}));
    browser = d.CreateBrowserWindow("Grunzel - Vossa", outer);
    BitmapPtr area = Bitmap::Create(outer.Width() - 8, outer.Height() - 72, 24);
    for (int y = 0; y < page.Height(); ++y)
      for (int x = 0; x < page.Width(); ++x) area->SetPixel(pageAt.x + x, pageAt.y + y, page.GetPixel(x, y));
    d.SetContent(browser.page, *area);
  }
  ~Scene() { ForgetGameScreenState(); }
  sim::SimPlatform platform;
  Settings settings;
  GameModel model;
  GameScreen screen;
  sim::BrowserWindow browser;
};

void BM_ReadBoard_LocatedSlot_1280x800(benchmark::State& state) {
  Scene s(1600, 1000, Rect{100, 80, 1380, 880}, *Page(grunzel::Screen::Slot), Point{200, 100});
  s.settings.lines = 9;
  s.settings.betper = 10;
  for (int i = 0; i < 6 && !s.screen.LocateGame(); ++i) {
  }
  if (!s.screen.IsGameValid()) state.SkipWithError("game not located");
  for (auto _ : state) benchmark::DoNotOptimize(s.screen.ReadBoard());
}
BENCHMARK(BM_ReadBoard_LocatedSlot_1280x800)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_LocateGame_ColdSixPhases_1920x1080(benchmark::State& state) {
  // The game nowhere: every call searches one phase of a full-screen window.
  const BitmapPtr blank = Bitmap::Create(848, 600, 24);
  Scene s(1920, 1080, Rect{0, 0, 1920, 1080}, *blank);
  for (auto _ : state) {
    for (int phase = 1; phase <= 6; ++phase) benchmark::DoNotOptimize(s.screen.LocateGame());
  }
}
BENCHMARK(BM_LocateGame_ColdSixPhases_1920x1080)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same reading cycle and a cold locate where a scaled display draws the
// page larger (125 to 200 %, repeated pixels as Chromium draws them), side by
// side with 1:1 (num = den = 1). The window holds the same page area in page
// pixels at every scale, so the cycle's cost shows what the scale adds.
struct ScaledScene : Scene {
  ScaledScene(int num, int den, const Bitmap& page)
      : Scene(Scaled(1920, num, den), Scaled(1200, num, den),
              Rect{100, 80, 100 + Scaled(1280, num, den) + 8, 80 + Scaled(800, num, den) + 72}, Drawn(page, num, den)) {}
  static int Scaled(int length, int num, int den) { return length * num / den; }
  static Bitmap Drawn(const Bitmap& page, int num, int den) {
    BitmapPtr out = Bitmap::Create(Scaled(page.Width() + 200, num, den) + 2, Scaled(page.Height() + 100, num, den) + 2, 24);
    sim::DrawRepeated(page, sim::ScaleRatio{num, den}, sim::PixelRepeat::Centred,
                      Point{Scaled(200, num, den), Scaled(100, num, den)}, MakeColour(255, 255, 255), *out);
    return std::move(*out);
  }
};

void BM_ReadBoard_LocatedSlot_AtScale(benchmark::State& state) {
  const int num = static_cast<int>(state.range(0));
  const int den = static_cast<int>(state.range(1));
  ScaledScene s(num, den, *Page(grunzel::Screen::Slot));
  s.settings.lines = 9;
  s.settings.betper = 10;
  for (int i = 0; i < 12 && !s.screen.LocateGame(); ++i) {
  }
  if (!s.screen.IsGameValid()) state.SkipWithError("game not located");
  for (auto _ : state) benchmark::DoNotOptimize(s.screen.ReadBoard());
  state.SetLabel(std::to_string(num * 100 / den) + " %");
}
BENCHMARK(BM_ReadBoard_LocatedSlot_AtScale)
    ->Args({1, 1})
    ->Args({5, 4})
    ->Args({3, 2})
    ->Args({7, 4})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_LocateGame_ColdAtUnknownScale(benchmark::State& state) {
  // From nothing known to the game located: the repetition read off the
  // capture, then the search at that scale.
  const int num = static_cast<int>(state.range(0));
  const int den = static_cast<int>(state.range(1));
  ScaledScene s(num, den, *Page(grunzel::Screen::Slot));
  int steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ForgetGameScreenState();
    state.ResumeTiming();
    for (int i = 0; i < 12; ++i) {
      ++steps;
      if (s.screen.LocateGame()) break;
    }
  }
  if (!s.screen.IsGameValid()) state.SkipWithError("game not located");
  state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
  state.SetLabel(std::to_string(num * 100 / den) + " %");
}
BENCHMARK(BM_LocateGame_ColdAtUnknownScale)
    ->Args({1, 1})
    ->Args({5, 4})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_ReadTokenCount(benchmark::State& state) {
  Scene s(1600, 1000, Rect{100, 80, 1380, 880}, *Page(grunzel::Screen::Slot), Point{200, 100});
  for (int i = 0; i < 6 && !s.screen.LocateGame(); ++i) {
  }
  if (!s.screen.IsGameValid()) state.SkipWithError("game not located");
  for (auto _ : state) benchmark::DoNotOptimize(s.screen.ReadTokenCount());
}
BENCHMARK(BM_ReadTokenCount)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace trufflo
