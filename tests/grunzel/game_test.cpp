// The stand-in game's rules and its account of itself: spins and their pays,
// the halo rule, the notes, the flow through every screen, the click log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "standin/game/game.h"
#include "standin/game/layout.h"

namespace grunzel {
namespace {

Spot Centre(const Box& b, Spot o) { return Spot{o.x + (b.left + b.right) / 2, o.y + (b.top + b.bottom) / 2}; }
ClickRecord Press(Game& g, const Box& b, Spot o) {
  const Spot p = Centre(b, o);
  return g.Click(p.x, p.y);
}
Spot HaloSpot(int k) {
  const Spot h = layout::HaloCentre(k);
  return Spot{layout::kSlotOrigin.x + h.x, layout::kSlotOrigin.y + h.y};
}
Spot CellSpot(int i) {
  const Spot c = layout::CellCentre(i % 5, i / 5);
  return Spot{layout::kSlotOrigin.x + c.x, layout::kSlotOrigin.y + c.y};
}

Scene Machine(std::array<int, kCells> cells, int halos) {
  Scene s;
  s.screen = Screen::Slot;
  s.tokens = 500;
  s.lines = 9;
  s.bet = 2;
  s.halos = halos;
  s.cells = cells;
  return s;
}

// Rows of the halo example: 1 1 2 3 0 / 3 0 1 2 2 / 0 2 2 1 3.
constexpr std::array<int, kCells> kHaloExample = {1, 1, 2, 3, 0, 3, 0, 1, 2, 2, 0, 2, 2, 1, 3};

TEST(GameRules, HaloTurnsTheGapIntoTheSymbolAboveAndPaysTheRow) {
  Game g = Game::FromScene(Machine(kHaloExample, 2), 1);
  const ClickRecord up = g.Click(HaloSpot(2).x, HaloSpot(2).y);
  EXPECT_EQ(up.target, Target::Halo);
  EXPECT_EQ(up.index, 2);
  EXPECT_TRUE(g.State().haloHeld);
  EXPECT_EQ(g.State().controls.substr(11, 3), "X..");  // the lifted halo leaves its place

  const ClickRecord drop = g.Click(CellSpot(13).x, CellSpot(13).y);
  EXPECT_EQ(drop.target, Target::Cell);
  EXPECT_EQ(drop.index, 13);
  EXPECT_TRUE(drop.acted);
  const GameState s = g.State();
  EXPECT_EQ(s.cells[13].value, 2);  // the rose above it
  EXPECT_EQ(s.halos, 1);
  EXPECT_FALSE(s.haloHeld);
  EXPECT_EQ(s.lastResult, 2 * 3 * 4);  // bet x 3 x the rose's three-of-a-kind pay
  EXPECT_EQ(s.tokens, 500 + 24);
}

TEST(GameRules, HaloWithoutARowChangesTheSymbolButPaysNothing) {
  Game g = Game::FromScene(Machine(kHaloExample, 1), 1);
  g.Click(HaloSpot(1).x, HaloSpot(1).y);
  const ClickRecord drop = g.Click(CellSpot(5).x, CellSpot(5).y);  // becomes a plum: 1 0 1 2 2
  EXPECT_TRUE(drop.acted);
  EXPECT_EQ(g.State().cells[5].value, 1);
  EXPECT_EQ(g.State().halos, 0);
  EXPECT_EQ(g.State().tokens, 500);
  EXPECT_EQ(g.State().lastResult, 0);
}

TEST(GameRules, HaloGoesBackWhenDroppedOnTheTopRowOrBesideTheReels) {
  Game g = Game::FromScene(Machine(kHaloExample, 1), 1);
  g.Click(HaloSpot(1).x, HaloSpot(1).y);
  const ClickRecord top = g.Click(CellSpot(2).x, CellSpot(2).y);
  EXPECT_EQ(top.target, Target::Cell);
  EXPECT_EQ(g.State().cells[2].value, 2);
  EXPECT_EQ(g.State().halos, 1);
  EXPECT_FALSE(g.State().haloHeld);
  g.Click(HaloSpot(1).x, HaloSpot(1).y);
  g.Click(5, 300);
  EXPECT_EQ(g.State().halos, 1);
  EXPECT_FALSE(g.State().haloHeld);
  EXPECT_EQ(g.State().cells, Game::FromScene(Machine(kHaloExample, 1), 1).State().cells);
}

// The pays of the nine lines, computed here on their own.
std::int64_t LinePays(const GameState& s) {
  static const int kLines[9][5] = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
                                   {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}};
  static const int kPays[4][3] = {{2, 5, 10}, {3, 8, 20}, {4, 10, 25}, {6, 15, 40}};
  std::int64_t win = 0;
  for (int l = 0; l < s.lines; ++l) {
    const int v = s.cells[static_cast<std::size_t>(kLines[l][0] * 5)].value;
    int n = 1;
    while (n < 5 && s.cells[static_cast<std::size_t>(kLines[l][n] * 5 + n)].value == v) ++n;
    if (n >= 3) win += static_cast<std::int64_t>(s.bet) * kPays[v][n - 3];
  }
  return win;
}

TEST(GameRules, SpinCostsTheStakeTurnsForAWhileAndPaysItsLines) {
  int wins = 0;
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    Scene scene = Machine(kHaloExample, 0);
    scene.lines = 1 + static_cast<int>(seed % 9);
    scene.bet = 1 + static_cast<int>(seed % 10);
    Game g = Game::FromScene(scene, seed);
    const ClickRecord spin = Press(g, layout::kSpinButton, layout::kSlotOrigin);
    ASSERT_EQ(spin.index, 6);
    ASSERT_TRUE(spin.acted);
    EXPECT_TRUE(g.State().spinning);
    EXPECT_EQ(g.State().controls.substr(4, 3), "...");
    EXPECT_EQ(g.State().tokens, 500 - scene.lines * scene.bet);
    EXPECT_FALSE(Press(g, layout::kBetButton, layout::kSlotOrigin).acted);  // nothing answers while turning
    g.Advance(kSpinMs - 1);
    EXPECT_TRUE(g.State().spinning);
    g.Advance(1);
    const GameState s = g.State();
    ASSERT_FALSE(s.spinning);
    if (s.screen != Screen::Slot) continue;  // a bonus began
    EXPECT_EQ(s.lastResult, LinePays(s)) << "seed " << seed;
    EXPECT_EQ(s.tokens, 500 - scene.lines * scene.bet + s.lastResult);
    EXPECT_EQ(s.controls[2] == 'X', s.lastResult >= 5 * scene.lines * scene.bet);
    wins += s.lastResult > 0 ? 1 : 0;
  }
  EXPECT_GT(wins, 20);
}

TEST(GameRules, LinesAndBetStepAroundAndNotesHoldEverythingElse) {
  Scene scene = Machine(kHaloExample, 0);
  scene.lines = 9;
  scene.bet = 10;
  scene.haloNote = true;
  Game g = Game::FromScene(scene, 3);
  const ClickRecord blocked = Press(g, layout::kLinesButton, layout::kSlotOrigin);
  EXPECT_EQ(blocked.target, Target::Control);
  EXPECT_EQ(blocked.index, 5);
  EXPECT_FALSE(blocked.acted);
  const ClickRecord take = Press(g, layout::kTakeButton, layout::kSlotOrigin);
  EXPECT_EQ(take.index, 7);
  EXPECT_TRUE(take.acted);
  EXPECT_EQ(g.State().halos, 1);
  EXPECT_EQ(g.State().controls[7], '.');
  Press(g, layout::kLinesButton, layout::kSlotOrigin);
  Press(g, layout::kBetButton, layout::kSlotOrigin);
  EXPECT_EQ(g.State().lines, 1);
  EXPECT_EQ(g.State().bet, 1);
  Press(g, layout::kBetButton, layout::kSlotOrigin);
  EXPECT_EQ(g.State().bet, 2);
}

TEST(GameRules, ASpinThatCannotBePaidEndsTheGameAndPlayAgainStartsTheNext) {
  Scene scene = Machine(kHaloExample, 2);
  scene.tokens = 17;
  scene.lines = 9;
  scene.bet = 2;
  Game g = Game::FromScene(scene, 5);
  const ClickRecord spin = Press(g, layout::kSpinButton, layout::kSlotOrigin);
  EXPECT_EQ(spin.index, 6);
  GameState s = g.State();
  EXPECT_EQ(s.screen, Screen::GameOver);
  EXPECT_EQ(s.tokens, 17);
  EXPECT_EQ(s.controls, std::string(9, '.') + "X" + std::string(6, '.'));
  EXPECT_EQ(s.cells.size(), 15u);  // the machine stays in view
  const ClickRecord again = Press(g, layout::kPlayAgainHit, layout::kSlotOrigin);
  EXPECT_EQ(again.index, 9);
  s = g.State();
  EXPECT_EQ(s.screen, Screen::Welcome);
  EXPECT_EQ(s.tokens, kStartTokens);
  EXPECT_EQ(s.halos, 0);
  EXPECT_EQ(s.gameNumber, 2);
}

// A player that plays by what the game says it shows.
void PlayStep(Game& g, std::uint64_t step) {
  const GameState s = g.State();
  const Spot o = s.origin;
  switch (s.screen) {
    case Screen::Welcome:
    case Screen::FreeSpinsIntro: Press(g, layout::kPlayButton, o); break;
    case Screen::BonusIntro: Press(g, layout::kBonusBar, o); break;
    case Screen::GiftPick:
    case Screen::TrufflePick: {
      const PickTruth& p = s.picks[step % s.picks.size()];
      g.Click(p.centre.x, p.centre.y);
      break;
    }
    case Screen::BonusEnd: Press(g, layout::kCollectButton, o); break;
    case Screen::GameOver: Press(g, layout::kPlayAgainHit, o); break;
    case Screen::Slot:
      if (s.spinning) {
        g.Advance(kSpinMs);
      } else if (s.controls[2] == 'X') {
        Press(g, layout::kOkButton, o);
      } else if (s.controls[7] == 'X') {
        Press(g, layout::kTakeButton, o);
      } else if (s.halos > 0 && step % 3 == 0) {
        g.Click(HaloSpot(s.halos).x, HaloSpot(s.halos).y);
        g.Click(CellSpot(5 + static_cast<int>(step % 10)).x, CellSpot(5 + static_cast<int>(step % 10)).y);
      } else if (s.bet < 10) {
        Press(g, layout::kBetButton, o);
      } else {
        Press(g, layout::kSpinButton, o);
      }
      break;
  }
}

TEST(GameFlow, PlayFromASeedReachesEveryScreenAndEveryLook) {
  Game g(2024);
  std::set<int> kinds, anchors;
  for (std::uint64_t step = 0; step < 20000 && anchors.size() < 12; ++step) {
    const GameState s = g.State();
    kinds.insert(s.screenKind);
    anchors.insert(s.anchorId);
    PlayStep(g, step);
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(anchors, (std::set<int>{157, 194, 171, 205, 173, 174, 184, 182, 994, 998, 997, 996}));
}

TEST(GameFlow, TheSameSeedAndClicksGiveTheSameGame) {
  Game a(99), b(99), c(100);
  for (std::uint64_t step = 0; step < 400; ++step) {
    PlayStep(a, step);
    PlayStep(b, step);
    PlayStep(c, step);
  }
  EXPECT_EQ(a.Render(), b.Render());
  EXPECT_EQ(a.Clicks().size(), b.Clicks().size());
  for (std::size_t i = 0; i < a.Clicks().size(); ++i) EXPECT_EQ(a.Clicks()[i].effect, b.Clicks()[i].effect);
  EXPECT_NE(a.State().tokens + a.State().lastResult * 7, c.State().tokens + c.State().lastResult * 7);
}

TEST(GameFlow, EveryClickIsLoggedWithWhatItHitAndDid) {
  Game g(1);
  g.Advance(250);
  const ClickRecord miss = g.Click(3, 3);
  const ClickRecord play = Press(g, layout::kPlayButton, layout::kWelcomeOrigin);
  ASSERT_EQ(g.Clicks().size(), 2u);
  EXPECT_EQ(g.Clicks()[0].timeMs, 250u);
  EXPECT_EQ(miss.target, Target::Nothing);
  EXPECT_FALSE(miss.acted);
  EXPECT_EQ(play.screen, Screen::Welcome);
  EXPECT_EQ(play.target, Target::Control);
  EXPECT_EQ(play.index, 0);
  EXPECT_TRUE(play.acted);
  EXPECT_FALSE(play.effect.empty());
  EXPECT_EQ(g.State().screen, Screen::Slot);
}

// A viewer redraws only when the version changes: it must change with the
// picture, and idle clicks and idle time must leave it alone.
TEST(GameFlow, VersionChangesWithThePicture) {
  Game g = Game::FromScene(Machine(kHaloExample, 1), 4);
  struct Step {
    const char* what;
    std::function<void()> op;
    bool changes;
  };
  const Step steps[] = {
      {"a click on the header", [&] { g.Click(3, 3); }, false},
      {"INFO", [&] { Press(g, layout::kInfoButton, layout::kSlotOrigin); }, false},
      {"halo picked up", [&] { g.Click(HaloSpot(1).x, HaloSpot(1).y); }, true},
      {"halo put back on the top row", [&] { g.Click(CellSpot(2).x, CellSpot(2).y); }, true},
      {"LINES", [&] { Press(g, layout::kLinesButton, layout::kSlotOrigin); }, true},
      {"SPIN", [&] { Press(g, layout::kSpinButton, layout::kSlotOrigin); }, true},
      {"BET while the reels turn", [&] { Press(g, layout::kBetButton, layout::kSlotOrigin); }, false},
      {"time, reels still turning", [&] { g.Advance(kSpinMs - 1); }, false},
      {"the reels stop", [&] { g.Advance(1); }, true},
  };
  Canvas before = g.Render();
  for (const Step& s : steps) {
    const std::uint64_t version = g.Version();
    s.op();
    Canvas after = g.Render();
    EXPECT_EQ(after != before, s.changes) << s.what;
    EXPECT_EQ(g.Version() != version, s.changes) << s.what;
    before = std::move(after);
  }
}

}  // namespace
}  // namespace grunzel
