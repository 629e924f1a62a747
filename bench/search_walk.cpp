// kob's walk against find(1) and bfs(1) (when installed) on one generated tree, warm
// cache. The tree (by default 200,000 empty files in about 20,000 directories, names of
// mixed length and case, dates over ten years) is made once in a temporary directory;
// kob runs in list mode with its output thrown away, the others with the equivalent
// predicates. Three searches: a wildcard (REPORT*.TXT, 1.25 % of the files), a contains
// test (*MAKE*, 10 %) and a date filter that no file passes, so that every date is read.
// After the benchmarks the median times, the ratios and kob's peak memory are printed.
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

#include "bench/run_quietly.h"
#include "config/config.h"

extern char** environ;

namespace {

struct Timing {
  std::vector<double> seconds;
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
    if (f % 16 == 0) name.insert(0, f % 32 ? "Report" : "report");  // wildcard hits: 1.25 %
    if (f % 10 == 7) name.insert(name.size() / 2, "Make");          // contains hits: 10 %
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

// Runs the program in the tree's environment; the wall time in seconds, the peak
// resident size in *kilobytes.
double RunQuietly(const std::vector<std::string>& arguments, long* kilobytes) {
  std::vector<std::string> environment = {"KOB_DRIVES=C=" + treeRoot, "TZ=UTC",
                                          "PATH=/usr/bin:/bin", "HOME=/tmp"};
  return ::RunQuietly(arguments, workFolder, &environment, kilobytes);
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
    timing.seconds.push_back(seconds);
    timing.peakKilobytes = std::max(timing.peakKilobytes, kilobytes);
  }
}

struct Search {
  const char* name;
  std::vector<std::string> kob;
  std::vector<std::string> find;  // the predicates, for find and bfs alike
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool HaveProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string directories = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= directories.size()) {
    size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    const std::string candidate = directories.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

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
  const bool haveBfs = HaveProgram("bfs");
  const std::vector<Search> searches = {
      {"wildcard", {kob, "C:REPORT*.TXT"}, {"-xdev", "-iname", "report*.txt"}},
      {"contains", {kob, "C:*MAKE*"}, {"-xdev", "-iname", "*make*"}},
      {"date", {kob, "C:*.*", "/G01-01-30"}, {"-xdev", "-type", "f", "-newermt", "2030-01-01"}},
  };
  long ignored;
  RunQuietly({"find", treeRoot, "-xdev", "-name", "x"}, &ignored);  // a warm cache for everybody
  // Seven rounds, each running every program on every search once, so that a machine busy
  // with other work slows them alike.
  std::vector<std::string> programs = {"kob", "find"};
  if (haveBfs) programs.push_back("bfs");
  for (int round = 0; round < 7; ++round) {
    for (const Search& search : searches) {
      for (const std::string& program : programs) {
        const std::string label = program + " " + search.name;
        std::vector<std::string> arguments = search.kob;
        if (program != "kob") {
          arguments = {program, treeRoot};
          arguments.insert(arguments.end(), search.find.begin(), search.find.end());
        }
        benchmark::RegisterBenchmark(
            label.c_str(),
            [label, arguments](benchmark::State& state) { Measure(state, label, arguments); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nmedian wall times of 7 runs; find with -xdev%s\n",
              haveBfs ? "" : "; bfs not installed");
  std::printf("%-10s %8s %8s %8s %9s %9s %12s\n", "search", "kob s", "find s", "bfs s", "kob/find",
              "kob/bfs", "kob peak KB");
  for (const Search& search : searches) {
    const Timing& k = timings[std::string("kob ") + search.name];
    const Timing& f = timings[std::string("find ") + search.name];
    const double kobSeconds = Median(k.seconds), findSeconds = Median(f.seconds);
    std::printf("%-10s %8.3f %8.3f", search.name, kobSeconds, findSeconds);
    if (haveBfs) {
      const double bfsSeconds = Median(timings[std::string("bfs ") + search.name].seconds);
      std::printf(" %8.3f %9.2f %9.2f", bfsSeconds, kobSeconds / findSeconds,
                  kobSeconds / bfsSeconds);
    } else {
      std::printf(" %8s %9.2f %9s", "-", kobSeconds / findSeconds, "-");
    }
    std::printf(" %12ld\n", k.peakKilobytes);
  }
  if (!keep) std::filesystem::remove_all(base);
  return 0;
}
