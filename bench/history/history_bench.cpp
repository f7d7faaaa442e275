// The play history's costs. A spin as the play step pays for it (handed to
// the store's writer) against the 301 ms play step: "step %" is its share;
// and the spin committed with its syncs on the build's disk, off the step.
// Opening a 100,000-spin history as the History window does (the sessions,
// the newest session's curve in 800 columns, the days), with all of it in
// one session or the newest of 20 holding half of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/history/history_store.h"
#include "bench/history/history_fill.h"
#include "ui/settings/settings.h"

namespace trufflo {
namespace {

const std::string kDir = TRUFFLO_BENCH_DIR;

/// A new, empty history with one session begun; no store (the benchmark
/// skipped, saying why) when it cannot be opened.
HistoryStore::Opened FreshSession(benchmark::State& state, const SessionSettings& settings) {
  const std::string path = kDir + "/record_spin.sqlite";
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  HistoryStore::Opened h = HistoryStore::Open(path);
  if (!h.store) {
    state.SkipWithError(h.notice.c_str());
    return h;
  }
  h.store->BeginSession(1, settings);
  return h;
}

/// What a counted spin costs the play step: handing it to the store's
/// writer, with the writer idle as it is between two spins (each spin is
/// committed, untimed, before the next).
void BM_RecordSpin_PlayStep(benchmark::State& state) {
  const SessionSettings settings{4, 0, 0, true};
  HistoryStore::Opened h = FreshSession(state, settings);
  if (!h.store) return;
  int n = 0;
  double total = 0;
  for (auto _ : state) {
    ++n;
    const auto start = std::chrono::steady_clock::now();
    h.store->RecordSpin(SpinEntry{1000LL + n * 1204, n, 5000 + n, n % 5, 4, n, 1}, settings);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
    h.store->Flush();
  }
  if (h.store->FailedWrites() != 0) state.SkipWithError("spins not written");
  state.counters["step %"] = n > 0 ? total * 1000.0 / n * 100.0 / kPlayPaceUnitMs : 0.0;
}
BENCHMARK(BM_RecordSpin_PlayStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(500);

/// A spin handed over and committed with its syncs, on the writer's thread:
/// how long until it is on the disk (it must stay well inside a play step).
void BM_RecordSpin_Committed(benchmark::State& state) {
  const SessionSettings settings{4, 0, 0, true};
  HistoryStore::Opened h = FreshSession(state, settings);
  if (!h.store) return;
  int n = 0;
  for (auto _ : state) {
    ++n;
    h.store->RecordSpin(SpinEntry{1000LL + n * 1204, n, 5000 + n, n % 5, 4, n, 1}, settings);
    h.store->Flush();
  }
  if (h.store->FailedWrites() != 0) state.SkipWithError("spins not written");
}
BENCHMARK(BM_RecordSpin_Committed)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_OpenAsTheWindowDoes(benchmark::State& state) {
  const int sessions = static_cast<int>(state.range(0));
  const int newest = sessions == 1 ? 100000 : 50000;
  const std::string path = kDir + "/history_100k_" + std::to_string(sessions) + ".sqlite";
  std::string error;
  if (!bench::FillHistory(path, sessions, 100000, newest, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::size_t columns = 0;
  for (auto _ : state) {
    const auto reader = HistoryReader::Open(path, error);
    const std::vector<SessionRow> rows = reader->Sessions();
    const SessionCurve curve = reader->Curve(rows.front().id, 800);
    const std::vector<DayResult> days = reader->Days();
    columns = curve.buckets.size();
    benchmark::DoNotOptimize(days.data());
  }
  state.counters["columns"] = static_cast<double>(columns);
}
BENCHMARK(BM_OpenAsTheWindowDoes)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

/// What a start of the program costs with a 100,000-spin history: its check.
void BM_StoreOpenWithCheck(benchmark::State& state) {
  const std::string path = kDir + "/history_100k_20.sqlite";
  std::string error;
  if (!bench::FillHistory(path, 20, 100000, 50000, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    HistoryStore::Opened h = HistoryStore::Open(path);
    if (!h.store) state.SkipWithError(h.notice.c_str());
  }
}
BENCHMARK(BM_StoreOpenWithCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace trufflo
