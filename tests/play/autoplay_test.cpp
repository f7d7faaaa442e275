// AutoPlay against the stand-in game for a long run: every reading is what
// the game shows, every click lands on what the engine chose, halos pay,
// every kind of screen is passed, and the statistics are the game's own
// record counted by the statistics' rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "game/pixels/matching.h"
#include "game/screen/game_screen.h"
#include "standin/truth/game_truth.h"
#include "standin/game/layout.h"
#include "standin/simrun/game_record.h"
#include "tests/common/run_size.h"
#include "standin/simrun/sim_session.h"

namespace trufflo {
namespace {

using simrun::PlayRecord;
using simrun::SessionOptions;
using simrun::SimSession;

// The bounded form (instrumented builds, Wine) plays a shorter game and does
// not wait for every screen.
const int kSpins = runsize::Pick(1000, 80);
const bool kEveryScreen = !runsize::Short();

/// Whether a point the program holds (window coordinates in page pixels)
/// is, on the screen, the page point `page`: the program would click there.
bool IsPagePoint(SimSession& s, Point held, Point page) {
  Point shown;
  return s.Browser().WindowToPage(SnapshotScale().ToScreen(held), shown) && shown == page;
}

/// Which cell of the machine a window point is the centre of; -1 for none.
int CellAt(SimSession& s, Point window) {
  for (int i = 0; i < 15; ++i) {
    const grunzel::Spot c = grunzel::layout::CellCentre(i % 5, i / 5);
    const grunzel::Spot o = grunzel::layout::kSlotOrigin;
    if (IsPagePoint(s, window, Point{o.x + c.x, o.y + c.y})) return i;
  }
  return -1;
}

struct Findings {
  int boards = 0;
  int unlocatedBoards = 0;
  int boardMisreads = 0;
  int numbers = 0;
  int numberMisreads = 0;
  int clickMismatches = 0;
  int strayClicks = 0;
  int haloMoves = 0;
  int haloMovesNotPaying = 0;
  int pointerNotBack = 0;
  std::map<std::string, int> passed;  // what the program pressed, by screen
};

/// Checks one played list against the clicks the game logged for it.
void CheckPlay(SimSession& s, const PlayRecord& r, Findings& f) {
  const auto& clicks = s.Game().Clicks();
  const std::size_t n = r.endClick - r.firstClick;
  const auto click = [&](std::size_t k) -> const grunzel::ClickRecord& { return clicks[r.firstClick + k]; };
  const auto fail = [&](const char* why) {
    ++f.clickMismatches;
    ADD_FAILURE() << why << " at " << r.timeMs << " ms";
  };
  if (r.actions.empty() || !r.located) {
    // Nothing to do, or the game was lost since the reading (a new screen
    // that the next locate step finds): nothing may be clicked.
    if (n != 0) fail("clicks without an action or without the game");
    return;
  }
  ASSERT_EQ(r.actions.size(), 1u) << "the engine plays one action at a time";
  const int a = r.actions[0];
  if (a != kPlayMove) {
    if (n != 1 || click(0).target != grunzel::Target::Control || click(0).index != a || !click(0).acted)
      return fail("a control click missed its control");
    ++f.passed[std::string("control ") + std::to_string(a)];
    if (r.pointerAfter != r.pointerBefore) ++f.pointerNotBack;
    return;
  }
  if (r.move.second == kNoPoint) {  // a pick
    if (n != 1 || click(0).target != grunzel::Target::PickItem || !click(0).acted) return fail("a pick missed");
    const auto& picks = r.before.picks;
    const std::size_t index = static_cast<std::size_t>(click(0).index);
    if (index >= picks.size() || !IsPagePoint(s, r.move.first, Point{picks[index].centre.x, picks[index].centre.y}))
      return fail("picked another item than the engine chose");
    ++f.passed["pick"];
    return;
  }
  // A halo move: the halo once, the target cell three times, the first of
  // which drops the halo and pays.
  ++f.haloMoves;
  const int target = CellAt(s, r.move.second);
  if (n != 4 || click(0).target != grunzel::Target::Halo || target < 0) return fail("a halo move missed");
  for (std::size_t k = 1; k < 4; ++k)
    if (click(k).target != grunzel::Target::Cell || click(k).index != target) return fail("a halo target missed");
  if (click(1).effect.find("in a row pays") == std::string::npos) ++f.haloMovesNotPaying;
  if (r.pointerAfter != r.pointerBefore) ++f.pointerNotBack;
  ++f.passed["halo move"];
}

/// The display the browser draws on, and how long the run plays.
struct Display {
  sim::ScaleRatio scale;
  sim::PixelRepeat repeat = sim::PixelRepeat::Centred;
  int spins = kSpins;
  bool everyScreen = kEveryScreen;
  /// The page draws its canvas at the display's scale itself, smoothed; the
  /// browser's zoom at which it is 1:1 (0: the page's pixels repeat).
  int zoomFor1To1 = 0;
};

void PlayLongRun(const Display& run) {
  SessionOptions o;
  o.browser = SessionOptions::DefaultBrowser(run.scale, run.repeat);
  o.browser.canvasAtDeviceRatio = run.zoomFor1To1 != 0;
  o.screenWidth = o.screenWidth * run.scale.num / run.scale.den;
  o.screenHeight = o.screenHeight * run.scale.num / run.scale.den;
  o.seed = 2026;
  o.settings.AlwaysPlayAgain = true;
  // Lines and bet the game does not start with: the program steps them.
  o.settings.lines = 5;
  o.settings.betper = 2;
  SimSession s(o);
  Findings f;

  // A second, perfect reader's statistics: the game's record by the same rules.
  simrun::GameRecord shadow(s.Game(), s.Browser(), s.Desktop(), s.GetSettings());

  s.SetReadListeners(
      [&](const BoardString& board) {
        ++f.boards;
        const grunzel::GameState g = s.Game().State();
        shadow.OnBoardRead();
        if (!GameLocateState().located) {
          ++f.unlocatedBoards;
          return;
        }
        if (board != truth::ExpectedBoard(g, s.GetSettings()) ||
            !IsPagePoint(s, s.Core().Screen().Origin(), Point{g.origin.x, g.origin.y})) {
          ++f.boardMisreads;
          ADD_FAILURE() << "read " << board << " on " << truth::ExpectedBoard(g, s.GetSettings()) << " at "
                        << s.Now() << " ms";
        }
      },
      [&](const char* what, int value) {
        ++f.numbers;
        const grunzel::GameState g = s.Game().State();
        const std::string w = what;
        const long long shown = w == "tokens" ? g.tokens : w == "last win" ? g.lastResult : g.award;
        if (value != shown) {
          ++f.numberMisreads;
          ADD_FAILURE() << what << " read " << value << ", shown " << shown;
        }
      });
  s.SetPlayListener([&](const PlayRecord& r) { CheckPlay(s, r, f); });

  s.Start();
  s.RunFor(1000);
  // A game drawn at the display's scale is found only once the zoom search
  // reached the zoom that undoes the scale.
  if (run.zoomFor1To1 != 0) {
    ASSERT_TRUE(s.RunUntil([&] { return s.Core().Screen().IsGameValid(); }, 60000, 100));
  }
  s.PressAutoPlay();
  ASSERT_TRUE(s.Core().Controller().IsAutoPlay());
  // At least the spins asked for, and on until every kind of screen was passed.
  const char* kinds[] = {"control 0", "control 1", "control 2", "control 7", "control 8", "control 9", "pick",
                         "halo move", "control 6", "control 5", "control 4"};
  const bool done = s.RunUntil(
      [&] {
        if (s.Core().GetStatistics().Spins() < run.spins) return false;
        if (!run.everyScreen) return true;
        for (const char* k : kinds)
          if (f.passed[k] == 0) return false;
        return true;
      },
      48ull * 3600 * 1000, 1000);
  EXPECT_TRUE(done) << "the spins (and every kind of screen) passed within two days of play";
  EXPECT_TRUE(s.Core().Controller().IsAutoPlay());

  std::size_t attributed = 0;
  for (const auto& r : s.Plays()) attributed += r.endClick - r.firstClick;
  f.strayClicks = static_cast<int>(s.Game().Clicks().size() - attributed);

  std::printf("autoplay at %d/%d, seed %llu: %.1f min virtual, %d spins counted, game %d, %zu clicks, %zu lists played\n",
              run.scale.num, run.scale.den, static_cast<unsigned long long>(o.seed), static_cast<double>(s.Now()) / 60000.0,
              s.Core().GetStatistics().Spins(), s.Game().State().gameNumber, s.Game().Clicks().size(),
              s.Plays().size());
  std::printf("  %d boards (%d while the game was being found), %d misread; %d numbers, %d misread\n", f.boards,
              f.unlocatedBoards, f.boardMisreads, f.numbers, f.numberMisreads);
  std::printf("  passed:");
  for (const auto& [what, count] : f.passed) std::printf(" %s %d,", what.c_str(), count);
  std::printf("\n  halo moves %d (%d not paying), pointer not back %d, stray clicks %d\n", f.haloMoves,
              f.haloMovesNotPaying, f.pointerNotBack, f.strayClicks);
  std::printf("  program %s %s %s; game's record Spins: %d Best: %d Tokens: %d\n", s.Window().StatusText(2).c_str(),
              s.Window().StatusText(3).c_str(), s.Window().StatusText(4).c_str(), shadow.Spins(), shadow.Best(),
              shadow.Tokens());

  if (run.zoomFor1To1 != 0) {
    EXPECT_EQ(s.Browser().ZoomPercent(), run.zoomFor1To1);
  }
  EXPECT_EQ(f.boardMisreads, 0);
  EXPECT_EQ(f.numberMisreads, 0);
  EXPECT_EQ(f.clickMismatches, 0);
  EXPECT_EQ(f.strayClicks, 0);
  EXPECT_EQ(f.haloMovesNotPaying, 0);
  EXPECT_EQ(f.pointerNotBack, 0);
  EXPECT_EQ(s.Core().GetStatistics().Spins(), shadow.Spins());
  EXPECT_EQ(s.Core().GetStatistics().Best(), shadow.Best());
  EXPECT_EQ(s.Core().GetStatistics().Tokens(), shadow.Tokens());
  EXPECT_GE(shadow.Spins(), run.spins);
}

TEST(AutoPlay, LongRunAgainstTheGamesOwnRecord) { PlayLongRun(Display{}); }

// On scaled displays, as Chromium (centred) and Firefox (60/n, from the
// left) draw the page: shorter runs, the same checks.
TEST(AutoPlay, RunsAtDisplayScalesAgainstTheGamesOwnRecord) {
  const int spins = runsize::Pick(150, 12);
  const Display runs[] = {{{5, 4}, sim::PixelRepeat::Centred, spins, false},
                      {{60, 40}, sim::PixelRepeat::FromLeft, spins, false},
                      {{60, 34}, sim::PixelRepeat::FromLeft, spins, false},
                      {{2, 1}, sim::PixelRepeat::Centred, spins, false}};
  for (const Display& run : runs) {
    SCOPED_TRACE(std::to_string(run.scale.num) + "/" + std::to_string(run.scale.den));
    PlayLongRun(run);
  }
}

// A game that draws itself at the display's scale (smoothed, nothing
// repeats): the program steps the browser's zoom out until the game shows
// 1:1, and plays it there.
TEST(AutoPlay, AGameDrawnAtTheDisplaysScaleIsPlayedAtTheZoomThatUndoesIt) {
  const int spins = runsize::Pick(40, 8);
  const Display runs[] = {{{5, 4}, sim::PixelRepeat::Centred, spins, false, 80},
                          {{3, 2}, sim::PixelRepeat::Centred, spins, false, 67},
                          {{2, 1}, sim::PixelRepeat::Centred, spins, false, 50}};
  for (const Display& run : runs) {
    SCOPED_TRACE(std::to_string(run.scale.num) + "/" + std::to_string(run.scale.den) + " drawn by the game");
    PlayLongRun(run);
  }
}

}  // namespace
}  // namespace trufflo
