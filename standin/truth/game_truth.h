#pragma once
// What the program should read off the stand-in game, derived from the
// game's own account of its screen: the board string, the symbol values and
// the places of the reading areas.
#include <algorithm>
#include <vector>

#include "standin/game/game.h"
#include "recog/engine.h"
#include "recog/model.h"
#include "ui/settings/settings.h"

namespace trufflo::truth {

/// The symbol values the reader should see: the game's, or none while the reels turn.
inline std::vector<int> VisibleCells(const grunzel::GameState& s) {
  std::vector<int> v;
  for (const auto& c : s.cells) v.push_back(s.spinning ? 0 : c.value);
  return v;
}

/// Whether the halo rule finds a move among the visible symbols.
inline bool HasHaloMove(const grunzel::GameState& s) {
  const std::vector<int> values = VisibleCells(s);
  if (values.size() != 15) return false;
  CellList cells;
  for (std::size_t i = 0; i < values.size(); ++i) cells.emplace_back(values[i], static_cast<int>(i), 0);
  return FindHaloMove(cells, Point{0, 0}).found;
}

/// Whether the reader reads the cells on this screen with these settings.
inline bool ReadsCells(const grunzel::GameState& s, const Settings& settings) {
  if (s.screenKind != 4) return false;
  const auto shown = [&](int k) { return s.controls[static_cast<std::size_t>(k)] == 'X'; };
  return settings.useall ? (shown(11) || shown(12) || shown(13)) : (shown(11) && shown(12) && shown(13));
}

/// The board string the reader should give for the game's screen.
inline BoardString ExpectedBoard(const grunzel::GameState& s, const Settings& settings) {
  BoardString b = DefaultBoard();
  const auto copy = [&](int k) { b[static_cast<std::size_t>(k)] = s.controls[static_cast<std::size_t>(k)]; };
  switch (s.screenKind) {
    case 4: {
      for (int k : {2, 7, 11, 12, 13}) copy(k);
      if (ReadsCells(s, settings) && HasHaloMove(s)) break;
      copy(6);
      if (settings.lines != 0 && s.lines != settings.lines) copy(5);
      if (settings.betper != 0 && s.bet != settings.betper) copy(4);
      break;
    }
    case 1: copy(1); break;
    case 5: copy(9); break;
    case 6: copy(0); break;
    case 7: copy(8); break;
    default: break;
  }
  return b;
}

/// A rectangle relative to a screen's origin, inclusive.
struct Area {
  int left, top, right, bottom;
};

/// Everything the program reads or clicks on a screen kind, around its
/// origin: what must be visible for a reading to be whole.
inline Area ReadArea(int kind) {
  switch (kind) {
    case 4: return Area{-349, -421, 124, 33};
    case 5: return Area{-335, -66, 216, 86};
    case 6: return Area{-10, -10, 106, 110};
    case 7: return Area{-24, -21, 96, 24};
    case 1: return Area{-12, -12, 310, 217};
    case 2: return Area{-8, -84, 417, 57};
    case 3: return Area{-7, -7, 352, 207};
    default: return Area{0, 0, 0, 0};
  }
}

}  // namespace trufflo::truth
