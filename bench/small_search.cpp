// The fixed costs of a small search: kob in list mode on one directory of 20 files with
// no hit, against find(1) on the same directory, and `kob --version`, which shows what
// starting and ending the program costs alone. The runs alternate (kob, find, version)
// so that a machine busy with other work slows them alike; each program inherits this
// process's environment (its PATH included, as a user's shell gives it) and runs in an
// empty work directory with its output thrown away. After the benchmarks the median wall
// times and the ratio kob / find are printed; the goal is at most 2. The directories are
// made in TMPDIR (else /tmp): a directory above them that other programs keep changing
// is listed again by kob at each look, as it must be, which find never does.
//   build/release/bench/bench_small_search
//   KOB_BENCH_ROUNDS=51 bench_small_search
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/run_quietly.h"

extern char** environ;

namespace {

std::map<std::string, std::vector<double>> timings;
std::string workFolder;

// Runs the program with its output thrown away; the wall time in seconds, -1 when it
// cannot be started.
double RunQuietly(const std::vector<std::string>& arguments) {
  return ::RunQuietly(arguments, workFolder);
}

void Measure(benchmark::State& state, const std::string& label,
             const std::vector<std::string>& arguments) {
  for (auto _ : state) {
    const double seconds = RunQuietly(arguments);
    if (seconds < 0) {
      state.SkipWithError("cannot start the program");
      return;
    }
    state.SetIterationTime(seconds);
    timings[label].push_back(seconds);
  }
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const char* rounds = std::getenv("KOB_BENCH_ROUNDS");
  const int roundCount = rounds ? std::max(1, std::atoi(rounds)) : 31;
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary && *temporary ? temporary : "/tmp") + "/kob-small-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror(pattern.c_str());
    return 1;
  }
  const std::string base = pattern;
  const std::string directory = base + "/Small";
  workFolder = base + "/work";
  std::filesystem::create_directories(directory);
  std::filesystem::create_directories(workFolder);
  for (int i = 1; i <= 20; ++i) {
    std::ofstream(directory + "/File" + std::to_string(i) + (i % 2 ? ".txt" : ".Doc")) << "text";
  }

  const std::string kob = std::string(KOB_BIN_DIR) + "/kob";
  const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
      {"kob", {kob, "NOHIT*.ZZZ", directory}},
      {"find", {"find", directory, "-iname", "nohit*.zzz"}},
      {"kob --version", {kob, "--version"}},
  };
  for (const auto& [label, arguments] : programs) RunQuietly(arguments);  // warm caches
  for (int round = 0; round < roundCount; ++round) {
    for (const auto& [label, arguments] : programs) {
      benchmark::RegisterBenchmark(
          label.c_str(),
          [label, arguments](benchmark::State& state) { Measure(state, label, arguments); })
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nmedian wall times of %d alternated runs on 20 files, no hit\n", roundCount);
  for (const auto& [label, arguments] : programs)
    std::printf("%-14s %8.2f ms\n", label.c_str(), Median(timings[label]) * 1000);
  std::printf("%-14s %8.2f (goal: at most 2)\n", "kob / find",
              Median(timings["kob"]) / Median(timings["find"]));
  std::filesystem::remove_all(base);
  return 0;
}
