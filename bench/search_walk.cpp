// kob's walk against find(1) on one generated tree, warm cache. The tree (by default
// 200,000 files in about 20,000 directories, names of mixed length and case, dates over
// ten years) is made once in a temporary directory; kob runs in list mode with its
// output thrown away, find with the equivalent predicates. After the benchmarks the
// best times, their ratio and kob's peak memory are printed.
//   build/release/bench/bench_search_walk                      (one command)
//   KOB_BENCH_FILES=50000 KOB_BENCH_KEEP=/tmp/tree bench_search_walk
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "config/config.h"

extern char** environ;

namespace {

struct Timing {
  double best = 1e9;
  long peakKilobytes = 0;
};
std::map<std::string, Timing> timings;

std::string treeRoot;    // the drive C: of the runs
std::string workFolder;  // holds KOB.CFG, outside the tree

long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value ? std::atol(value) : fallback;
}

// The tree: 20 top directories, 10 below each, 10 below those, 9 below those, and the
// files spread evenly over all of them.
void MakeTree(long files) {
  std::mt19937 random(1995);
  const char* extensions[] = {"txt", "ini", "c", "h", "Doc", "md", "log", "dat", "json", "cpp"};
  std::vector<std::string> directories = {treeRoot};
  std::vector<std::string> level = {treeRoot};
  for (int fanout : {20, 10, 10, 9}) {
    std::vector<std::string> next;
    for (const std::string& parent : level) {
      for (int i = 0; i < fanout; ++i) {
        next.push_back(parent + "/Dir" + std::to_string(next.size()) + (i % 3 ? "x" : "_Lib"));
        mkdir(next.back().c_str(), 0755);
      }
    }
    directories.insert(directories.end(), next.begin(), next.end());
    level = next;
  }
  auto letter = [&](bool upper) { return static_cast<char>((upper ? 'A' : 'a') + random() % 26); };
  for (long f = 0; f < files; ++f) {
    const std::string& directory = directories[f % directories.size()];
    std::string name;
    const int length = 3 + static_cast<int>(random() % 18);
    for (int i = 0; i < length; ++i) name.push_back(letter(random() % 4 == 0));
    if (f % 20 == 0) name.insert(name.size() / 2, "Man");  // contains hits: 5 %
    name += "." + std::string(extensions[f % 10]);
    const std::string path = directory + "/" + name;
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) continue;
    close(fd);
    // 10 % of the files from 2021 on, the rest from 2012 to 2019
    tm t{};
    t.tm_year = (f % 10 == 3 ? 121 : 112) + static_cast<int>(random() % 8);
    t.tm_mon = static_cast<int>(random() % 12);
    t.tm_mday = 1 + static_cast<int>(random() % 28);
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = timegm(&t);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
}

void WriteConfig() {
  ConfigBlock block;
  SetConfigDefaults(&block);
  SetConfigWord(&block, kCfgMaxFiles, 32000);
  SetConfigWord(&block, kCfgMaxDirectories, 30000);
  SetConfigText(&block, kCfgSortKey, "");  // the walk, not the sort, is measured
  std::ofstream out(workFolder + "/KOB.CFG", std::ios::binary);
  out.write(reinterpret_cast<const char*>(block.bytes), kConfigSize);
}

// Runs the program with its output thrown away; the wall time in seconds, the peak
// resident size in *kilobytes.
double RunQuietly(std::vector<std::string> arguments, long* kilobytes) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"KOB_DRIVES=C=" + treeRoot, "TZ=UTC",
                                          "PATH=/usr/bin:/bin", "HOME=/tmp"};
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  posix_spawn_file_actions_destroy(&actions);
  int status;
  rusage usage;
  wait4(pid, &status, 0, &usage);
  *kilobytes = usage.ru_maxrss;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state, const std::string& label,
             const std::vector<std::string>& arguments) {
  Timing& timing = timings[label];
  for (auto _ : state) {
    long kilobytes = 0;
    const double seconds = RunQuietly(arguments, &kilobytes);
    if (seconds < 0) {
      state.SkipWithError("cannot start the program");
      return;
    }
    state.SetIterationTime(seconds);
    timing.best = std::min(timing.best, seconds);
    timing.peakKilobytes = std::max(timing.peakKilobytes, kilobytes);
  }
}

struct Search {
  const char* name;
  std::vector<std::string> kob;
  std::vector<std::string> find;
};

}  // namespace

int main(int argc, char** argv) {
  const long files = EnvNumber("KOB_BENCH_FILES", 200000);
  const char* keep = std::getenv("KOB_BENCH_KEEP");
  char pattern[] = "/tmp/kob-bench-XXXXXX";
  const std::string base = keep ? keep : mkdtemp(pattern);
  treeRoot = base + "/tree";
  workFolder = base + "/work";
  std::filesystem::create_directories(workFolder);
  if (!std::filesystem::exists(treeRoot)) {
    std::filesystem::create_directories(treeRoot);
    std::fprintf(stderr, "making %ld files under %s\n", files, treeRoot.c_str());
    MakeTree(files);
  }
  WriteConfig();

  const std::string kob = std::string(KOB_BIN_DIR) + "/kob";
  const std::vector<Search> searches = {
      {"wildcard", {kob, "C:*.TXT"}, {"find", treeRoot, "-xdev", "-iname", "*.txt"}},
      {"contains", {kob, "C:*MAN*"}, {"find", treeRoot, "-xdev", "-iname", "*man*"}},
      {"date",
       {kob, "C:", "/G01-01-21"},
       {"find", treeRoot, "-xdev", "-type", "f", "-newermt", "2021-01-01"}},
  };
  long ignored;
  RunQuietly(searches[0].find, &ignored);  // a warm cache for everybody
  for (const Search& search : searches) {
    for (bool isKob : {true, false}) {
      const std::string label = std::string(isKob ? "kob " : "find ") + search.name;
      const std::vector<std::string> arguments = isKob ? search.kob : search.find;
      benchmark::RegisterBenchmark(
          label.c_str(),
          [label, arguments](benchmark::State& state) { Measure(state, label, arguments); })
          ->UseManualTime()
          ->Iterations(5)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%-10s %10s %10s %7s %12s\n", "search", "kob s", "find s", "ratio", "kob peak KB");
  for (const Search& search : searches) {
    const Timing& k = timings[std::string("kob ") + search.name];
    const Timing& f = timings[std::string("find ") + search.name];
    std::printf("%-10s %10.3f %10.3f %7.2f %12ld\n", search.name, k.best, f.best, k.best / f.best,
                k.peakKilobytes);
  }
  if (!keep) std::filesystem::remove_all(base);
  return 0;
}
