// Sorting a full table for the Browser: 32767 hits in 650 directories, with names,
// extensions, sizes, dates and tags spread as a real disk has them, sorted by every key
// in both orders from the same shuffled order each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/random_hits.h"
#include "bench/sort_runs.h"
#include "search/sort.h"
#include "search/tables.h"

namespace {

constexpr int kFiles = 32767;
constexpr int kDirectories = 650;

std::vector<OrderSlot> shuffled;

void FillOnce() {
  if (!shuffled.empty()) return;
  if (!SetUpTables(kFiles, kDirectories)) return;
  std::mt19937 random(1996);
  AddRandomHits(kFiles, kFiles / kDirectories + 1, "C:\\PROJECTS\\", random);
  shuffled.assign(OrderIndex(), OrderIndex() + Tables().storedCount);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
}

void SortTable(benchmark::State& state) {
  FillOnce();
  if (Tables().storedCount != kFiles) {
    state.SkipWithError("the table was not filled");
    return;
  }
  SortFromShuffled(state, shuffled);
}
BENCHMARK(SortTable)
    ->ArgsProduct({{'N', 'E', 'D', 'S', 'P', 'T'}, {'A', 'D'}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
