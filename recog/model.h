#pragma once
// The shared game model: the vocabulary in which every part talks about the
// game (board string, cells, points, moves, pick lists, action lists).
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace trufflo {

/// Sixteen flag characters: 'X' where control k is visible, '.' where not.
using BoardString = std::string;

inline constexpr int kBoardLength = 16;
inline constexpr char kControlShown = 'X';
inline constexpr char kControlHidden = '.';

/// The board string every reading starts from: sixteen '.'.
inline BoardString DefaultBoard() { return BoardString(kBoardLength, kControlHidden); }

/// One symbol cell of the slot window: its colour class and its centre in
/// game-window coordinates.
class mainType {
 public:
  mainType() = default;
  mainType(int v, int cx, int cy) : value(v), x(cx), y(cy) {}
  virtual ~mainType() = default;
  mainType(const mainType&) = default;
  mainType& operator=(const mainType&) = default;

  /// 1, 2 or 3 for the three symbol colours, 0 for none of them.
  int value = 0;
  int x = -1;
  int y = -1;

  friend bool operator==(const mainType& a, const mainType& b) {
    return a.x == b.x && a.y == b.y && a.value == b.value;
  }
};

/// Empty, or 15 cells row-major from the top-left: index = 5 * row + column.
using CellList = std::vector<mainType>;
inline constexpr int kColumns = 5;
inline constexpr int kRows = 3;

inline constexpr Point kNoPoint{-1, -1};

/// The two points of a move: a halo move clicks the halo, then the target
/// cell; a pick move clicks one item. (-1, -1) is no point.
struct Move {
  Point first = kNoPoint;
  Point second = kNoPoint;
  friend bool operator==(const Move&, const Move&) = default;
  /// A move is played when its first point lies on the screen.
  bool IsValid() const { return first.x >= 0 && first.y >= 0; }
};

using PointList = std::vector<Point>;

/// Action codes: 0 to 9 press control k; kPlayMove plays the chosen move.
/// Empty: nothing to do now.
using ActionList = std::vector<int>;
inline constexpr int kPlayMove = 15;

/// What the board reader leaves for the engine after each reading.
struct GameModel {
  CellList cells;
  /// Where to click to pick up the halo that a halo move uses.
  Point haloPoint{0, 0};
  /// Items of a bonus screen: list A (pick screen 3), list B (pick screen 2).
  PointList pickA;
  PointList pickB;
};

/// The program's one game model, written by the board reader on the
/// user-interface thread and read by the engine there.
GameModel& SharedGameModel();

}  // namespace trufflo
