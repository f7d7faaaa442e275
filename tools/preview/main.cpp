// grunzel_preview <folder>: writes a PNG of each of the stand-in game's
// screens (and the slot machine's states) into <folder>, for people to look at.
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "standin/game/game.h"
#include "tools/png/png_writer.h"

using namespace grunzel;

namespace {

/// Writes the canvas as a PNG file; false with the reason in *error when it
/// cannot be written.
bool WriteCanvasPng(const std::string& path, const Canvas& canvas, std::string* error) {
  return trufflo::WritePng(path, canvas.Width(), canvas.Height(), canvas.Rgba(), error);
}

struct Shot {
  const char* name;
  Scene scene;
};

Scene Machine() {
  Scene s;
  s.screen = Screen::Slot;
  s.tokens = 1234;
  s.lines = 9;
  s.bet = 3;
  s.lastResult = 45;
  s.halos = 2;
  s.cells = {1, 1, 2, 3, 0, 3, 0, 1, 2, 2, 0, 2, 2, 1, 3};
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  trufflo::CommandLine line("grunzel_preview", "usage: grunzel_preview <folder>\n");
  line.Positional("<folder>", dir, true);
  if (const auto exit = line.ParseOrExit(argc, argv)) return *exit;
  std::error_code made;
  std::filesystem::create_directories(dir, made);  // an existing folder is fine; a failure shows at the first write
  std::vector<Shot> shots;
  shots.push_back({"kind4_slot", Machine()});
  {
    Scene s = Machine();
    s.haloNote = true;
    s.bigWinNote = true;
    s.halos = 3;
    s.lastResult = 960;
    shots.push_back({"kind4_slot_notes", s});
  }
  {
    Scene s = Machine();
    s.spinning = true;
    shots.push_back({"kind4_slot_spinning", s});
  }
  {
    Scene s = Machine();
    s.freeSpinsLeft = 3;
    shots.push_back({"kind4_slot_free_spins", s});
  }
  for (int style = 0; style < 3; ++style) {
    Scene s = Machine();
    s.screen = Screen::GameOver;
    s.style = style;
    s.tokens = 7;
    static const char* const kNames[3] = {"kind5_game_over_998", "kind5_game_over_997", "kind5_game_over_996"};
    shots.push_back({kNames[style], s});
  }
  {
    Scene s;
    s.screen = Screen::Welcome;
    shots.push_back({"kind6_welcome", s});
    s.screen = Screen::FreeSpinsIntro;
    shots.push_back({"kind6_free_spins", s});
  }
  {
    Scene s;
    s.screen = Screen::BonusIntro;
    s.style = 0;
    shots.push_back({"kind7_bonus_truffles", s});
    s.style = 1;
    shots.push_back({"kind7_bonus_gifts", s});
  }
  {
    Scene s;
    s.screen = Screen::BonusEnd;
    s.award = 240;
    shots.push_back({"kind1_bonus_complete", s});
  }
  {
    Scene s;
    s.screen = Screen::GiftPick;
    s.pickSlots = {0, 2, 3, 6, 9};
    s.pickForms = {0, 1, 0, 1, 0};
    shots.push_back({"kind2_gift_pick", s});
  }
  {
    Scene s;
    s.screen = Screen::TrufflePick;
    s.pickSlots = {0, 1, 4, 6, 8};
    shots.push_back({"kind3_truffle_pick", s});
  }
  int failed = 0;
  for (const Shot& shot : shots) {
    const std::string path = dir + "/" + shot.name + ".png";
    std::string error;
    if (!WriteCanvasPng(path, Game::FromScene(shot.scene, 1).Render(), &error)) {
      std::fprintf(stderr, "grunzel_preview: %s\n", error.c_str());
      ++failed;
    } else {
      std::printf("%s\n", path.c_str());
    }
  }
  return failed == 0 ? 0 : 1;
}
