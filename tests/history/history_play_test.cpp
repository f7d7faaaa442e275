// The history a simulated run of the program leaves is the game's own
// record, spin by spin: every spin the statistics count is kept with the
// numbers a perfect reader would have read at that moment.
#include <gtest/gtest.h>

#include <vector>

#include "app/history/history_store.h"
#include "standin/simrun/game_record.h"
#include "standin/simrun/sim_session.h"
#include "tests/common/run_size.h"
#include "tests/history/temp_folder.h"

namespace trufflo {
namespace {

TEST(HistoryPlay, ALongRunsHistoryIsTheGamesOwnRecordSpinBySpin) {
  if (!HistoryBuiltIn()) GTEST_SKIP() << "this build keeps no history";
  const int kSpins = runsize::Pick(200, 30);
  TempFolder tmp;
  const std::string path = tmp.Path("history.sqlite");
  simrun::SessionOptions options;
  options.seed = 23;
  options.keepPlays = false;
  options.historyPath = path;
  options.settings.PlaySpeed = 2;
  std::vector<SpinEntry> expected;
  std::vector<int> gameNumbers;  // the stand-in's own, at each counted spin
  {
    simrun::SimSession s(options);
    ASSERT_NE(s.History(), nullptr) << s.HistoryNotice();
    simrun::GameRecord shadow(s.Game(), s.Browser(), s.Desktop(), s.GetSettings());
    shadow.SetSpinListener([&](const CountedSpin& c) {
      expected.push_back(SpinEntry{LocalMillis(s.Platform().GetClock().Now()), c.spin, c.tokenReading, c.win, c.best,
                                   c.tokens, c.game});
      gameNumbers.push_back(s.Game().State().gameNumber);
    });
    s.SetReadListeners([&](const BoardString&) { shadow.OnBoardRead(); }, nullptr);
    s.Start();
    s.RunFor(1000);
    s.PressAutoPlay();
    ASSERT_TRUE(s.RunUntil([&] { return s.Core().GetStatistics().Spins() >= kSpins; }, 6ull * 3600 * 1000, 1000));
    s.History()->Flush();
    EXPECT_EQ(s.History()->FailedWrites(), 0);
  }
  ASSERT_GE(expected.size(), static_cast<std::size_t>(kSpins));

  std::string error;
  const auto reader = HistoryReader::Open(path, error);
  ASSERT_NE(reader, nullptr) << error;
  const std::vector<SessionRow> sessions = reader->Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  const std::vector<SpinEntry> kept = reader->Spins(sessions[0].id);
  ASSERT_EQ(kept.size(), expected.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // The record reads the game at every board reading, the statistics at
    // those of their steps only: the program may count a spin a few
    // readings later, never earlier; every figure is the same.
    SpinEntry e = expected[i];
    EXPECT_GE(kept[i].timeMs, e.timeMs) << "spin " << i + 1;
    EXPECT_LE(kept[i].timeMs, e.timeMs + 5000) << "spin " << i + 1;
    if (i > 0) {
      EXPECT_GT(kept[i].timeMs, kept[i - 1].timeMs);
    }
    e.timeMs = kept[i].timeMs;
    ASSERT_EQ(kept[i], e) << "spin " << i + 1;
  }
  EXPECT_EQ(sessions[0].spins, expected.back().spin);
  EXPECT_EQ(sessions[0].best, expected.back().best);
  EXPECT_EQ(sessions[0].tokens, expected.back().tokens);
  EXPECT_EQ(sessions[0].settings, (SessionSettings{2, 0, 0, true}));
  // The program's games are the stand-in's, counted from the first one it saw.
  for (std::size_t i = 0; i < kept.size(); ++i)
    ASSERT_EQ(kept[i].game - kept[0].game, gameNumbers[i] - gameNumbers[0]) << "spin " << i + 1;
}

}  // namespace
}  // namespace trufflo
