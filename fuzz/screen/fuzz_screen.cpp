// Arbitrary pictures for the game screen's eyes: the locate step with all
// its search phases, the board reader and the number reader must end, never
// crash and leave the match tolerance at 0 on whatever a browser shows.
//
// Input: byte 0 picks the form. Even: a page of the stand-in game (screen
// and seed from bytes 1 to 3) damaged by the rest, eight bytes a rectangle
// (x, y, width, height, colour). Odd: a raw picture, width and height from
// bytes 1 and 2, pixels from the rest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/screen/game_screen.h"
#include "game/pixels/matching.h"
#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/game.h"
#include "platform/sim/sim_platform.h"
#include "ui/settings/settings.h"

namespace {

using namespace trufflo;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::uint32_t Read(const std::uint8_t* data, std::size_t size, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | (at + i < size ? data[at + i] : 0);
  return v;
}

BitmapPtr GamePage(const std::uint8_t* data, std::size_t size) {
  const auto screen = static_cast<grunzel::Screen>(Read(data, size, 1, 1) % 8);
  grunzel::Scene scene = grunzel::RandomScene(screen, Read(data, size, 2, 2));
  BitmapPtr page = grunzel::ToBitmap(grunzel::Game::FromScene(scene, 1).Render());
  for (std::size_t at = 4; at + 8 <= size; at += 8) {
    const int x = static_cast<int>(Read(data, size, at, 2) % page->Width());
    const int y = static_cast<int>(Read(data, size, at + 2, 1) * page->Height() / 256);
    const int w = 1 + static_cast<int>(Read(data, size, at + 3, 1) % 64);
    const int h = 1 + static_cast<int>(Read(data, size, at + 4, 1) % 64);
    const Colour c = MakeColour(data[at + 5], data[at + 6], data[at + 7]);
    for (int yy = y; yy < std::min(y + h, page->Height()); ++yy)
      for (int xx = x; xx < std::min(x + w, page->Width()); ++xx) page->SetPixel(xx, yy, c);
  }
  return page;
}

BitmapPtr RawPicture(const std::uint8_t* data, std::size_t size) {
  const int w = 1 + static_cast<int>(Read(data, size, 1, 1)) * 4;
  const int h = 1 + static_cast<int>(Read(data, size, 2, 1)) * 3;
  BitmapPtr pic = Bitmap::Create(w, h, 24);
  const std::size_t n = size > 3 ? size - 3 : 0;
  if (n == 0) return pic;
  std::size_t at = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, at += 3)
      pic->SetPixel(x, y, MakeColour(data[3 + at % n], data[3 + (at + 1) % n], data[3 + (at + 2) % n]));
  return pic;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const BitmapPtr picture = data[0] % 2 == 0 ? GamePage(data, size) : RawPicture(data, size);

  ForgetGameScreenState();
  sim::SimPlatform platform(1100, 800);
  sim::WindowSpec desc = sim::WindowSpec::TopLevel("Chrome_WidgetWin_1", "Grunzel - Vossa",
                                                   Rect{10, 10, 10 + std::max(451, picture->Width()),
                                                        10 + std::max(401, picture->Height())});
  desc.framed = data[0] % 4 < 2;
  const WindowId w = platform.Desktop().AddWindow(desc);
  platform.Desktop().SetContent(w, *picture);

  Settings settings;
  settings.useall = data[0] % 8 < 4;
  settings.lines = 1 + data[0] % 9;
  settings.betper = data[0] % 11;
  GameModel model;
  {
    GameScreen screen(platform, settings, model);
    for (int i = 0; i < 7; ++i) {
      screen.LocateGame();
      Check(MatchTolerance() == 0);
    }
    const BoardString board = screen.ReadBoard();
    Check(board.size() == 16);
    Check(MatchTolerance() == 0);
    Check(model.cells.empty() || model.cells.size() == 15);
    screen.ReadTokenCount();
    screen.ReadLastWin();
    screen.ReadAward();
    Check(MatchTolerance() == 0);

    // The number reader over the whole picture, with colours from the input.
    TextRecog recog(platform);
    recog.Init(w, kDigitGlyphSet);
    const Colour digit = MakeColour(data[size / 2], data[size / 3], data[size / 4]);
    const std::string text = recog.ReadText(Rect{0, 0, picture->Width() - 1, std::min(picture->Height() - 1, 60)},
                                            digit, MakeColour(0, 0, 0), data[size - 1] % 64, 1, true);
    Check(text.size() <= static_cast<std::size_t>(picture->Width()));
  }
  ForgetGameScreenState();
  return 0;
}
