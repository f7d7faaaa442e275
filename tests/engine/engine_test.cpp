#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recog/engine.h"
#include "tests/engine/cell_lists.h"

namespace trufflo {
namespace {

using testing::CellCentre;
using testing::ExampleCells;
using testing::kExampleTarget;
using testing::NoMoveCells;

constexpr Point kHalo{7, 11};
const Move kExampleMove{kHalo, CellCentre(kExampleTarget)};

BoardString BoardWith(std::initializer_list<int> shown) {
  BoardString board = DefaultBoard();
  for (int k : shown) board[static_cast<std::size_t>(k)] = kControlShown;
  return board;
}

// An engine over a model of its own whose searches run, wait or fail as the
// test says.
class EngineTest : public ::testing::Test {
 protected:
  enum class Launch { kRunNow, kDefer, kRefuse };

  EngineTest() { model.haloPoint = kHalo; }

  Engine& engine() {
    if (!engine_) {
      engine_ = std::make_unique<Engine>(
          model, [this] { return random; },
          [this](std::function<void()> work) {
            ++launches;
            switch (launch) {
              case Launch::kRunNow:
                work();
                return true;
              case Launch::kDefer:
                pending.push_back(std::move(work));
                return true;
              case Launch::kRefuse:
                return false;
            }
            return false;
          });
    }
    return *engine_;
  }

  void DestroyEngine() { engine_.reset(); }

  // Finishes the deferred searches as a worker would.
  void RunPending() {
    std::vector<std::function<void()>> work;
    work.swap(pending);
    for (auto& w : work) w();
  }

  GameModel model;
  int random = 0;
  Launch launch = Launch::kRunNow;
  int launches = 0;
  std::vector<std::function<void()>> pending;

 private:
  std::unique_ptr<Engine> engine_;
};

TEST_F(EngineTest, StartsWithoutMove) {
  EXPECT_EQ(engine().ChosenMove(), Move{});
  EXPECT_FALSE(engine().IsThinking());
}

TEST_F(EngineTest, AnswersTheFirstControlOfPositionsZeroToNine) {
  struct Case {
    BoardString board;
    ActionList expected;
  };
  const std::vector<Case> cases = {
      {BoardWith({6, 13}), {6}},  // 13 is a halo, not a control
      {BoardWith({2, 9}), {2}},
      {BoardWith({4, 5, 6}), {4}},
      {BoardWith({0}), {0}},
      {BoardWith({9}), {9}},
      {BoardWith({10, 11, 12, 13, 14, 15}), {}},
      // Shorter strings than the reader delivers: positions past the end
      // show no control.
      {"", {}},
      {"X", {0}},
      {"..X", {2}},
      {"........", {}},
      {"........X", {8}},
      {".........", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("board \"" + c.board + "\"");
    DestroyEngine();
    EXPECT_EQ(engine().ChooseActions(c.board), c.expected);
  }
}

TEST_F(EngineTest, SearchesOnceAndAnswersFromTheStoredMove) {
  model.cells = ExampleCells();
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{kPlayMove});
  EXPECT_EQ(engine().ChosenMove(), kExampleMove);
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{kPlayMove});
  EXPECT_EQ(launches, 1);
}

TEST_F(EngineTest, ControlResetsTheMoveAndTheNextBoardSearchesAgain) {
  model.cells = ExampleCells();
  engine().ChooseActions(DefaultBoard());
  ASSERT_EQ(engine().ChosenMove(), kExampleMove);

  EXPECT_EQ(engine().ChooseActions(BoardWith({6})), ActionList{6});
  EXPECT_EQ(engine().ChosenMove(), Move{});

  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{kPlayMove});
  EXPECT_EQ(launches, 2);
  EXPECT_EQ(engine().ChosenMove(), kExampleMove);
}

TEST_F(EngineTest, ChangedCellsOrBoardStartANewSearch) {
  model.cells = ExampleCells();
  engine().ChooseActions(DefaultBoard());

  model.cells[0].value = 3;  // away from the gap: same move
  engine().ChooseActions(DefaultBoard());
  EXPECT_EQ(launches, 2);

  model.cells[0].x += 1;  // a moved centre counts as a change too
  engine().ChooseActions(DefaultBoard());
  EXPECT_EQ(launches, 3);

  engine().ChooseActions(BoardWith({11}));  // a halo appeared
  EXPECT_EQ(launches, 4);

  model.cells = NoMoveCells();
  EXPECT_EQ(engine().ChooseActions(BoardWith({11})), ActionList{});
  EXPECT_EQ(launches, 5);
  EXPECT_EQ(engine().ChosenMove(), Move{});
}

TEST_F(EngineTest, EmptyCellListNeverFindsAMove) {
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{});
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(engine().ChosenMove(), Move{});
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{});
  EXPECT_EQ(launches, 1);
}

TEST_F(EngineTest, WhileSearchingAnswersNothingAndTakesNoNewSnapshot) {
  launch = Launch::kDefer;
  model.cells = ExampleCells();
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{});
  EXPECT_TRUE(engine().IsThinking());

  // The reader rewrites the live model while the worker runs.
  model.cells = NoMoveCells();
  model.haloPoint = Point{90, 91};
  EXPECT_EQ(engine().ChooseActions(BoardWith({12})), ActionList{});
  EXPECT_EQ(launches, 1);

  RunPending();
  EXPECT_FALSE(engine().IsThinking());
  EXPECT_EQ(engine().ChosenMove(), kExampleMove);  // searched the copies

  // Idle again: the changed cells are seen now and searched.
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{});
  EXPECT_EQ(launches, 2);
  RunPending();
  EXPECT_EQ(engine().ChosenMove(), Move{});
}

TEST_F(EngineTest, ControlsAndPicksAreAnsweredDuringASearch) {
  launch = Launch::kDefer;
  model.cells = ExampleCells();
  engine().ChooseActions(DefaultBoard());
  ASSERT_TRUE(engine().IsThinking());

  EXPECT_EQ(engine().ChooseActions(BoardWith({9})), ActionList{9});
  model.pickA = {Point{1, 2}};
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{kPlayMove});
  EXPECT_EQ(engine().ChosenMove().first, (Point{1, 2}));
  EXPECT_EQ(launches, 1);
  RunPending();
}

TEST_F(EngineTest, RecomputeRequestSearchesAgainWhenIdle) {
  model.cells = ExampleCells();
  engine().ChooseActions(DefaultBoard());
  engine().RequestRecompute();
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{kPlayMove});
  EXPECT_EQ(launches, 2);
  // Used up by that call.
  engine().ChooseActions(DefaultBoard());
  EXPECT_EQ(launches, 2);
}

TEST_F(EngineTest, RecomputeRequestDuringASearchIsUsedUpWithoutEffect) {
  launch = Launch::kDefer;
  model.cells = ExampleCells();
  engine().ChooseActions(DefaultBoard());
  engine().RequestRecompute();
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{});
  RunPending();

  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{kPlayMove});
  EXPECT_EQ(launches, 1);
}

TEST_F(EngineTest, FailedLaunchClearsTheFlagAndWaitsForAChange) {
  launch = Launch::kRefuse;
  model.cells = ExampleCells();
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{});
  EXPECT_FALSE(engine().IsThinking());
  EXPECT_EQ(engine().ChosenMove(), Move{});

  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{});
  EXPECT_EQ(launches, 1);

  launch = Launch::kRunNow;
  model.cells[0].value = 2;
  EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{kPlayMove});
  EXPECT_EQ(launches, 2);
}

TEST_F(EngineTest, PicksFromListAThenListBWithRandomModLength) {
  const PointList a = {{10, 10}, {20, 20}, {30, 30}, {40, 40}};
  const PointList b = {{50, 50}, {60, 60}, {70, 70}};
  struct Case {
    PointList pickA;
    PointList pickB;
    int random;
    Point expected;
  };
  const std::vector<Case> cases = {
      {a, {}, 10, a[2]},
      {a, {}, 3, a[3]},
      {{}, b, 10, b[1]},
      {a, b, 0, a[0]},  // list A wins
  };
  for (const Case& c : cases) {
    model.pickA = c.pickA;
    model.pickB = c.pickB;
    random = c.random;
    EXPECT_EQ(engine().ChooseActions(DefaultBoard()), ActionList{kPlayMove});
    EXPECT_EQ(engine().ChosenMove(), (Move{c.expected, kNoPoint}));
  }
  EXPECT_EQ(launches, 0);
}

TEST_F(EngineTest, PickDropsTheTargetOfAnEarlierHaloMove) {
  model.cells = ExampleCells();
  engine().ChooseActions(DefaultBoard());
  ASSERT_EQ(engine().ChosenMove(), kExampleMove);

  model.cells.clear();
  model.pickB = {{5, 6}};
  engine().ChooseActions(DefaultBoard());
  EXPECT_EQ(engine().ChosenMove(), (Move{Point{5, 6}, kNoPoint}));
}

TEST_F(EngineTest, ControlOutranksPickLists) {
  model.pickA = {{1, 1}};
  EXPECT_EQ(engine().ChooseActions(BoardWith({7})), ActionList{7});
  EXPECT_EQ(engine().ChosenMove(), Move{});
}

TEST(EngineDefaults, DrawsPicksFromStdRand) {
  GameModel model;
  model.pickA = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
  Engine engine(model);
  std::srand(1234);
  const int r = std::rand();
  std::srand(1234);
  engine.ChooseActions(DefaultBoard());
  EXPECT_EQ(engine.ChosenMove().first, model.pickA[static_cast<std::size_t>(r) % model.pickA.size()]);
}

TEST_F(EngineTest, ResetMoveClearsBothPoints) {
  model.cells = ExampleCells();
  engine().ChooseActions(DefaultBoard());
  engine().ResetMove();
  EXPECT_EQ(engine().ChosenMove(), Move{});
}

TEST_F(EngineTest, SearchFinishingAfterTheEngineIsGoneIsHarmless) {
  launch = Launch::kDefer;
  model.cells = ExampleCells();
  engine().ChooseActions(DefaultBoard());
  DestroyEngine();
  RunPending();
  SUCCEED();
}

}  // namespace
}  // namespace trufflo
