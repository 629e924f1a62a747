// The format engine on the list line of a written list and on a status message.
#include <benchmark/benchmark.h>

#include "screen/format.h"

namespace {

void FormatListLine(benchmark::State& state) {
  char line[160];
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatToBuffer(line, "%8ld  %-8.8s  %-8.8s %-4.4s %s\n", 1234567L,
                                            "03-14-96", "12:30", "A", "C:\\X.TXT"));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatListLine);

void FormatThousands(benchmark::State& state) {
  char line[80];
  uint64_t total = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatToBuffer(line, "[TOT=%,lu]", total += 104729));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatThousands);

}  // namespace

BENCHMARK_MAIN();
