// A million stored hits in the tables that grow without KOB.CFG: what they cost in
// memory (bytes per hit, the process's peak) and how long one sort of the Browser (F9)
// takes on them, for the keys a user picks most.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/random_hits.h"
#include "bench/sort_runs.h"
#include "search/sort.h"
#include "search/tables.h"

namespace {

constexpr int kHits = 1000000;
constexpr int kPerDirectory = 40;  // 25,000 directories

std::vector<OrderSlot> shuffled;
double bytesPerHit = 0;

// The resident set in bytes, from /proc.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096;
}

double PeakBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

void FillOnce() {
  if (!shuffled.empty()) return;
  const double before = ResidentBytes();
  if (!SetUpGrowingTables()) return;
  std::mt19937 random(1996);
  AddRandomHits(kHits, kPerDirectory, "C:\\HOME\\", random);
  bytesPerHit = (ResidentBytes() - before) / kHits;
  shuffled.assign(OrderIndex(), OrderIndex() + Tables().storedCount);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
}

void SortMillion(benchmark::State& state) {
  FillOnce();
  if (Tables().storedCount != kHits) {
    state.SkipWithError("the table was not filled");
    return;
  }
  SortFromShuffled(state, shuffled);
  state.counters["bytes_per_hit"] = bytesPerHit;
  state.counters["peak_MB"] = PeakBytes() / 1e6;
}
BENCHMARK(SortMillion)
    ->ArgsProduct({{'N', 'E', 'D', 'S', 'P'}, {'A'}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
