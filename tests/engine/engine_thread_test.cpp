// The engine with its own worker thread. Meant to run under ThreadSanitizer
// and AddressSanitizer as well as in the plain build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "recog/engine.h"
#include "tests/engine/cell_lists.h"

namespace trufflo {
namespace {

using testing::CellCentre;
using testing::ExampleCells;
using testing::kExampleTarget;
using testing::MakeCells;
using testing::NoMoveCells;

// Waits for the running search to end. The limit only keeps a broken
// engine from hanging the suite; it is no speed requirement.
bool WaitUntilIdle(const Engine& engine) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (engine.IsThinking()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(EngineThread, WorkerStoresTheMoveBeforeClearingTheFlag) {
  GameModel model;
  model.cells = ExampleCells();
  model.haloPoint = Point{7, 11};
  Engine engine(model);
  engine.ChooseActions(DefaultBoard());
  ASSERT_TRUE(WaitUntilIdle(engine));
  EXPECT_EQ(engine.ChosenMove(), (Move{Point{7, 11}, CellCentre(kExampleTarget)}));
  EXPECT_EQ(engine.ChooseActions(DefaultBoard()), ActionList{kPlayMove});
}

TEST(EngineThread, DestroyedWhileSearching) {
  GameModel model;
  model.cells = ExampleCells();
  for (int round = 0; round < 200; ++round) {
    Engine engine(model);
    engine.ChooseActions(DefaultBoard());
  }
  SUCCEED();
}

// Cell lists the UI thread switches between, each with the move it leads to.
struct Variant {
  CellList cells;
  Point halo;
  Move expected;
};

std::vector<Variant> Variants() {
  std::vector<Variant> variants;
  const Point halos[] = {{7, 11}, {13, 17}, {19, 23}};
  // clang-format off
  const CellList lists[] = {
      ExampleCells(),
      NoMoveCells(),
      MakeCells({1, 2, 3, 1, 2,
                 3, 1, 3, 3, 1,
                 2, 3, 1, 3, 3}),
      MakeCells({2, 2, 3, 1, 2,
                 3, 2, 2, 3, 1,
                 2, 3, 1, 2, 3}),
  };
  // clang-format on
  for (const CellList& cells : lists) {
    for (Point halo : halos) {
      variants.push_back(Variant{cells, halo, FindHaloMove(cells, halo).move});
    }
  }
  return variants;
}

// Many interleaved calls from the UI thread against the real worker, while
// a second reader (like the display panel) watches the move for torn points.
TEST(EngineThread, StressInterleavedCallsSeeOnlyWholePoints) {
  const std::vector<Variant> variants = Variants();
  const PointList picks = {{601, 602}, {603, 604}};

  std::vector<Point> validPoints = {kNoPoint};
  for (const Variant& v : variants) {
    validPoints.push_back(v.expected.first);
    validPoints.push_back(v.expected.second);
  }
  validPoints.insert(validPoints.end(), picks.begin(), picks.end());
  auto isValid = [&](Point p) {
    return std::find(validPoints.begin(), validPoints.end(), p) != validPoints.end();
  };

  GameModel model;
  Engine engine(model);
  std::atomic<bool> stop{false};
  std::atomic<long> torn{0};
  std::atomic<long> reads{0};
  std::thread display([&] {
    while (!stop.load()) {
      const Move m = engine.ChosenMove();
      if (!isValid(m.first) || !isValid(m.second)) ++torn;
      ++reads;
    }
  });

  int checkedRounds = 0;
  for (int i = 0; i < 4000; ++i) {
    const Variant& v = variants[static_cast<std::size_t>(i * 7 + i / 13) % variants.size()];
    model.cells = v.cells;
    model.haloPoint = v.halo;
    model.pickA = (i % 17 == 0) ? picks : PointList{};
    const BoardString board = (i % 11 == 0) ? BoardString("....X") : DefaultBoard();
    const ActionList actions = engine.ChooseActions(board);
    if (board[4] == kControlShown) {
      ASSERT_EQ(actions, ActionList{4});
    }
    (void)engine.IsThinking();
    (void)engine.ChosenMove();

    if (i % 50 == 0) {
      // Search this variant afresh and let it settle; the next answer must
      // come from its stored move.
      model.pickA.clear();
      ASSERT_TRUE(WaitUntilIdle(engine));
      engine.RequestRecompute();
      engine.ChooseActions(DefaultBoard());
      ASSERT_TRUE(WaitUntilIdle(engine));
      const ActionList settled = engine.ChooseActions(DefaultBoard());
      ASSERT_FALSE(engine.IsThinking());
      EXPECT_EQ(engine.ChosenMove(), v.expected) << "round " << i;
      EXPECT_EQ(settled, v.expected.IsValid() ? ActionList{kPlayMove} : ActionList{});
      ++checkedRounds;
    }
  }
  stop.store(true);
  display.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(checkedRounds, 80);
}

}  // namespace
}  // namespace trufflo
