#include "bench/history/history_fill.h"

#include <sqlite3.h>

#include <filesystem>

#include "app/history/history_store.h"

namespace trufflo::bench {

bool FillHistory(const std::string& path, int sessions, int spins, int newestSpins, std::string& error) {
  if (std::filesystem::exists(path)) return true;
  {
    // The tables as the store makes them.
    HistoryStore::Opened h = HistoryStore::Open(path);
    if (!h.store) {
      error = h.notice;
      return false;
    }
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* session = nullptr;
  sqlite3_stmt* spin = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO sessions VALUES(?1,?2,?3,?4,?5,?6,4,0,0,1)", -1, &session, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO spins VALUES(?1,?2,?3,?4,?5,?6,?7,?8)", -1, &spin, nullptr);
  const std::int64_t firstDay = 20400LL * 86400000 + 9 * 3600000;
  unsigned seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int s = 1; s <= sessions; ++s) {
    const int n = s == sessions ? newestSpins : (spins - newestSpins) / std::max(1, sessions - 1);
    const std::int64_t start = firstDay + (s - 1) * 86400000LL;
    int tokens = 0, best = 0, game = 1;
    std::int64_t t = start;
    for (int i = 1; i <= n; ++i) {
      const unsigned r = next() % 1000;
      const int win = r < 600 ? 0 : (r < 950 ? 20 : (r < 998 ? 100 : 2000));
      tokens += win - 25;
      best = std::max(best, win);
      t += 1204;
      if (r == 7) ++game;
      sqlite3_bind_int64(spin, 1, s);
      sqlite3_bind_int(spin, 2, i);
      sqlite3_bind_int64(spin, 3, t);
      sqlite3_bind_int(spin, 4, 100000 + tokens);
      sqlite3_bind_int(spin, 5, win);
      sqlite3_bind_int(spin, 6, best);
      sqlite3_bind_int(spin, 7, tokens);
      sqlite3_bind_int(spin, 8, game);
      sqlite3_step(spin);
      sqlite3_reset(spin);
    }
    sqlite3_bind_int64(session, 1, s);
    sqlite3_bind_int64(session, 2, start);
    sqlite3_bind_int64(session, 3, t);
    sqlite3_bind_int(session, 4, n);
    sqlite3_bind_int(session, 5, best);
    sqlite3_bind_int(session, 6, tokens);
    sqlite3_step(session);
    sqlite3_reset(session);
  }
  sqlite3_finalize(session);
  sqlite3_finalize(spin);
  // The blocks the store keeps as it writes.
  sqlite3_exec(db,
               "INSERT INTO blocks SELECT session, (spin-1)/16, MIN(spin), MAX(spin), MIN(tokens), MAX(tokens), "
               "MAX(win) FROM spins GROUP BY session, (spin-1)/16",
               nullptr, nullptr, nullptr);
  const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) error = sqlite3_errmsg(db);
  sqlite3_close(db);
  return ok;
}

}  // namespace trufflo::bench
