// The play history's database: what is written reads back, a session's
// curve is sampled down in the database with its best win found, a damaged
// file is set aside for a new one, and a process killed while writing
// leaves every committed spin in a file that opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/history/history_chart.h"
#include "app/history/history_store.h"
#include "tests/history/temp_folder.h"
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace trufflo {
namespace {

#define SKIP_WITHOUT_SQLITE() \
  if (!HistoryBuiltIn()) GTEST_SKIP() << "this build keeps no history"

constexpr std::int64_t kDay = 86400000;
// 2026-01-05 09:00 local, as milliseconds since 1970.
constexpr std::int64_t kMorning = 20458 * kDay + 9 * 3600000;
const SessionSettings kSettings{4, 9, 2, true};

/// A spin whose tokens go up and down in a pattern with one large win.
SpinEntry Spin(int n, std::int64_t start) {
  const int tokens = (n % 7) * 10 - n / 3 + (n >= 300 ? 900 : 0);
  const int win = n == 300 ? 950 : (n % 7 == 0 ? 0 : 10);
  return SpinEntry{start + n * 1204, n, 5000 + tokens, win, n >= 300 ? 950 : 10, tokens, 1 + n / 40};
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HistoryStore, KeepsSessionsAndSpinsAndReadsThemBack) {
  SKIP_WITHOUT_SQLITE();
  TempFolder tmp;
  const std::string path = tmp.Path("history.sqlite");
  std::vector<SpinEntry> first;
  {
    HistoryStore::Opened h = HistoryStore::Open(path);
    ASSERT_NE(h.store, nullptr) << h.notice;
    EXPECT_EQ(h.notice, "");
    h.store->BeginSession(kMorning, kSettings);
    EXPECT_EQ(h.store->SessionId(), 0) << "nothing is kept before the first spin";
    for (int n = 1; n <= 480; ++n) {
      first.push_back(Spin(n, kMorning));
      h.store->RecordSpin(first.back(), kSettings);
    }
    h.store->Flush();
    EXPECT_EQ(h.store->FailedWrites(), 0);
    EXPECT_NE(h.store->SessionId(), 0);
  }
  {
    // The next day: a second run of the program, whose settings change mid-way.
    HistoryStore::Opened h = HistoryStore::Open(path);
    ASSERT_NE(h.store, nullptr) << h.notice;
    h.store->BeginSession(kMorning + kDay, kSettings);
    h.store->RecordSpin(SpinEntry{kMorning + kDay + 5000, 1, 700, 0, 0, -25, 1}, kSettings);
    h.store->RecordSpin(SpinEntry{kMorning + kDay + 9000, 2, 760, 60, 60, 35, 1}, SessionSettings{2, 0, 0, false});
    // A run that counts no spin leaves no session.
    HistoryStore::Opened idle = HistoryStore::Open(path);
    ASSERT_NE(idle.store, nullptr);
    idle.store->BeginSession(kMorning + 2 * kDay, kSettings);
  }

  std::string error;
  const auto reader = HistoryReader::Open(path, error);
  ASSERT_NE(reader, nullptr) << error;
  const std::vector<SessionRow> sessions = reader->Sessions();
  ASSERT_EQ(sessions.size(), 2u);
  const SessionRow& today = sessions[0];
  const SessionRow& yesterday = sessions[1];
  EXPECT_EQ(today.startMs, kMorning + kDay);
  EXPECT_EQ(today.endMs, kMorning + kDay + 9000);
  EXPECT_EQ(today.spins, 2);
  EXPECT_EQ(today.best, 60);
  EXPECT_EQ(today.tokens, 35);
  EXPECT_EQ(today.settings, (SessionSettings{2, 0, 0, false})) << "the settings of the last spin";
  EXPECT_EQ(yesterday.startMs, kMorning);
  EXPECT_EQ(yesterday.endMs, first.back().timeMs);
  EXPECT_EQ(yesterday.spins, 480);
  EXPECT_EQ(yesterday.tokens, first.back().tokens);
  EXPECT_EQ(yesterday.settings, kSettings);
  EXPECT_EQ(reader->Spins(yesterday.id), first);

  const std::vector<DayResult> days = reader->Days();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].day, "2026-01-05");
  EXPECT_EQ(days[0].spins, 480);
  EXPECT_EQ(days[0].tokens, first.back().tokens);
  EXPECT_EQ(days[1].day, "2026-01-06");
  EXPECT_EQ(days[1].best, 60);
  EXPECT_EQ(SessionTexts(yesterday),
            (std::vector<std::string>{"2026-01-05 09:00", "0:09:37", "480", "950",
                                      std::to_string(first.back().tokens), "4", "9", "2", "on"}));

  // Sampled down to at most so many columns, from the spins (30 columns of
  // 16) or from the blocks of 16 kept beside them (10 of 48, 6 of 80), each
  // column with its extremes, the best win found all the same.
  for (const auto& [wanted, columns] : {std::pair{30, 30u}, std::pair{10, 10u}, std::pair{7, 6u}}) {
    SCOPED_TRACE(wanted);
    const SessionCurve curve = reader->Curve(yesterday.id, wanted);
    ASSERT_EQ(curve.buckets.size(), columns);
    int next = 1;
    for (const CurveBucket& b : curve.buckets) {
      ASSERT_EQ(b.firstSpin, next);
      next = b.lastSpin + 1;
      const auto from = first.begin() + (b.firstSpin - 1), to = first.begin() + b.lastSpin;
      const auto [lo, hi] = std::minmax_element(from, to, [](auto& l, auto& r) { return l.tokens < r.tokens; });
      EXPECT_EQ(b.minTokens, lo->tokens);
      EXPECT_EQ(b.maxTokens, hi->tokens);
    }
    EXPECT_EQ(next, 481);
    EXPECT_EQ(curve.bestSpin, 300);
    EXPECT_EQ(curve.bestWin, 950);
    EXPECT_EQ(curve.bestTokens, first[299].tokens);
  }
  EXPECT_EQ(reader->Curve(today.id, 800).buckets.size(), 2u) << "fewer spins than columns: one each";
  EXPECT_TRUE(reader->Curve(9999, 800).buckets.empty());

  const std::string csv = tmp.Path("out.csv");
  ASSERT_TRUE(reader->ExportCsv({yesterday.id, today.id}, csv, error)) << error;
  const std::string text = ReadAll(csv);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 480 + 2);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "session,session_start,spin,time,token_reading,win,best,tokens,game\r\n");
  EXPECT_NE(text.find("\r\n" + std::to_string(today.id) + ",2026-01-06 09:00:00,2,2026-01-06 09:00:09,760,60,60,35,1\r\n"),
            std::string::npos);
  EXPECT_FALSE(reader->ExportCsv({today.id}, tmp.Path("no/such/folder/out.csv"), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

/// Writes a history of a few spins at `path`.
void WriteSmallHistory(const std::string& path) {
  HistoryStore::Opened h = HistoryStore::Open(path);
  ASSERT_NE(h.store, nullptr) << h.notice;
  h.store->BeginSession(kMorning, kSettings);
  for (int n = 1; n <= 400; ++n) h.store->RecordSpin(Spin(n, kMorning), kSettings);
}

TEST(HistoryStore, ADamagedFileIsSetAsideAndANewHistoryBegun) {
  SKIP_WITHOUT_SQLITE();
  struct Damage {
    const char* what;
    void (*make)(const std::string& path);
  };
  const Damage cases[] = {
      {"no database at all", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "Zembrik settings?"; }},
      {"cut short",
       [](const std::string& p) {
         WriteSmallHistory(p);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
       }},
      {"pages overwritten",
       [](const std::string& p) {
         WriteSmallHistory(p);
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         // Two whole pages past the header, tables' pages among them.
         f.seekp(2 * 4096);
         const std::string junk(2 * 4096, '\x5a');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    TempFolder tmp;
    const std::string path = tmp.Path("history.sqlite");
    d.make(path);
    const std::string before = ReadAll(path);
    HistoryStore::Opened h = HistoryStore::Open(path);
    ASSERT_NE(h.store, nullptr) << h.notice;
    EXPECT_NE(h.notice.find("was damaged"), std::string::npos) << h.notice;
    EXPECT_NE(h.notice.find("a new history begun"), std::string::npos) << h.notice;
    // The damaged file is kept, byte for byte, under the name the notice gives.
    std::string aside;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Dir()))
      if (e.path().filename().string().rfind("history.sqlite.damaged-", 0) == 0 &&
          e.path().filename().string().find("-wal") == std::string::npos)
        aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(h.notice.find(aside), std::string::npos) << h.notice;
    EXPECT_EQ(ReadAll(aside), before);
    h.store->BeginSession(kMorning, kSettings);
    h.store->RecordSpin(Spin(1, kMorning), kSettings);
    h.store->Flush();
    EXPECT_EQ(h.store->FailedWrites(), 0);
    std::string error;
    const auto reader = HistoryReader::Open(path, error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->Sessions().size(), 1u);
  }
}

TEST(HistoryStore, AFolderThatCannotHoldItLeavesThePlayWithoutHistory) {
  SKIP_WITHOUT_SQLITE();
  TempFolder tmp;
  const std::string path = tmp.Path("missing/folder/history.sqlite");
  HistoryStore::Opened h = HistoryStore::Open(path);
  EXPECT_EQ(h.store, nullptr);
  EXPECT_NE(h.notice.find("cannot be kept"), std::string::npos) << h.notice;
  EXPECT_NE(h.notice.find("play goes on without history"), std::string::npos) << h.notice;
  EXPECT_FALSE(std::filesystem::exists(path));
  std::string error;
  EXPECT_EQ(HistoryReader::Open(path, error), nullptr);
  EXPECT_FALSE(error.empty());
}

#ifndef _WIN32
TEST(HistoryStore, KilledWhileWritingKeepsEverySpinUpToTheLastCommitted) {
  SKIP_WITHOUT_SQLITE();
  TempFolder tmp;
  const std::string path = tmp.Path("history.sqlite");
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The writer: tells each spin once it is committed.
      close(fds[0]);
      HistoryStore::Opened h = HistoryStore::Open(path);
      if (!h.store || !h.notice.empty()) _exit(3);
      h.store->BeginSession(kMorning + round * kDay, kSettings);
      for (int n = 1;; ++n) {
        h.store->RecordSpin(Spin(n, kMorning + round * kDay), kSettings);
        h.store->Flush();
        if (h.store->FailedWrites() != 0) _exit(4);
        if (write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
      }
    }
    close(fds[1]);
    // Killed at a different point of its writing each round.
    const int target = 5 + round * 13;
    int told = 0, n = 0;
    while (told < target && read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) told = n;
    usleep(static_cast<useconds_t>(round * 700));
    kill(child, SIGKILL);
    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) told = n;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
    ASSERT_GE(told, target);

    {
      HistoryStore::Opened h = HistoryStore::Open(path);
      ASSERT_NE(h.store, nullptr) << h.notice;
      EXPECT_EQ(h.notice, "") << "the file opens and passes its check";
    }
    std::string error;
    const auto reader = HistoryReader::Open(path, error);
    ASSERT_NE(reader, nullptr) << error;
    const std::vector<SessionRow> sessions = reader->Sessions();
    ASSERT_EQ(sessions.size(), static_cast<std::size_t>(round + 1));
    const std::vector<SpinEntry> spins = reader->Spins(sessions[0].id);
    ASSERT_GE(spins.size(), static_cast<std::size_t>(told)) << "a committed spin was lost";
    ASSERT_LE(spins.size(), static_cast<std::size_t>(told) + 1) << "only the spin in flight may be there untold";
    for (std::size_t i = 0; i < spins.size(); ++i)
      ASSERT_EQ(spins[i], Spin(static_cast<int>(i) + 1, kMorning + round * kDay));
    EXPECT_EQ(sessions[0].spins, static_cast<int>(spins.size())) << "the session row moves with its spins";
    EXPECT_EQ(sessions[0].endMs, spins.back().timeMs);
  }
}
#endif

TEST(HistoryStore, LivesBesideTheSettingsFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/.config/Trufflo/Zembrik.ini", "/home/u/.config/Trufflo/history.sqlite"},
      {"C:\\Games\\Trufflo\\Zembrik.ini", "C:\\Games\\Trufflo\\history.sqlite"},
      {"Zembrik.ini", "history.sqlite"}};
  for (const auto& [ini, history] : cases) EXPECT_EQ(HistoryPathBeside(ini), history) << ini;
  EXPECT_EQ(HistoryPathBeside("/opt/t/Zembrik.ini", kDemoHistoryFileName), "/opt/t/history-sim.sqlite");
}

TEST(HistoryChart, AxisMarksAreRoundWholeAndAtLeastTwo) {
  struct Case {
    double lo, hi;
    int wanted;
    double first, step;
    int count;
  };
  const Case cases[] = {{0, 100, 5, 0, 20, 6},     {-35, 120, 4, 0, 50, 3},   {3, 4, 10, 3, 1, 2},
                        {0, 0, 4, 0, 1, 2},        {1, 4, 7, 1, 1, 4},      {1, 99999, 5, 20000, 20000, 4},
                        {-448000, 0, 2, -250000, 250000, 2}};
  for (const Case& c : cases) {
    const AxisTicks t = NiceTicks(c.lo, c.hi, c.wanted);
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    EXPECT_NEAR(t.first, c.first, 1e-9);
    EXPECT_NEAR(t.step, c.step, 1e-9);
    EXPECT_EQ(t.count, c.count);
  }
}

TEST(HistoryChart, AxisLabelsShortenLargeNumbers) {
  const std::pair<double, const char*> cases[] = {{0, "0"},        {9999, "9999"},  {-448000, "-448k"},
                                                  {12500, "12.5k"}, {2.5e7, "25M"}, {0.5, "0.5"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(AxisLabel(value), text) << value;
}

}  // namespace
}  // namespace trufflo
