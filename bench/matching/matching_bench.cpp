// Template search, colour counting and frame capture at the sizes the
// program works with.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "game/pixels/matching.h"
#include "platform/sim/sim_platform.h"

namespace trufflo {
namespace {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;

BitmapPtr Noise(int w, int h, std::uint32_t seed) {
  std::mt19937 rng(seed);
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (auto& byte : b->Bits()) byte = static_cast<std::uint8_t>(rng());
  return b;
}

BitmapPtr Solid(int w, int h, Colour c) {
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, c);
  }
  return b;
}

void Paste(Bitmap& dst, const Bitmap& src, int x, int y) {
  for (int sy = 0; sy < src.Height(); ++sy) {
    for (int sx = 0; sx < src.Width(); ++sx) dst.SetPixel(x + sx, y + sy, src.GetPixel(sx, sy));
  }
}

enum Scenario { kMatchNearEnd, kNoMatch, kWorstCase };

// Arguments: template side (9 or 23), tolerance (0 or 25).
void RunFindTemplate(benchmark::State& state, Scenario scenario) {
  const int side = static_cast<int>(state.range(0));
  const int tolerance = static_cast<int>(state.range(1));
  BitmapPtr frame;
  BitmapPtr tpl;
  switch (scenario) {
    case kMatchNearEnd:
      frame = Noise(kFrameWidth, kFrameHeight, 1);
      tpl = Noise(side, side, 2);
      Paste(*frame, *tpl, kFrameWidth - side - 5, kFrameHeight - side - 3);
      break;
    case kNoMatch:
      frame = Noise(kFrameWidth, kFrameHeight, 1);
      tpl = Noise(side, side, 3);
      break;
    case kWorstCase: {
      // One colour everywhere, and a template of that colour but for its
      // last pixel: every candidate is compared up to its very last pixel.
      const Colour grey = MakeColour(90, 90, 90);
      frame = Solid(kFrameWidth, kFrameHeight, grey);
      tpl = Solid(side, side, grey);
      tpl->SetPixel(side - 1, side - 1, MakeColour(200, 0, 0));
      break;
    }
  }
  SetMatchTolerance(tolerance);
  bool found = false;
  for (auto _ : state) {
    Point out;
    found = FindTemplate(frame.get(), tpl.get(), out);
    benchmark::DoNotOptimize(out);
  }
  SetMatchTolerance(0);
  if (found != (scenario == kMatchNearEnd)) state.SkipWithError("unexpected search result");
  state.counters["candidates/s"] = benchmark::Counter(
      static_cast<double>(kFrameWidth - side + 1) * (kFrameHeight - side + 1), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FindTemplate_MatchNearEnd(benchmark::State& state) { RunFindTemplate(state, kMatchNearEnd); }
void BM_FindTemplate_NoMatch(benchmark::State& state) { RunFindTemplate(state, kNoMatch); }
void BM_FindTemplate_WorstCase(benchmark::State& state) { RunFindTemplate(state, kWorstCase); }

#define TEMPLATE_ARGS ArgNames({"side", "tolerance"})->Args({9, 0})->Args({9, 25})->Args({23, 0})->Args({23, 25})
BENCHMARK(BM_FindTemplate_MatchNearEnd)->TEMPLATE_ARGS->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTemplate_NoMatch)->TEMPLATE_ARGS->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTemplate_WorstCase)->TEMPLATE_ARGS->Unit(benchmark::kMillisecond);

// The home-icon search: 23 x 23 with 15 % allowed, tolerance 25, in the
// 56 x 306 strip at the window's right edge; no match.
void BM_FindTemplateLoose_HomeIconStrip(benchmark::State& state) {
  const BitmapPtr strip = Noise(56, 306, 4);
  const BitmapPtr tpl = Noise(23, 23, 5);
  SetMatchTolerance(25);
  for (auto _ : state) {
    Point out;
    benchmark::DoNotOptimize(FindTemplateLoose(strip.get(), tpl.get(), out, 15));
  }
  SetMatchTolerance(0);
}
BENCHMARK(BM_FindTemplateLoose_HomeIconStrip)->Unit(benchmark::kMicrosecond);

void BM_CountColourPixels_51x51(benchmark::State& state) {
  const BitmapPtr region = Noise(51, 51, 6);
  for (auto _ : state) benchmark::DoNotOptimize(CountColourPixels(region.get(), MakeColour(255, 150, 0), 35));
}
BENCHMARK(BM_CountColourPixels_51x51)->Unit(benchmark::kMicrosecond);

// A 1280 x 800 browser window on the simulated desktop.
struct Desktop {
  sim::SimPlatform platform{1600, 1000};
  WindowId window = kNoWindow;
  Desktop() {
    const sim::BrowserWindow browser = platform.Desktop().CreateBrowserWindow("Game", Rect{100, 80, 1380, 880});
    window = browser.frame;
    platform.Desktop().SetContent(browser.page, *Noise(1272, 732, 7));
  }
};

void BM_CaptureFrameSnapshot_1280x800(benchmark::State& state) {
  Desktop d;
  for (auto _ : state) benchmark::DoNotOptimize(CaptureFrameSnapshot(d.platform, d.window));
  ReleaseFrameSnapshot();
}
BENCHMARK(BM_CaptureFrameSnapshot_1280x800)->Unit(benchmark::kMillisecond);

// The per-search cost after the snapshot: crop a 51 x 51 region and count.
void BM_CountColourInRegion_FromSnapshot(benchmark::State& state) {
  Desktop d;
  CaptureFrameSnapshot(d.platform, d.window);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CountColourInRegion(d.platform, d.window, MakeColour(255, 150, 0), 600, 400, 650, 450, 35));
  }
  ReleaseFrameSnapshot();
}
BENCHMARK(BM_CountColourInRegion_FromSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trufflo
