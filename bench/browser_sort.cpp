// Sorting a full table for the Browser: 32767 hits in 650 directories, with names,
// extensions, sizes, dates and tags spread as a real disk has them, sorted by every key
// in both orders from the same shuffled order each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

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
  const char* extensions[] = {"TXT", "CPP", "H", "EXE", "COM", "ZIP", "DOC", "", "BAK", "C"};
  DosFindRecord found;
  found.attributes = kAttrArchive;
  for (int i = 0; i < kFiles; ++i) {
    if (i % (kFiles / kDirectories + 1) == 0) {
      SetSearchDirectory("C:\\PROJECTS\\AREA" + std::to_string(random() % 40) + "\\DIR" +
                         std::to_string(i) + "\\");
    }
    std::string name = "F";
    for (int c = random() % 7; c >= 0; --c) name += static_cast<char>('A' + random() % 26);
    const char* extension = extensions[random() % std::size(extensions)];
    if (*extension) name = name + "." + extension;
    found.name = name;
    found.size = random() % 5 == 0 ? 0 : random() % 2000000;
    found.date =
        PackDosDate(1990 + static_cast<int>(random() % 30), 1 + random() % 12, 1 + random() % 28);
    found.time = PackDosTime(static_cast<int>(random() % 24), static_cast<int>(random() % 60), 0);
    AddFoundFile(found, false);
    if (random() % 10 == 0) EntryAt(Tables().storedCount - 1).flags = kFlagTagged;
  }
  shuffled.assign(OrderIndex(), OrderIndex() + Tables().storedCount);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
}

void SortTable(benchmark::State& state) {
  FillOnce();
  if (Tables().storedCount != kFiles) {
    state.SkipWithError("the table was not filled");
    return;
  }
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
BENCHMARK(SortTable)
    ->ArgsProduct({{'N', 'E', 'D', 'S', 'P', 'T'}, {'A', 'D'}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
