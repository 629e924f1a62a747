// Filling the FileTable as a large search does: 32767 hits over directories of 50 files,
// with a member run every tenth directory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "search/tables.h"

namespace {

// Each iteration sets up tables for `files` entries and twice the directory count, fills them,
// reads storedCount so the fill is kept, and frees them; set-up and free are timed with the adds.
void FillTable(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  std::vector<std::string> directories;
  // The <= makes one more directory than used: for 3000 files d runs 0 to 60, while i / 50 reaches
  // only 59.
  for (int d = 0; d <= files / 50; ++d)
    directories.push_back("C:\\SRC\\D" + std::to_string(d) + "\\");
  DosFindRecord found;
  found.size = 4096;
  found.attributes = kAttrArchive;
  DosFindRecord archive = found;
  archive.name = "PACK.ZIP";
  MemberRecord member;
  member.name = "MEMBER.TXT";
  member.size = 100;
  for (auto _ : state) {
    if (!SetUpTables(files, static_cast<int>(directories.size()) * 2)) {
      state.SkipWithError("SetUpTables failed");
      return;
    }
    for (int i = 0; i < files; ++i) {
      if (i % 50 == 0) SetSearchDirectory(directories[i / 50]);
      found.name = "FILE" + std::to_string(i) + ".CPP";
      // One archive member per 500 files, at the second file of every tenth directory: i = 1, 501,
      // 1001, so 3000 files give 6 members.
      if (i % 500 == 1) {
        AddArchiveMember(archive, member);
      } else {
        AddFoundFile(found, false);
      }
    }
    benchmark::DoNotOptimize(Tables().storedCount);
    FreeTables();
  }
  state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(FillTable)->Arg(3000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
