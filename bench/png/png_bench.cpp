// The PNG encoder on what it is asked for most: the stand-in server's frame
// (one per request) and a full-HD screenshot. Reports each file's size as
// well as the time, since the level and filter trade one for the other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "standin/game/game.h"
#include "tools/png/png_writer.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// The slot machine mid-game, as the server sends it (848 x 600).
Picture GameFrame() {
  grunzel::Scene s;
  s.screen = grunzel::Screen::Slot;
  s.tokens = 1234;
  s.lines = 9;
  s.bet = 3;
  s.lastResult = 45;
  s.halos = 2;
  s.cells = {1, 1, 2, 3, 0, 3, 0, 1, 2, 2, 0, 2, 2, 1, 3};
  const grunzel::Canvas c = grunzel::Game::FromScene(s, 1).Render();
  return Picture{c.Width(), c.Height(), c.Rgba()};
}

/// A 1920 x 1080 desktop: a gradient wallpaper with the game frame on it.
Picture Desktop() {
  const Picture game = GameFrame();
  Picture p{1920, 1080, std::vector<std::uint8_t>(1920u * 1080u * 4u)};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * 1920u + static_cast<std::size_t>(x)) * 4u];
      const bool inGame = x >= 300 && y >= 200 && x < 300 + game.width && y < 200 + game.height;
      if (inGame) {
        const std::uint8_t* g =
            &game.rgba[(static_cast<std::size_t>(y - 200) * static_cast<std::size_t>(game.width) + static_cast<std::size_t>(x - 300)) * 4u];
        std::copy(g, g + 4, px);
      } else {
        px[0] = static_cast<std::uint8_t>(20 + y / 8);
        px[1] = static_cast<std::uint8_t>(40 + x / 16);
        px[2] = 120;
        px[3] = 255;
      }
    }
  }
  return p;
}

void Encode(benchmark::State& state, const Picture& p) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = trufflo::EncodePng(p.width, p.height, p.rgba);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
  state.counters["raw_bytes"] = static_cast<double>(p.rgba.size());
}

void BM_EncodeGameFrame(benchmark::State& state) {
  static const Picture p = GameFrame();
  Encode(state, p);
}
BENCHMARK(BM_EncodeGameFrame)->Unit(benchmark::kMillisecond);

void BM_EncodeDesktop(benchmark::State& state) {
  static const Picture p = Desktop();
  Encode(state, p);
}
BENCHMARK(BM_EncodeDesktop)->Unit(benchmark::kMillisecond);

}  // namespace
