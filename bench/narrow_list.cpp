// Narrowing the Browser's list after a keystroke in the filter field. The word lists
// run over a million and over 32,767 stored entries' full forms (disk files in deep
// directories and archive members); each keystroke either narrows on from what the words
// before kept (typing on) or starts again from the whole list (Backspace, a word taken
// away). BrowserNarrowList is the whole step the key runs on a full FileTable: the
// words, the OrderIndex rewritten and the tagged totals counted again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "browser/browser_state.h"
#include "browser/filter_words.h"
#include "browser/narrow.h"
#include "search/tables.h"

namespace {

constexpr int kTableFiles = 32767;

// A full form as a search of a large disk stores it.
std::string FullForm(std::mt19937* random, int i) {
  static const char* const kTops[] = {"PROJECTS", "GAMES", "DOS", "WINDOWS", "UTIL", "DOCS"};
  static const char* const kExtensions[] = {"TXT", "CPP", "H", "EXE", "COM", "ZIP", "DOC", "BAK"};
  std::string text = "C:\\";
  text += kTops[(*random)() % 6];
  text += "\\AREA" + std::to_string((*random)() % 40) + "\\DIR" + std::to_string(i / 50) + "\\";
  std::string name = "F";
  for (int c = static_cast<int>((*random)() % 7); c >= 0; --c) {
    name += static_cast<char>('A' + (*random)() % 26);
  }
  name = name + "." + kExtensions[(*random)() % 8];
  if (i % 9 == 0) return text + "PACK" + std::to_string(i % 97) + ".ZIP(" + name + ")";
  return text + name;
}

struct Lists {
  EntryTexts texts;
  std::vector<uint32_t> whole;
};

const Lists& ListOf(int count) {
  static Lists million, table;
  Lists& lists = count == kTableFiles ? table : million;
  if (lists.whole.empty()) {
    std::mt19937 random(1996);
    for (int i = 0; i < count; ++i) {
      AddEntryText(&lists.texts, FullForm(&random, i));
      lists.whole.push_back(static_cast<uint32_t>(i));
    }
  }
  return lists;
}

// From the whole list: the first key typed, Backspace, a word taken away.
void NarrowFromWhole(benchmark::State& state) {
  const Lists& lists = ListOf(static_cast<int>(state.range(0)));
  const std::vector<std::string> words = FilterWords("area1 zip");
  std::vector<uint32_t> kept;
  for (auto _ : state) {
    kept.clear();
    NarrowEntries(lists.texts, words, lists.whole.data(), lists.whole.size(), &kept);
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetLabel(std::to_string(kept.size()) + " kept");
}
BENCHMARK(NarrowFromWhole)->Arg(1000000)->Arg(kTableFiles)->Unit(benchmark::kMillisecond);

// Typing on: from what "area1" kept to what "area1 zip" keeps.
void NarrowFurther(benchmark::State& state) {
  const Lists& lists = ListOf(static_cast<int>(state.range(0)));
  std::vector<uint32_t> before;
  NarrowEntries(lists.texts, FilterWords("area1"), lists.whole.data(), lists.whole.size(), &before);
  const std::vector<std::string> words = FilterWords("area1 zip");
  std::vector<uint32_t> kept;
  for (auto _ : state) {
    kept.clear();
    NarrowEntries(lists.texts, words, before.data(), before.size(), &kept);
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetLabel(std::to_string(before.size()) + " -> " + std::to_string(kept.size()));
}
BENCHMARK(NarrowFurther)->Arg(1000000)->Arg(kTableFiles)->Unit(benchmark::kMillisecond);

// A full FileTable of 32,767 entries, filled once.
bool FillTable() {
  if (Tables().storedCount == kTableFiles) return true;
  if (!SetUpTables(kTableFiles, 1000)) return false;
  std::mt19937 random(1996);
  DosFindRecord found;
  found.attributes = kAttrArchive;
  for (int i = 0; i < kTableFiles; ++i) {
    std::string form = FullForm(&random, i);
    const size_t cut = form.rfind('\\') + 1;
    if (i % 50 == 0) SetSearchDirectory(form.substr(0, cut));
    found.name = form.substr(cut);
    found.size = random() % 2000000;
    AddFoundFile(found, false);
    if (random() % 10 == 0) EntryAt(Tables().storedCount - 1).flags = kFlagTagged;
  }
  return Tables().storedCount == kTableFiles;
}

// The F3 field's step on a full table, alternating a narrowing from the whole list with
// one that narrows on, so that every iteration changes the list.
void BrowserNarrowList(benchmark::State& state) {
  if (!FillTable()) {
    state.SkipWithError("no table");
    return;
  }
  WidenList();
  NarrowList("area1");
  bool further = true;
  for (auto _ : state) {
    NarrowList(further ? "area1 exe" : "area1");
    further = !further;
    benchmark::DoNotOptimize(Tables().storedCount);
  }
  WidenList();
}
BENCHMARK(BrowserNarrowList)->Unit(benchmark::kMillisecond);

// The first key typed into the field of a whole list: the entries' texts are made, then
// narrowed; widening (Esc) is timed with it.
void BrowserFirstKey(benchmark::State& state) {
  if (!FillTable()) {
    state.SkipWithError("no table");
    return;
  }
  for (auto _ : state) {
    NarrowList("a");
    benchmark::DoNotOptimize(Tables().storedCount);
    WidenList();
  }
}
BENCHMARK(BrowserFirstKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
