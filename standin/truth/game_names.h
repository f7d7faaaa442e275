#pragma once
// Short lower-case names of the stand-in game's screens and click targets,
// for logs and reports.
#include "standin/game/game.h"

namespace trufflo::truth {

inline const char* ScreenName(grunzel::Screen screen) {
  switch (screen) {
    case grunzel::Screen::Welcome: return "welcome";
    case grunzel::Screen::FreeSpinsIntro: return "free-spins intro";
    case grunzel::Screen::Slot: return "slot";
    case grunzel::Screen::BonusIntro: return "bonus intro";
    case grunzel::Screen::GiftPick: return "gift pick";
    case grunzel::Screen::TrufflePick: return "truffle pick";
    case grunzel::Screen::BonusEnd: return "bonus complete";
    case grunzel::Screen::GameOver: return "game over";
  }
  return "?";
}

inline const char* TargetName(grunzel::Target target) {
  switch (target) {
    case grunzel::Target::Nothing: return "nothing";
    case grunzel::Target::Control: return "control";
    case grunzel::Target::Halo: return "halo";
    case grunzel::Target::Cell: return "cell";
    case grunzel::Target::PickItem: return "pick item";
  }
  return "?";
}

}  // namespace trufflo::truth
