// Screen capture through the X11 backend (MIT-SHM, converted to the
// program's 24-bit picture) against a bare XShmGetImage of the same
// 1280 x 800 area in the same run, on an Xvfb server the benchmark starts.
// The backend should stay within 1.5 times the bare read. For reference:
// the backend where the server refuses shared memory (XGetImage), and the
// pixel conversion alone.
//
//   build/bench/x11/bench_x11 --benchmark_report_aggregates_only=true
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "platform/x11/x11_pixels.h"
#include "platform/x11/x11_platform.h"
#include "tests/common/virtual_display.h"

namespace trufflo {
namespace {

constexpr int kLeft = 100;
constexpr int kTop = 100;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr std::int64_t kBytes = std::int64_t{kWidth} * kHeight * 4;

/// The least of the repetitions: on a shared machine the least disturbed
/// run is the one to compare (run with --benchmark_report_aggregates_only).
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

/// The displays the benchmarks read: one as usual, one refusing shared memory.
struct Displays {
  std::string shared;
  std::string plain;
};

Displays& BenchDisplays() {
  static Displays displays;
  return displays;
}

/// Covers the screen with noise, so that nothing is uniform.
void PaintNoise(const std::string& name) {
  Display* d = XOpenDisplay(name.c_str());
  const int screen = DefaultScreen(d);
  const int w = DisplayWidth(d, screen), h = DisplayHeight(d, screen);
  XImage* image = XCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                               0, nullptr, static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
  image->data = static_cast<char*>(malloc(static_cast<std::size_t>(image->bytes_per_line) * h));
  std::mt19937 random(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) XPutPixel(image, x, y, random() & 0xFFFFFF);
  const Window win = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(w),
                                         static_cast<unsigned>(h), 0, 0, 0);
  XMapWindow(d, win);
  GC gc = XCreateGC(d, win, 0, nullptr);
  XSync(d, False);
  XPutImage(d, win, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFreeGC(d, gc);
  XDestroyImage(image);
  XSync(d, False);
  // The window stays while the server runs (the connection is left open).
}

void BM_BareXShmGetImage(benchmark::State& state) {
  Display* d = XOpenDisplay(BenchDisplays().shared.c_str());
  const int screen = DefaultScreen(d);
  XShmSegmentInfo info{};
  XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)),
                                  ZPixmap, nullptr, &info, kWidth, kHeight);
  info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
  info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  XShmAttach(d, &info);
  XSync(d, False);
  shmctl(info.shmid, IPC_RMID, nullptr);
  for (auto _ : state) {
    XShmGetImage(d, DefaultRootWindow(d), image, kLeft, kTop, AllPlanes);
    benchmark::DoNotOptimize(image->data[12345]);
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  XShmDetach(d, &info);
  XSync(d, False);
  shmdt(info.shmaddr);
  image->data = nullptr;
  XDestroyImage(image);
  XCloseDisplay(d);
}
BENCHMARK(BM_BareXShmGetImage)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(7)->ComputeStatistics("min", Least);

void Capture(benchmark::State& state, const std::string& display, bool shared) {
  auto platform = x11::X11Platform::Open(display);
  if (!platform) {
    state.SkipWithError("no display");
    return;
  }
  if (platform->GetScreen().UsesSharedMemory() != shared) state.SkipWithError("unexpected shared-memory state");
  const Rect r{kLeft, kTop, kLeft + kWidth - 1, kTop + kHeight - 1};
  for (auto _ : state) {
    BitmapPtr shot = platform->GetScreen().CaptureScreen(r);
    benchmark::DoNotOptimize(shot->Bits().data());
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_BackendCapture(benchmark::State& state) { Capture(state, BenchDisplays().shared, true); }
BENCHMARK(BM_BackendCapture)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(7)->ComputeStatistics("min", Least);

void BM_BackendCaptureWithoutSharedMemory(benchmark::State& state) {
  Capture(state, BenchDisplays().plain, false);
}
BENCHMARK(BM_BackendCaptureWithoutSharedMemory)->Unit(benchmark::kMicrosecond);

/// 1280 x 800 screen pixels of noise, 32 bits each, as the conversion reads them.
std::vector<std::uint8_t> NoisePixels() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kBytes));
  std::mt19937 random(2);
  for (auto& p : pixels) p = static_cast<std::uint8_t>(random());
  return pixels;
}

/// The conversion of 1280 x 800 screen pixels into a new 24-bit picture.
void BM_ConvertOnly(benchmark::State& state) {
  const std::vector<std::uint8_t> pixels = NoisePixels();
  const x11::PixelLayout layout;  // 32 bits, blue-green-red-pad
  for (auto _ : state) {
    BitmapPtr out = Bitmap::Create(kWidth, kHeight, 24);
    x11::CopyImage(pixels.data(), kWidth, kHeight, kWidth * 4, layout, *out, 0, 0);
    benchmark::DoNotOptimize(out->Bits().data());
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_ConvertOnly)->Unit(benchmark::kMicrosecond);

/// The parts of that: a new black picture alone, and the conversion into a
/// picture made once.
void BM_NewPictureOnly(benchmark::State& state) {
  for (auto _ : state) {
    BitmapPtr out = Bitmap::Create(kWidth, kHeight, 24);
    benchmark::DoNotOptimize(out->Bits().data());
  }
}
BENCHMARK(BM_NewPictureOnly)->Unit(benchmark::kMicrosecond);

void BM_ConvertIntoOnePicture(benchmark::State& state) {
  const std::vector<std::uint8_t> pixels = NoisePixels();
  const x11::PixelLayout layout;
  BitmapPtr out = Bitmap::Create(kWidth, kHeight, 24);
  for (auto _ : state) {
    x11::CopyImage(pixels.data(), kWidth, kHeight, kWidth * 4, layout, *out, 0, 0);
    benchmark::DoNotOptimize(out->Bits().data());
  }
}
BENCHMARK(BM_ConvertIntoOnePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trufflo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trufflo::VirtualDisplay shared;
  trufflo::VirtualDisplayOptions refusing;
  refusing.serverArgs = {"-extension", "MIT-SHM"};
  trufflo::VirtualDisplay plain(refusing);
  if (!shared.Ok() || !plain.Ok()) {
    std::fprintf(stderr, "no Xvfb: %s %s\n", shared.Error().c_str(), plain.Error().c_str());
    return 1;
  }
  trufflo::BenchDisplays() = {shared.Name(), plain.Name()};
  trufflo::PaintNoise(shared.Name());
  trufflo::PaintNoise(plain.Name());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
