// One swapped-out run of a program (coreutils true) with the program's far memory
// holding `range(0)` MB of blocks, for each swap target: what every command from the
// Browser and every file of a text search pays.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "launch/launcher.h"
#include "platform/drives.h"
#include "platform/ems_manager.h"
#include "platform/environment.h"
#include "platform/far_memory.h"
#include "platform/xms_manager.h"

namespace {

void SetUpMachine(int megabytes, std::vector<void*>* blocks) {
  static std::string root = [] {
    char directory[] = "/tmp/kob-bench-swap-XXXXXX";
    return std::string(mkdtemp(directory));
  }();
  chdir(root.c_str());
  setenv("KOB_DRIVES", ("C=" + root + ";U=/usr/bin").c_str(), 1);
  setenv("KOB_XMS", "262144", 1);
  setenv("KOB_EMS", "262144", 1);
  InitDrives(true);
  XmsReset();
  InitEmsManager(true);
  InitFarMemory(true);
  DosSetEnv("PATH", "U:\\");
  DosSetEnv("TMP", "C:\\");
  for (int i = 0; i < megabytes; ++i) {
    void* block = FarAllocate(65536);  // 1 MB
    memset(block, i, 1 << 20);
    blocks->push_back(block);
  }
}

void Spawn(benchmark::State& state, uint16_t options) {
  std::vector<void*> blocks;
  SetUpMachine(static_cast<int>(state.range(0)), &blocks);
  for (auto _ : state) {
    uint16_t result = RunProgram("TRUE", "", options, 65535, nullptr);
    if (result != 0) state.SkipWithError("the child did not run");
  }
  for (void* block : blocks) FarFree(block);
}

void BM_SwapToDisk(benchmark::State& state) {
  Spawn(state, kSwapDisk);
}
void BM_SwapToExtendedMemory(benchmark::State& state) {
  Spawn(state, kSwapNormal);
}
void BM_SwapToExpandedMemory(benchmark::State& state) {
  Spawn(state, kSwapWordProcessor);
}

BENCHMARK(BM_SwapToDisk)->Arg(0)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapToExtendedMemory)->Arg(0)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapToExpandedMemory)->Arg(0)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
