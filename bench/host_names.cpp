// What the host layer costs a search: a directory listing with its DOS names, a walk's
// find-first/find-next over it, and resolving a deep DOS path through the cached maps.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/drives.h"
#include "platform/far_memory.h"
#include "platform/find.h"
#include "platform/host_paths.h"
#include "platform/name_map.h"

namespace {

// C: on a temporary tree: one directory of `files` files (a tenth colliding in case) and
// a chain of eight nested directories.
struct Tree {
  std::string root;
  explicit Tree(int files) {
    char pattern[] = "/tmp/kob-bench-XXXXXX";
    root = mkdtemp(pattern);
    mkdir((root + "/big").c_str(), 0755);
    for (int i = 0; i < files; ++i) {
      const std::string name = "File" + std::to_string(i) + (i % 10 ? ".txt" : ".TXT");
      std::ofstream(root + "/big/" + name) << i;
      if (i % 10 == 0) std::ofstream(root + "/big/file" + std::to_string(i) + ".txt") << i;
    }
    std::string deep = root;
    for (int level = 0; level < 8; ++level)
      mkdir((deep += "/Level" + std::to_string(level)).c_str(), 0755);
    setenv("KOB_DRIVES", ("C=" + root + ":local").c_str(), 1);
    InitDrives(true);
  }
  ~Tree() { system(("rm -rf '" + root + "'").c_str()); }
};

void BM_ListDirectoryCold(benchmark::State& state) {
  Tree tree(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ForgetAllDirectories();
    benchmark::DoNotOptimize(ListDirectory(tree.root + "/big"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListDirectoryCold)->Arg(1000)->Arg(10000);

void BM_FindAllMatching(benchmark::State& state) {
  Tree tree(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DosFindRecord record;
    int found = 0;
    for (int r = DosFindFirst("C:\\BIG\\*.TXT", 0x27, &record); r == 0; r = DosFindNext(&record))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindAllMatching)->Arg(1000)->Arg(10000);

void BM_FindNoneMatching(benchmark::State& state) {
  Tree tree(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DosFindRecord record;
    benchmark::DoNotOptimize(DosFindFirst("C:\\BIG\\*.ZIP", 0x27, &record));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindNoneMatching)->Arg(10000);

void BM_ResolveDeepPath(benchmark::State& state) {
  Tree tree(10);
  std::string dos = "C:";
  for (int level = 0; level < 8; ++level) dos += "\\LEVEL" + std::to_string(level);
  dos += "\\NEW.TXT";
  sleep(1);  // let the directories age past the cache's racy window
  for (auto _ : state) {
    std::string host;
    benchmark::DoNotOptimize(HostPathOf(dos, &host));
  }
}
BENCHMARK(BM_ResolveDeepPath);

void BM_FarAllocateAndFree(benchmark::State& state) {
  InitFarMemory(true);
  for (auto _ : state) {
    void* blocks[16];
    for (void*& block : blocks) block = FarAllocate(1000);
    for (void* block : blocks) FarFree(block);
  }
  state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_FarAllocateAndFree);

}  // namespace

BENCHMARK_MAIN();
