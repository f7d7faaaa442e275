// Cost of one halo pattern search over a full slot window: the best case
// (match in the second window tested) and the worst (no match, every window
// tested).
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "recog/engine.h"

namespace {

using trufflo::CellList;
using trufflo::Point;

CellList Cells(std::initializer_list<int> values) {
  CellList cells;
  int index = 0;
  for (int v : values) {
    cells.emplace_back(v, 100 + 40 * (index % trufflo::kColumns), 300 + 40 * (index / trufflo::kColumns));
    ++index;
  }
  return cells;
}

void RunSearch(benchmark::State& state, const CellList& cells) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(trufflo::FindHaloMove(cells, Point{7, 11}));
  }
}

void BM_HaloSearchNoMove(benchmark::State& state) {
  RunSearch(state, Cells({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
}
BENCHMARK(BM_HaloSearchNoMove);

void BM_HaloSearchFound(benchmark::State& state) {
  RunSearch(state, Cells({1, 1, 2, 3, 0, 3, 0, 1, 2, 2, 0, 2, 2, 1, 3}));
}
BENCHMARK(BM_HaloSearchFound);

}  // namespace
