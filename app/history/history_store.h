#pragma once
// The play history kept in an SQLite database ("history.sqlite" beside the
// settings file): the writer the core records through, and the reader the
// History windows and the CSV export use. Each spin is one transaction in
// write-ahead-log mode with full syncs, so a crash or a power cut loses at
// most the spin being written and leaves a database that opens. The syncs
// wait on the disk, so they are made on a thread of the store's own: the
// play step only hands the spin over.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/control/play_history.h"

struct sqlite3;
struct sqlite3_stmt;

namespace trufflo {

/// Whether this build can keep a history at all (it was built with SQLite).
bool HistoryBuiltIn();

/// The database's name in the settings file's folder.
inline constexpr const char* kHistoryFileName = "history.sqlite";
/// The simulated demo's own (its virtual days are not the user's).
inline constexpr const char* kDemoHistoryFileName = "history-sim.sqlite";
/// The history `name`'s path beside the settings file `iniPath`.
std::string HistoryPathBeside(const std::string& iniPath, const char* name = kHistoryFileName);

/// An open SQLite connection and its prepared statements, closed on destruction.
class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;
  sqlite3* handle = nullptr;
  /// Runs statements without results; false with the reason in *error.
  bool Exec(const char* sql, std::string* error = nullptr);
  /// The connection's last error text.
  std::string Error() const;
};

class HistoryStore final : public PlayHistory {
 public:
  struct Opened {
    /// Null when no history can be kept.
    std::unique_ptr<HistoryStore> store;
    /// What the user must be told: a damaged file set aside, or why no
    /// history is kept. Empty when all went well.
    std::string notice;
  };
  /// Opens (or creates) the database at `path`. A file that is no database
  /// or fails its check is renamed to "<path>.damaged-<date>-<time>" and a
  /// new one started; when even that fails the play goes on without history.
  static Opened Open(const std::string& path);
  ~HistoryStore() override;

  void BeginSession(std::int64_t startMs, const SessionSettings& settings) override;
  /// Hands the spin to the store's writer, which commits it at once.
  void RecordSpin(const SpinEntry& spin, const SessionSettings& settings) override;
  /// Waits until every spin handed over is committed (or failed).
  void Flush();

  const std::string& Path() const { return path_; }
  /// The present session's row id; 0 before its first spin is committed.
  std::int64_t SessionId();
  /// Spins that could not be written (the reason is logged, "history").
  int FailedWrites();

 private:
  /// A session's start or a spin, in the order play told them.
  struct Pending {
    bool begin = false;
    std::int64_t startMs = 0;
    SpinEntry spin;
    SessionSettings settings;
  };
  HistoryStore() = default;
  bool Prepare(std::string* error);
  void Start();
  void Writer();
  void Write(const SpinEntry& spin, const SessionSettings& settings);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Pending> queue_;
  bool writing_ = false;
  bool stop_ = false;
  std::thread writer_;

  std::string path_;
  SqliteDb db_;
  sqlite3_stmt* insertSession_ = nullptr;
  sqlite3_stmt* insertSpin_ = nullptr;
  sqlite3_stmt* updateSession_ = nullptr;
  sqlite3_stmt* upsertBlock_ = nullptr;
  std::int64_t sessionStart_ = 0;
  std::int64_t sessionId_ = 0;
  int failedWrites_ = 0;
};

/// One session as the list shows it.
struct SessionRow {
  std::int64_t id = 0;
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  int spins = 0;
  int best = 0;
  int tokens = 0;
  SessionSettings settings;
};

/// A run of consecutive spins drawn as one column of the chart.
struct CurveBucket {
  int firstSpin = 0;
  int lastSpin = 0;
  int minTokens = 0;
  int maxTokens = 0;
  int maxWin = 0;
};

/// A session's tokens over its spins, at most so many buckets, and where its best win was.
struct SessionCurve {
  std::vector<CurveBucket> buckets;
  /// The first spin with the session's largest win; 0 when nothing was won.
  int bestSpin = 0;
  int bestWin = 0;
  int bestTokens = 0;
};

/// The sessions that started on one calendar day.
struct DayResult {
  std::string day;  ///< "YYYY-MM-DD"
  int sessions = 0;
  std::int64_t spins = 0;
  std::int64_t tokens = 0;
  int best = 0;
};

class HistoryReader {
 public:
  /// Opens the database at `path` for reading; null with the reason in error.
  static std::unique_ptr<HistoryReader> Open(const std::string& path, std::string& error);
  ~HistoryReader();

  /// Newest first.
  std::vector<SessionRow> Sessions();
  /// Sampled down to at most `maxBuckets` columns (at least 1) in the database.
  SessionCurve Curve(std::int64_t session, int maxBuckets);
  /// Oldest day first.
  std::vector<DayResult> Days();
  /// Every spin of a session, in order.
  std::vector<SpinEntry> Spins(std::int64_t session);
  /// Writes the spins of `sessions` as CSV to `path`; false with the reason in error.
  bool ExportCsv(const std::vector<std::int64_t>& sessions, const std::string& path, std::string& error);

 private:
  HistoryReader() = default;
  /// A long session's curve from its blocks of spins; false when they are not all there.
  bool CurveFromBlocks(std::int64_t session, int spins, int columns, SessionCurve& curve);
  SqliteDb db_;
};

/// "YYYY-MM-DD HH:MM:SS" of a local-milliseconds time.
std::string FormatLocalMillis(std::int64_t ms);

}  // namespace trufflo
