#include "app/control/statistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/fakes.h"

namespace trufflo {
namespace {

using testing::BoardWith;

class StatisticsTest : public ::testing::Test {
 protected:
  testing::FakeGameScreen screen;
  testing::FakeMainWindow window;
  Statistics stats{screen, window};

  const BoardString spinShown = BoardWith({6, 11});
  const BoardString playAgainShown = BoardWith({9});
  const BoardString spinning = BoardWith({11});
  const BoardString awardShown = BoardWith({14});

  void SetUp() override {
    screen.LocateGame();  // valid and in front
  }
  /// One end of spin after a reading taken while the reels turn.
  void Spin(int tokenCount, int lastWin, const BoardString& end) {
    stats.UpdateStatistics(spinning);
    screen.tokenCount = tokenCount;
    screen.lastWin = lastWin;
    stats.UpdateStatistics(end);
  }
  void ExpectFields(const char* spins, const char* best, const char* tokens) {
    EXPECT_EQ(window.status[kSpinsField], spins);
    EXPECT_EQ(window.status[kBestField], best);
    EXPECT_EQ(window.status[kTokensField], tokens);
  }
};

TEST_F(StatisticsTest, FirstEndOfSpinOnlySetsTheBaselineSecondCounts) {
  Spin(1000, 50, spinShown);
  ExpectFields("Spins: 0", "Best: 0", "Tokens: 0");
  EXPECT_EQ(stats.LastTokenReading(), 1000);

  Spin(1100, 70, playAgainShown);
  ExpectFields("Spins: 1", "Best: 70", "Tokens: 100");

  Spin(1040, 20, spinShown);  // a lower result keeps the best
  ExpectFields("Spins: 2", "Best: 70", "Tokens: 40");
  Spin(1000, -5, spinShown);  // a negative result counts as 0
  ExpectFields("Spins: 3", "Best: 70", "Tokens: 0");
}

TEST_F(StatisticsTest, TellsEachCountedSpinWithItsGame) {
  std::vector<CountedSpin> told;
  stats.SetSpinListener([&told](const CountedSpin& c) { told.push_back(c); });
  Spin(1000, 50, spinShown);       // the baseline: no spin told
  Spin(1100, 70, playAgainShown);  // the first game ends with this spin
  Spin(1040, 20, spinShown);
  stats.UpdateStatistics(spinShown);  // seen again: nothing new
  screen.leftThird = true;
  Spin(1030, 0, playAgainShown);  // not counted, but the game ends all the same
  screen.leftThird = false;
  Spin(1090, 60, spinShown);
  ASSERT_EQ(told.size(), 3u);
  const auto fields = [](const CountedSpin& c) {
    return std::vector<int>{c.spin, c.tokenReading, c.win, c.best, c.tokens, c.game};
  };
  EXPECT_EQ(fields(told[0]), (std::vector<int>{1, 1100, 70, 70, 100, 1}));
  EXPECT_EQ(fields(told[1]), (std::vector<int>{2, 1040, 20, 70, 40, 2}));
  EXPECT_EQ(fields(told[2]), (std::vector<int>{3, 1090, 60, 70, 90, 3}));
}

// A capture taken while the browser paints shows the ended spin with the
// last win of the spin before; a second capture shows the new figures. The
// spin is counted at the next reading, with the figures both captures agree on.
TEST_F(StatisticsTest, FiguresThatDifferInASecondCaptureAreCountedAtTheNextReading) {
  Spin(1000, 10, spinShown);  // the baseline
  stats.UpdateStatistics(spinning);
  screen.tokenCount = 1002;
  screen.lastWin = 10;
  screen.onRecapture = [this] { screen.lastWin = 12; };
  EXPECT_FALSE(stats.UpdateStatistics(spinShown));
  ExpectFields("Spins: 0", "Best: 0", "Tokens: 0");
  screen.onRecapture = nullptr;
  EXPECT_TRUE(stats.UpdateStatistics(spinShown));
  ExpectFields("Spins: 1", "Best: 12", "Tokens: 2");
  EXPECT_TRUE(stats.UpdateStatistics(spinShown));
  ExpectFields("Spins: 1", "Best: 12", "Tokens: 2");
}

TEST_F(StatisticsTest, OneEndOfSpinSeenByManyReadingsCountsOnce) {
  Spin(1000, 0, spinShown);
  stats.UpdateStatistics(spinning);
  screen.tokenCount = 990;
  screen.lastWin = 30;
  for (int i = 0; i < 10; ++i) stats.UpdateStatistics(spinShown);
  ExpectFields("Spins: 1", "Best: 30", "Tokens: -10");
  EXPECT_EQ(window.statusWrites[kSpinsField], 2);
  EXPECT_FALSE(stats.SpinArmed());
}

TEST_F(StatisticsTest, RearmsOnlyWhileTheGameIsInFront) {
  Spin(1000, 0, spinShown);
  screen.foreground = false;
  stats.UpdateStatistics(spinning);
  screen.tokenCount = 1200;
  stats.UpdateStatistics(spinShown);
  EXPECT_EQ(stats.Spins(), 0);
  EXPECT_EQ(stats.Tokens(), 0);

  screen.foreground = true;
  stats.UpdateStatistics(spinning);
  stats.UpdateStatistics(spinShown);
  EXPECT_EQ(stats.Spins(), 1);
  EXPECT_EQ(stats.Tokens(), 200);
}

TEST_F(StatisticsTest, LeftThirdPanelUpdatesTokensButNotSpins) {
  struct Case {
    int spinsBefore;
    const char* best;
  };
  // Best follows only once a spin has been counted.
  for (const Case c : {Case{0, "Best: 0"}, Case{1, "Best: 500"}}) {
    SCOPED_TRACE(c.spinsBefore);
    testing::FakeGameScreen s;
    testing::FakeMainWindow w;
    Statistics st{s, w};
    s.LocateGame();
    s.tokenCount = 1000;
    st.UpdateStatistics(spinShown);  // baseline
    for (int i = 0; i < c.spinsBefore; ++i) {
      st.UpdateStatistics(spinning);
      st.UpdateStatistics(spinShown);
    }
    s.leftThird = true;
    s.tokenCount = 1300;
    s.lastWin = 500;
    st.UpdateStatistics(spinning);
    st.UpdateStatistics(playAgainShown);
    EXPECT_EQ(st.Spins(), c.spinsBefore);
    EXPECT_EQ(w.status[kTokensField], "Tokens: 300");
    EXPECT_EQ(w.status[kBestField], c.best);
  }
}

TEST_F(StatisticsTest, UnreadableTokenCounterGivesANewBaseline) {
  // 0 at the first end of spin: the next end of spin is a baseline again.
  Spin(0, 0, spinShown);
  EXPECT_EQ(stats.LastTokenReading(), 0);
  Spin(1000, 40, spinShown);
  ExpectFields("Spins: 0", "Best: 0", "Tokens: 0");
  EXPECT_EQ(stats.LastTokenReading(), 1000);

  // 0 later: the previous reading is taken off, and 0 is the new baseline.
  Spin(1100, 40, spinShown);
  Spin(0, 0, spinShown);
  ExpectFields("Spins: 2", "Best: 40", "Tokens: -1000");
  Spin(900, 60, spinShown);  // a baseline again, yet Best follows once spins were counted
  ExpectFields("Spins: 2", "Best: 60", "Tokens: -1000");
  Spin(950, 10, spinShown);
  ExpectFields("Spins: 3", "Best: 60", "Tokens: -950");
}

TEST_F(StatisticsTest, AwardIsAddedOnceUntilRearmed) {
  screen.award = 250;
  stats.UpdateStatistics(awardShown);
  stats.UpdateStatistics(awardShown);
  EXPECT_EQ(window.status[kTokensField], "Tokens: 250");
  EXPECT_EQ(window.statusWrites[kTokensField], 1);

  stats.UpdateStatistics(spinning);
  screen.award = -3;  // taken as 0
  stats.UpdateStatistics(awardShown);
  EXPECT_EQ(stats.Tokens(), 250);
  EXPECT_FALSE(stats.AwardArmed());

  // An end of spin takes precedence over the award marker.
  stats.UpdateStatistics(spinning);
  screen.award = 100;
  screen.tokenCount = 1000;
  stats.UpdateStatistics(BoardWith({6, 14}));
  EXPECT_EQ(stats.Tokens(), 250);
  EXPECT_TRUE(stats.AwardArmed());
  EXPECT_EQ(stats.LastTokenReading(), 1000);
}

TEST_F(StatisticsTest, RepeatedUnreadableCountersWrapInsteadOfOverflowing) {
  Spin(2147483647, 0, spinShown);
  Spin(0, 0, spinShown);
  Spin(2147483647, 0, spinShown);
  Spin(0, 0, spinShown);
  EXPECT_EQ(stats.Tokens(), 2);  // -2 * 2147483647 in 32 bits
}

TEST(FormatElapsedTest, PrintsTheTimeOfDayOfTheSpan) {
  constexpr double kSecond = 1.0 / 86400.0;
  const DateTime start = MakeDateTime(2026, 3, 29, 23, 59, 58, 999);
  struct Case {
    DateTime span;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "00:00:00"},
      {(start + kSecond) - start, "00:00:01"},  // a hair short of 1 s in doubles
      {MakeDateTime(2026, 3, 30, 0, 0, 0, 0) - MakeDateTime(2026, 3, 29, 23, 59, 59, 0), "00:00:01"},
      {0.4 * kSecond, "00:00:00"},
      {0.6 * kSecond, "00:00:01"},
      {3599 * kSecond, "00:59:59"},
      {3600 * kSecond, "01:00:00"},
      {(25 * 3600 + 3 * 60) * kSecond, "01:03:00"},
      {1.0, "00:00:00"},
      {86399 * kSecond, "23:59:59"},
      {-kSecond, "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatElapsed(c.span), c.text) << c.span;
}

}  // namespace
}  // namespace trufflo
