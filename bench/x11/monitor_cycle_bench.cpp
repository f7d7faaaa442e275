// One whole monitoring cycle on a real X server: the heartbeat tick of the
// program (AppCore on the X11 backend) while the game is located in a
// 1280 x 800 browser window under openbox — the finder's cache check and
// phase-7 look, the capture of the window's outer rectangle, the reading of
// the board and numbers, the statistics and the panel. For reference: the
// capture of that rectangle alone, and a cold cycle that searches one phase
// of a window where the game is not shown.
//
//   build/bench/x11/bench_x11_cycle --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/core/app_core.h"
#include "app/control/headless_window.h"
#include "app/control/play_controller.h"
#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/game.h"
#include "standin/game/layout.h"
#include "platform/x11/x11_platform.h"
#include "ui/settings/settings.h"
#include "tests/common/virtual_display.h"
#include "tests/x11/x_client.h"

namespace trufflo {
namespace {

constexpr Rect kBrowser{100, 80, 1380, 880};  // 1280 x 800 client area

double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

/// Timers that never tick by themselves: the benchmark calls the tick.
class ManualTimers final : public TimerHost {
 public:
  void SetTimer(int, std::uint32_t) override {}
  void KillTimer(int) override {}
  void PumpMessages() override {}
};

struct Desktop {
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<xtest::XClient> client;
};

Desktop& BenchDesktop() {
  static Desktop desktop;
  return desktop;
}

/// A Firefox-classed window (zoom reset only, never reshaped, so it keeps
/// its size) showing `page` below a 80-pixel toolbar strip.
Window ShowBrowser(xtest::XClient& client, const Bitmap& page) {
  BitmapPtr picture = Bitmap::Create(kBrowser.Width(), kBrowser.Height(), 24);
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) {
      const int py = y - 80;
      picture->SetPixel(x, y, py >= 0 && x < page.Width() && py < page.Height() ? page.GetPixel(x, py) : 0xE0E0E0);
    }
  xtest::WindowSpec s;
  s.instance = "Navigator";
  s.cls = "firefox-esr";
  s.netTitle = "Grunzel - Vossa — Mozilla Firefox";
  s.rect = kBrowser;
  const Window w = client.Make(s);
  client.ShowPicture(w, *picture);
  return w;
}

BitmapPtr SlotPage() {
  grunzel::Scene scene = grunzel::RandomScene(grunzel::Screen::Slot, 4);
  scene.spinning = false;
  return grunzel::ToBitmap(grunzel::Game::FromScene(scene, 1).Render());
}

/// The program without its window on the benchmark's display.
struct Program {
  explicit Program(const std::string& display)
      : platform(x11::X11Platform::Open(display)),
        core(AppCore::Options{*platform, settings, window,
                              [](TimerSink&) { return std::make_unique<ManualTimers>(); }, kNoWindow, {}, {}, {},
                              nullptr}) {
    core.Start();
  }
  ~Program() { ForgetGameScreenState(); }
  std::unique_ptr<x11::X11Platform> platform;
  Settings settings;
  HeadlessWindow window;
  AppCore core;
};

void BM_MonitoringCycle_Located_1280x800(benchmark::State& state) {
  Desktop& d = BenchDesktop();
  const Window w = ShowBrowser(*d.client, *SlotPage());
  {
    Program p(d.display->Name());
    for (int i = 0; i < 12 && !p.core.Screen().IsGameValid(); ++i) p.core.OnTimer(kTimerMonitor);
    if (!p.core.Screen().IsGameValid()) state.SkipWithError("game not located");
    for (auto _ : state) p.core.OnTimer(kTimerMonitor);
    if (p.window.StatusText(0) != "Monitoring game...") state.SkipWithError("the cycle lost the game");
  }
  XDestroyWindow(d.client->d, w);
  XSync(d.client->d, False);
}
BENCHMARK(BM_MonitoringCycle_Located_1280x800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);

void BM_MonitoringCycle_NotFound_1280x800(benchmark::State& state) {
  Desktop& d = BenchDesktop();
  const Window w = ShowBrowser(*d.client, *Bitmap::Create(848, 600, 24));
  {
    Program p(d.display->Name());
    for (auto _ : state) p.core.OnTimer(kTimerMonitor);
  }
  XDestroyWindow(d.client->d, w);
  XSync(d.client->d, False);
}
BENCHMARK(BM_MonitoringCycle_NotFound_1280x800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);

void BM_CaptureOfTheWindow_1280x800(benchmark::State& state) {
  auto platform = x11::X11Platform::Open(BenchDesktop().display->Name());
  for (auto _ : state) benchmark::DoNotOptimize(platform->GetScreen().CaptureScreen(kBrowser)->Bits().data());
}
BENCHMARK(BM_CaptureOfTheWindow_1280x800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);

}  // namespace
}  // namespace trufflo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trufflo::VirtualDisplayOptions options;
  options.windowManager = true;
  auto& desktop = trufflo::BenchDesktop();
  desktop.display = std::make_unique<trufflo::VirtualDisplay>(options);
  if (!desktop.display->Ok()) {
    std::fprintf(stderr, "no Xvfb/openbox: %s\n", desktop.display->Error().c_str());
    return 1;
  }
  desktop.client = std::make_unique<trufflo::xtest::XClient>(desktop.display->Name());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  desktop.client.reset();
  desktop.display.reset();
  return 0;
}
