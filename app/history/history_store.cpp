#include "app/history/history_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/log.h"

namespace trufflo {

namespace {

// Version 1: the two tables below. A later version's file is left alone.
constexpr int kSchemaVersion = 1;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS sessions("
    " id INTEGER PRIMARY KEY, start INTEGER NOT NULL, end INTEGER NOT NULL,"
    " spins INTEGER NOT NULL, best INTEGER NOT NULL, tokens INTEGER NOT NULL,"
    " speed INTEGER NOT NULL, lines INTEGER NOT NULL, bet INTEGER NOT NULL, halo INTEGER NOT NULL);"
    // Clustered by session and spin: a session's curve is one range scan.
    "CREATE TABLE IF NOT EXISTS spins("
    " session INTEGER NOT NULL, spin INTEGER NOT NULL, time INTEGER NOT NULL, token_reading INTEGER NOT NULL,"
    " win INTEGER NOT NULL, best INTEGER NOT NULL, tokens INTEGER NOT NULL, game INTEGER NOT NULL,"
    " PRIMARY KEY(session, spin)) WITHOUT ROWID;"
    // Each run of kBlockSpins spins summed up as it is written: a long
    // session's curve is read from these, not from every spin.
    "CREATE TABLE IF NOT EXISTS blocks("
    " session INTEGER NOT NULL, block INTEGER NOT NULL, first INTEGER NOT NULL, last INTEGER NOT NULL,"
    " lo INTEGER NOT NULL, hi INTEGER NOT NULL, maxwin INTEGER NOT NULL,"
    " PRIMARY KEY(session, block)) WITHOUT ROWID;";
constexpr int kBlockSpins = 16;

/// A prepared statement, finalised on destruction.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  Statement& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  bool Row() { return stmt_ != nullptr && sqlite3_step(stmt_) == SQLITE_ROW; }
  std::int64_t Int64(int col) const { return sqlite3_column_int64(stmt_, col); }
  int Int(int col) const { return sqlite3_column_int(stmt_, col); }
  std::string Text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t != nullptr ? reinterpret_cast<const char*>(t) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string NowStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

/// Renames a damaged database (and its log) out of the way; the new name, or empty.
std::string SetAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string aside = path + ".damaged-" + NowStamp();
  for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".damaged-" + NowStamp() + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) return {};
  // The log belongs to the damaged file; the shared-memory index is rebuilt.
  if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
  fs::remove(path + "-shm", ec);
  return aside;
}

enum class OpenResult { Ok, Damaged, Failed };

/// Opens `path` read-write, in WAL mode with full syncs, checked and with
/// the tables made; Damaged when the file is no sound database.
OpenResult OpenChecked(SqliteDb& db, const std::string& path, std::string& error) {
  const int rc = sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = db.Error();
    return OpenResult::Failed;
  }
  // Another Trufflo may be writing the same history: its transactions are
  // short, and this connection writes on a thread of its own, so it waits.
  sqlite3_busy_timeout(db.handle, 2000);
  sqlite3_extended_result_codes(db.handle, 1);
  const auto damaged = [&db] {
    const int code = sqlite3_errcode(db.handle) & 0xFF;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
  };
  if (!db.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", &error))
    return damaged() ? OpenResult::Damaged : OpenResult::Failed;
  {
    Statement check(db.handle, "PRAGMA quick_check");
    if (!check) {
      error = db.Error();
      return damaged() ? OpenResult::Damaged : OpenResult::Failed;
    }
    int rows = 0;
    bool ok = true;
    std::string first;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
      const std::string line = check.Text(0);
      if (rows++ == 0) first = line;
      if (line != "ok") ok = false;
    }
    if (step != SQLITE_DONE) {
      error = db.Error();
      return damaged() ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (!ok || rows == 0) {
      error = "the database fails its check (" + first + ")";
      return OpenResult::Damaged;
    }
  }
  int version = 0;
  {
    Statement v(db.handle, "PRAGMA user_version");
    if (v.Row()) version = v.Int(0);
  }
  if (version > kSchemaVersion) {
    error = "it was written by a later version of Trufflo (schema " + std::to_string(version) + ")";
    return OpenResult::Failed;
  }
  // IMMEDIATE: a read turned write in WAL mode fails at once when another
  // connection committed in between, where a write lock taken first waits.
  const std::string make = std::string("BEGIN IMMEDIATE;") + kSchema + "PRAGMA user_version=" +
                           std::to_string(kSchemaVersion) + ";COMMIT;";
  if (!db.Exec(make.c_str(), &error)) {
    db.Exec("ROLLBACK");
    return damaged() ? OpenResult::Damaged : OpenResult::Failed;
  }
  // A file whose tables are not ours is no history of this program.
  Statement probe(db.handle, "SELECT id,start,end,spins,best,tokens,speed,lines,bet,halo FROM sessions LIMIT 0");
  Statement probe2(db.handle, "SELECT session,spin,time,token_reading,win,best,tokens,game FROM spins LIMIT 0");
  if (!probe || !probe2) {
    error = "its tables are not the play history's";
    return OpenResult::Damaged;
  }
  return OpenResult::Ok;
}

}  // namespace

SqliteDb::~SqliteDb() {
  if (handle != nullptr) sqlite3_close_v2(handle);
}

bool SqliteDb::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error != nullptr) *error = message != nullptr ? message : Error();
  sqlite3_free(message);
  return false;
}

std::string SqliteDb::Error() const { return handle != nullptr ? sqlite3_errmsg(handle) : "out of memory"; }

HistoryStore::Opened HistoryStore::Open(const std::string& path) {
  Opened result;
  std::unique_ptr<HistoryStore> store(new HistoryStore);
  store->path_ = path;
  std::string error;
  OpenResult r = OpenChecked(store->db_, path, error);
  if (r == OpenResult::Damaged) {
    store.reset(new HistoryStore);
    store->path_ = path;
    const std::string aside = SetAside(path);
    if (aside.empty()) {
      result.notice = "the play history " + path + " is damaged (" + error +
                      ") and cannot be moved aside; play goes on without history";
      Log().Write("history", result.notice);
      return result;
    }
    result.notice = "the play history " + path + " was damaged (" + error + "); it was kept as " + aside +
                    " and a new history begun";
    std::string again;
    r = OpenChecked(store->db_, path, again);
    if (r != OpenResult::Ok) error = again;
  }
  if (r != OpenResult::Ok || !store->Prepare(&error)) {
    result.notice = (result.notice.empty() ? "" : result.notice + "; ") + "the play history " + path +
                    " cannot be kept (" + error + "); play goes on without history";
    Log().Write("history", result.notice);
    return result;
  }
  if (!result.notice.empty()) Log().Write("history", result.notice);
  store->Start();
  result.store = std::move(store);
  return result;
}

bool HistoryStore::Prepare(std::string* error) {
  const auto prepare = [this](const char* sql, sqlite3_stmt*& stmt) {
    return sqlite3_prepare_v3(db_.handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
  };
  if (prepare("INSERT INTO sessions(start,end,spins,best,tokens,speed,lines,bet,halo) VALUES(?1,?1,0,0,0,?2,?3,?4,?5)",
              insertSession_) &&
      prepare("INSERT OR REPLACE INTO spins(session,spin,time,token_reading,win,best,tokens,game) "
              "VALUES(?1,?2,?3,?4,?5,?6,?7,?8)",
              insertSpin_) &&
      prepare("UPDATE sessions SET end=?2, spins=?3, best=?4, tokens=?5, speed=?6, lines=?7, bet=?8, halo=?9 "
              "WHERE id=?1",
              updateSession_) &&
      prepare(("INSERT INTO blocks VALUES(?1,(?2-1)/" + std::to_string(kBlockSpins) +
               ",?2,?2,?3,?3,?4) ON CONFLICT(session,block) DO UPDATE SET "
               "first=min(first,excluded.first), last=max(last,excluded.last), lo=min(lo,excluded.lo), "
               "hi=max(hi,excluded.hi), maxwin=max(maxwin,excluded.maxwin)")
                  .c_str(),
              upsertBlock_))
    return true;
  if (error != nullptr) *error = db_.Error();
  return false;
}

HistoryStore::~HistoryStore() {
  if (writer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    writer_.join();  // after the last spin handed over is written
  }
  sqlite3_finalize(insertSession_);
  sqlite3_finalize(insertSpin_);
  sqlite3_finalize(updateSession_);
  sqlite3_finalize(upsertBlock_);
}

void HistoryStore::Start() { writer_ = std::thread([this] { Writer(); }); }

void HistoryStore::BeginSession(std::int64_t startMs, const SessionSettings& settings) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(Pending{true, startMs, {}, settings});
  wake_.notify_one();
}

void HistoryStore::RecordSpin(const SpinEntry& s, const SessionSettings& settings) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(Pending{false, 0, s, settings});
  wake_.notify_one();
}

void HistoryStore::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

std::int64_t HistoryStore::SessionId() {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessionId_;
}

int HistoryStore::FailedWrites() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failedWrites_;
}

void HistoryStore::Writer() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and all is written
    const Pending p = queue_.front();
    queue_.pop_front();
    if (p.begin) {
      // The row is made with the first spin: a run that counts none leaves nothing.
      sessionStart_ = p.startMs;
      sessionId_ = 0;
    } else {
      writing_ = true;
      lock.unlock();
      Write(p.spin, p.settings);
      lock.lock();
      writing_ = false;
    }
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

void HistoryStore::Write(const SpinEntry& s, const SessionSettings& settings) {
  const auto run = [](sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  };
  const auto failed = [this, &s](const std::string& why) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++failedWrites_;
    }
    Log().Write("history", "spin " + std::to_string(s.spin) + " not kept: " + why);
  };
  std::string error;
  if (!db_.Exec("BEGIN IMMEDIATE", &error)) {
    failed(error);
    return;
  }
  bool ok = true;
  std::int64_t session = 0;
  std::int64_t sessionStart = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    session = sessionId_;
    sessionStart = sessionStart_;
  }
  if (session == 0) {
    sqlite3_bind_int64(insertSession_, 1, sessionStart != 0 ? sessionStart : s.timeMs);
    sqlite3_bind_int(insertSession_, 2, settings.speed);
    sqlite3_bind_int(insertSession_, 3, settings.lines);
    sqlite3_bind_int(insertSession_, 4, settings.bet);
    sqlite3_bind_int(insertSession_, 5, settings.halo ? 1 : 0);
    ok = run(insertSession_);
    session = sqlite3_last_insert_rowid(db_.handle);
  }
  if (ok) {
    sqlite3_stmt* i = insertSpin_;
    sqlite3_bind_int64(i, 1, session);
    sqlite3_bind_int(i, 2, s.spin);
    sqlite3_bind_int64(i, 3, s.timeMs);
    sqlite3_bind_int(i, 4, s.tokenReading);
    sqlite3_bind_int(i, 5, s.win);
    sqlite3_bind_int(i, 6, s.best);
    sqlite3_bind_int(i, 7, s.tokens);
    sqlite3_bind_int(i, 8, s.game);
    ok = run(i);
  }
  if (ok) {
    sqlite3_stmt* b = upsertBlock_;
    sqlite3_bind_int64(b, 1, session);
    sqlite3_bind_int(b, 2, s.spin);
    sqlite3_bind_int(b, 3, s.tokens);
    sqlite3_bind_int(b, 4, s.win);
    ok = run(b);
  }
  if (ok) {
    sqlite3_stmt* u = updateSession_;
    sqlite3_bind_int64(u, 1, session);
    sqlite3_bind_int64(u, 2, s.timeMs);
    sqlite3_bind_int(u, 3, s.spin);
    sqlite3_bind_int(u, 4, s.best);
    sqlite3_bind_int(u, 5, s.tokens);
    sqlite3_bind_int(u, 6, settings.speed);
    sqlite3_bind_int(u, 7, settings.lines);
    sqlite3_bind_int(u, 8, settings.bet);
    sqlite3_bind_int(u, 9, settings.halo ? 1 : 0);
    ok = run(u);
  }
  if (ok && db_.Exec("COMMIT", &error)) {
    std::lock_guard<std::mutex> lock(mutex_);
    sessionId_ = session;
    return;
  }
  if (error.empty()) error = db_.Error();
  db_.Exec("ROLLBACK");
  failed(error);
}

bool HistoryBuiltIn() { return true; }

std::unique_ptr<HistoryReader> HistoryReader::Open(const std::string& path, std::string& error) {
  std::unique_ptr<HistoryReader> reader(new HistoryReader);
  if (sqlite3_open_v2(path.c_str(), &reader->db_.handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = reader->db_.Error();
    return nullptr;
  }
  sqlite3_busy_timeout(reader->db_.handle, 250);
  Statement probe(reader->db_.handle, "SELECT id FROM sessions LIMIT 0");
  if (!probe) {
    error = reader->db_.Error();
    return nullptr;
  }
  return reader;
}

HistoryReader::~HistoryReader() = default;

std::vector<SessionRow> HistoryReader::Sessions() {
  std::vector<SessionRow> rows;
  Statement q(db_.handle, "SELECT id,start,end,spins,best,tokens,speed,lines,bet,halo FROM sessions ORDER BY id DESC");
  while (q.Row()) {
    rows.push_back(SessionRow{q.Int64(0), q.Int64(1), q.Int64(2), q.Int(3), q.Int(4), q.Int(5),
                              SessionSettings{q.Int(6), q.Int(7), q.Int(8), q.Int(9) != 0}});
  }
  return rows;
}

SessionCurve HistoryReader::Curve(std::int64_t session, int maxBuckets) {
  SessionCurve curve;
  int spins = 0;
  {
    Statement n(db_.handle, "SELECT MAX(spin) FROM spins WHERE session=?1");
    n.Bind(1, session);
    if (n.Row()) spins = n.Int(0);
  }
  if (spins <= 0) return curve;
  const int columns = std::max(1, maxBuckets);
  const auto keepBest = [&curve](int spin, int tokens, int win) {
    if (win > curve.bestWin) {
      curve.bestWin = win;
      curve.bestSpin = spin;
      curve.bestTokens = tokens;
    }
  };
  if (spins > columns * kBlockSpins && CurveFromBlocks(session, spins, columns, curve)) return curve;
  curve = SessionCurve{};
  const int width = std::max(1, (spins + columns - 1) / columns);
  // One pass along the session's rows in spin order (the table's own
  // order, so no sorting): each column keeps only its extremes, and the
  // window gets one row per column, never one per spin.
  Statement q(db_.handle, "SELECT spin, tokens, win FROM spins WHERE session=?1 ORDER BY spin");
  q.Bind(1, session);
  curve.buckets.reserve(static_cast<std::size_t>(std::min(columns, spins)));
  int bucket = -1;
  while (q.Row()) {
    const int spin = q.Int(0), tokens = q.Int(1), win = q.Int(2);
    const int b = (spin - 1) / width;
    if (b != bucket || curve.buckets.empty()) {
      bucket = b;
      curve.buckets.push_back(CurveBucket{spin, spin, tokens, tokens, win});
    } else {
      CurveBucket& c = curve.buckets.back();
      c.lastSpin = spin;
      c.minTokens = std::min(c.minTokens, tokens);
      c.maxTokens = std::max(c.maxTokens, tokens);
      c.maxWin = std::max(c.maxWin, win);
    }
    keepBest(spin, tokens, win);
  }
  return curve;
}

bool HistoryReader::CurveFromBlocks(std::int64_t session, int spins, int columns, SessionCurve& curve) {
  Statement q(db_.handle, "SELECT block, first, last, lo, hi, maxwin FROM blocks WHERE session=?1 ORDER BY block");
  q.Bind(1, session);
  std::vector<CurveBucket> blocks;
  while (q.Row()) blocks.push_back(CurveBucket{q.Int(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5)});
  // Blocks missing (a history written before they were kept): the spins then.
  if (blocks.empty() || blocks.back().lastSpin != spins) return false;
  const std::size_t width = (blocks.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
  const CurveBucket* best = nullptr;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const CurveBucket& b = blocks[i];
    if (i % width == 0) {
      curve.buckets.push_back(b);
    } else {
      CurveBucket& c = curve.buckets.back();
      c.lastSpin = b.lastSpin;
      c.minTokens = std::min(c.minTokens, b.minTokens);
      c.maxTokens = std::max(c.maxTokens, b.maxTokens);
      c.maxWin = std::max(c.maxWin, b.maxWin);
    }
    if (b.maxWin > 0 && (best == nullptr || b.maxWin > best->maxWin)) best = &b;
  }
  if (best != nullptr) {
    // The first spin of the best block that won its most.
    Statement w(db_.handle,
                "SELECT spin, win, tokens FROM spins WHERE session=?1 AND spin BETWEEN ?2 AND ?3 AND win=?4 "
                "ORDER BY spin LIMIT 1");
    w.Bind(1, session).Bind(2, best->firstSpin).Bind(3, best->lastSpin).Bind(4, best->maxWin);
    if (w.Row()) {
      curve.bestSpin = w.Int(0);
      curve.bestWin = w.Int(1);
      curve.bestTokens = w.Int(2);
    }
  }
  return true;
}

std::vector<DayResult> HistoryReader::Days() {
  std::vector<DayResult> days;
  Statement q(db_.handle,
              "SELECT date(start/1000,'unixepoch') AS d, COUNT(*), SUM(spins), SUM(tokens), MAX(best) FROM sessions "
              "GROUP BY d ORDER BY d");
  while (q.Row()) days.push_back(DayResult{q.Text(0), q.Int(1), q.Int64(2), q.Int64(3), q.Int(4)});
  return days;
}

std::vector<SpinEntry> HistoryReader::Spins(std::int64_t session) {
  std::vector<SpinEntry> spins;
  Statement q(db_.handle,
              "SELECT time,spin,token_reading,win,best,tokens,game FROM spins WHERE session=?1 ORDER BY spin");
  q.Bind(1, session);
  while (q.Row()) spins.push_back(SpinEntry{q.Int64(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5), q.Int(6)});
  return spins;
}

bool HistoryReader::ExportCsv(const std::vector<std::int64_t>& sessions, const std::string& path,
                              std::string& error) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  out << "session,session_start,spin,time,token_reading,win,best,tokens,game\r\n";
  Statement start(db_.handle, "SELECT start FROM sessions WHERE id=?1");
  for (const std::int64_t id : sessions) {
    sqlite3_reset(start.get());
    start.Bind(1, id);
    const std::string began = start.Row() ? FormatLocalMillis(start.Int64(0)) : "";
    for (const SpinEntry& s : Spins(id)) {
      out << id << ',' << began << ',' << s.spin << ',' << FormatLocalMillis(s.timeMs) << ',' << s.tokenReading << ','
          << s.win << ',' << s.best << ',' << s.tokens << ',' << s.game << "\r\n";
    }
  }
  out.flush();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace trufflo
