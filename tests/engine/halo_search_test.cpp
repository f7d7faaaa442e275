#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recog/engine.h"
#include "tests/engine/cell_lists.h"

namespace trufflo {
namespace {

using testing::CellCentre;
using testing::MakeCells;

constexpr Point kHalo{7, 11};

struct HaloCase {
  std::string name;
  CellList cells;
  int target;  // -1: no move
};

// clang-format off
const std::vector<HaloCase>& HaloCases() {
  static const std::vector<HaloCase> cases = {
      {"bottom right window fails, next one has the gap on the right",
       testing::ExampleCells(), testing::kExampleTarget},
      {"gap on the left", MakeCells({1, 2, 3, 1, 2,
                                     3, 1, 3, 3, 1,
                                     2, 3, 1, 3, 3}), 12},
      {"gap in the middle", MakeCells({1, 2, 3, 1, 2,
                                       3, 1, 2, 1, 1,
                                       2, 3, 1, 2, 1}), 13},
      {"gap on the right", MakeCells({1, 2, 3, 1, 2,
                                      3, 1, 2, 3, 2,
                                      2, 3, 2, 2, 3}), 14},
      {"value 0 is a symbol like the others", MakeCells({1, 2, 3, 1, 2,
                                                         3, 1, 2, 3, 0,
                                                         2, 3, 0, 0, 3}), 14},
      {"a pair without its symbol above the gap", MakeCells({1, 2, 3, 1, 2,
                                                             3, 1, 2, 3, 1,
                                                             2, 3, 2, 2, 1}), -1},
      // Windows ending at 14 and 13 both match: the scan starts at the end.
      {"right window of a row first", MakeCells({1, 2, 3, 1, 2,
                                                 3, 1, 2, 2, 1,
                                                 3, 2, 2, 1, 2}), 13},
      // Windows ending at 9 and 7 both match, the bottom row none.
      {"middle row only after the bottom row", MakeCells({3, 2, 2, 3, 2,
                                                          1, 3, 3, 2, 2,
                                                          2, 3, 1, 2, 3}), 7},
      // The bottom window ending at 12 and the middle windows all match.
      {"bottom row before the middle row", MakeCells({3, 2, 2, 3, 2,
                                                      1, 3, 3, 2, 2,
                                                      3, 3, 1, 2, 1}), 12},
      {"fifteen equal values", MakeCells({2, 2, 2, 2, 2,
                                          2, 2, 2, 2, 2,
                                          2, 2, 2, 2, 2}), -1},
      {"fifteen zeros", CellList(15, mainType(0, 50, 50)), -1},
      {"empty list", CellList{}, -1},
      {"seven cells have no window", MakeCells({1, 1, 1, 2, 3,
                                                2, 1}), -1},
      {"eight cells have one window", MakeCells({1, 1, 1, 2, 3,
                                                 2, 1, 1}), 5},
  };
  return cases;
}
// clang-format on

TEST(FindHaloMove, FindsTheFirstGapInScanOrder) {
  for (const HaloCase& c : HaloCases()) {
    SCOPED_TRACE(c.name);
    const HaloSearchResult result = FindHaloMove(c.cells, kHalo);
    EXPECT_EQ(result.target, c.target);
    if (c.target < 0) {
      EXPECT_FALSE(result.found);
      EXPECT_EQ(result.move, Move{});
    } else {
      EXPECT_TRUE(result.found);
      EXPECT_EQ(result.move, (Move{kHalo, CellCentre(c.target)}));
    }
  }
}

TEST(FindHaloMove, TargetsTheCellsOwnCentre) {
  CellList cells = testing::ExampleCells();
  cells[testing::kExampleTarget].x = 612;
  cells[testing::kExampleTarget].y = 488;
  const HaloSearchResult result = FindHaloMove(cells, Point{3, 4});
  EXPECT_EQ(result.move, (Move{Point{3, 4}, Point{612, 488}}));
}

}  // namespace
}  // namespace trufflo
