#pragma once
// Cell lists for the engine tests: values row by row, each cell centred on
// its own point so that a target is recognisable by its centre alone.
#include <initializer_list>

#include "recog/model.h"

namespace trufflo::testing {

/// The centre given to cell `index` of a list.
inline Point CellCentre(int index) {
  return Point{100 + 40 * (index % kColumns), 300 + 40 * (index / kColumns)};
}

/// A cell list holding `values` in index order.
inline CellList MakeCells(std::initializer_list<int> values) {
  CellList cells;
  int index = 0;
  for (int v : values) {
    const Point c = CellCentre(index++);
    cells.emplace_back(v, c.x, c.y);
  }
  return cells;
}

// clang-format off
/// Rows 1 1 2 3 0 / 3 0 1 2 2 / 0 2 2 1 3: the gap on the right at cell 13.
inline CellList ExampleCells() {
  return MakeCells({1, 1, 2, 3, 0,
                    3, 0, 1, 2, 2,
                    0, 2, 2, 1, 3});
}
inline constexpr int kExampleTarget = 13;

/// A list without any halo move.
inline CellList NoMoveCells() {
  return MakeCells({1, 2, 3, 1, 2,
                    3, 1, 2, 3, 1,
                    2, 3, 1, 2, 3});
}
// clang-format on

}  // namespace trufflo::testing
