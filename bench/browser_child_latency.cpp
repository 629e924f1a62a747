// What the user waits for around a program run from the Browser: the time from the key
// (Alt+L) to the child's first instruction, and from the child's end to the Browser
// drawn again, with kob swapping itself out to a disk file and to extended memory.
//
// kob runs in a pseudo-terminal on a temporary tree; its lister is this program itself
// (as C:\BIN\PROBE.EXE), which, started with KOB_LATENCY_PROBE set, writes the clock at
// its start and just before its end and leaves. The Browser counts as drawn when its
// bottom row (the key help) has been written again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"

namespace fs = std::filesystem;

namespace {

int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void WriteClock(const std::string& path) {
  std::ofstream(path) << NowNs() << "\n";
}

int64_t ReadClock(const std::string& path) {
  int64_t value = 0;
  std::ifstream(path) >> value;
  return value;
}

// kob in a pseudo-terminal: started once per benchmark, driven key by key.
class Session {
 public:
  Session(const fs::path& root, const std::vector<std::string>& extraEnv) : root_(root) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      chdir((root / "c").c_str());
      setenv("TERM", "xterm-256color", 1);
      setenv("KOB_DRIVES", ("C=" + (root / "c").string()).c_str(), 1);
      setenv("KOB_LATENCY_PROBE", root.c_str(), 1);
      unsetenv("KOB_EMS");
      unsetenv("KOB_XMS");
      for (const std::string& entry : extraEnv) putenv(const_cast<char*>(entry.c_str()));
      execl(KOB_BIN_DIR "/kob", "kob", "*.TXT", static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~Session() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  void Send(const std::string& keys) { write(master_, keys.data(), keys.size()); }

  // Reads until the output since the last Forget holds one of the texts; the time of
  // the read that brought it, or 0 after the timeout.
  int64_t WaitFor(const std::vector<std::string>& texts, int timeout_ms = 10000) {
    const int64_t deadline = NowNs() + static_cast<int64_t>(timeout_ms) * 1000000;
    char buffer[8192];
    for (;;) {
      for (const std::string& text : texts) {
        if (output_.find(text) != std::string::npos) return seen_;
      }
      const int64_t left = (deadline - NowNs()) / 1000000;
      if (left <= 0) return 0;
      pollfd wait{master_, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got > 0) {
        seen_ = NowNs();
        output_.append(buffer, static_cast<size_t>(got));
      }
    }
  }
  void Forget() { output_.clear(); }

  // kob's own processor time so far (user and system), in milliseconds.
  double CpuMs() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

 private:
  fs::path root_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  int64_t seen_ = 0;
};

// The key help's end, in the normal and the Alt form.
const std::vector<std::string> kBrowserDrawn = {"/=Menu]", "P=Print]"};

fs::path MakeTree() {
  char name[] = "/tmp/kob-bench-latency-XXXXXX";
  const fs::path root = mkdtemp(name);
  fs::create_directories(root / "c" / "BIN");
  fs::create_directories(root / "c" / "DOCS");
  std::ofstream(root / "c" / "DOCS" / "README.TXT") << "text\n";
  fs::create_symlink(fs::read_symlink("/proc/self/exe"), root / "c" / "BIN" / "PROBE");
  ConfigBlock config;
  SetConfigDefaults(&config);
  SetConfigText(&config, kCfgLister, "C:\\BIN\\PROBE.EXE");
  std::ofstream out(root / "c" / "KOB.CFG", std::ios::binary);
  out.write(reinterpret_cast<const char*>(config.bytes), kConfigSize);
  return root;
}

void ChildRound(benchmark::State& state, const std::vector<std::string>& env) {
  const fs::path root = MakeTree();
  {
    Session kob(root, env);
    if (kob.WaitFor(kBrowserDrawn) == 0) {
      state.SkipWithError("the Browser did not open");
      fs::remove_all(root);
      return;
    }
    double keyToChild = 0, endToBrowser = 0;
    const double cpuBefore = kob.CpuMs();
    for (auto _ : state) {
      fs::remove(root / "start");
      fs::remove(root / "end");
      kob.Forget();
      const int64_t key = NowNs();
      kob.Send("\x1bl");  // Alt+L: the lister, here the probe
      const int64_t drawn = kob.WaitFor(kBrowserDrawn);
      const int64_t start = ReadClock((root / "start").string());
      const int64_t end = ReadClock((root / "end").string());
      if (drawn == 0 || start == 0 || end == 0) {
        state.SkipWithError("the probe did not run");
        break;
      }
      keyToChild += static_cast<double>(start - key) / 1e6;
      endToBrowser += static_cast<double>(drawn - end) / 1e6;
      state.SetIterationTime(static_cast<double>(drawn - key) / 1e9);
      usleep(100000);  // the Browser waits for keys again
    }
    state.counters["kob_cpu_ms"] =
        benchmark::Counter(kob.CpuMs() - cpuBefore, benchmark::Counter::kAvgIterations);
    state.counters["key_to_child_ms"] =
        benchmark::Counter(keyToChild, benchmark::Counter::kAvgIterations);
    state.counters["end_to_browser_ms"] =
        benchmark::Counter(endToBrowser, benchmark::Counter::kAvgIterations);
    kob.Send("\x1b");
  }
  fs::remove_all(root);
}

void BM_ChildSwappedToDisk(benchmark::State& state) {
  ChildRound(state, {});
}
void BM_ChildSwappedToExtendedMemory(benchmark::State& state) {
  ChildRound(state, {"KOB_XMS=262144"});
}

BENCHMARK(BM_ChildSwappedToDisk)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChildSwappedToExtendedMemory)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Started by kob as its lister: the probe writes its two clocks and leaves.
  if (const char* probe = std::getenv("KOB_LATENCY_PROBE")) {
    WriteClock(std::string(probe) + "/start");
    WriteClock(std::string(probe) + "/end");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
