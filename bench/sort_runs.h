// The timed part of the sort benchmarks: the key and order from the benchmark's two
// arguments, then the stored hits sorted again from the same shuffled order each run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search/sort.h"
#include "search/tables.h"

inline void SortFromShuffled(benchmark::State& state, const std::vector<OrderSlot>& shuffled) {
  SetSortKey(static_cast<char>(state.range(0)));
  SetSortOrder(static_cast<char>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(shuffled.begin(), shuffled.end(), OrderIndex());
    state.ResumeTiming();
    SortEntries();
    benchmark::DoNotOptimize(OrderIndex()[0]);
  }
  state.SetLabel(std::string(1, gSort.key) + gSort.order);
}
