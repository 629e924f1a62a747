#include "platform/walk_warmer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <system_error>
#include <thread>

#include "platform/host_system.h"
#include "platform/name_map.h"
#include "platform/walk_ahead.h"

namespace {

// Reads in flight at once: a virtual or networked disk answers many requests together,
// and the threads sleep in the kernel while they wait.
constexpr int kWarmers = 16;
// How many directories the warmer may warm beyond those the walk entered: enough to keep
// the disk busy, few enough that the cache keeps them until the walk comes.
constexpr int64_t kWarmAhead = 16384;

struct Later {
  bool operator()(const WarmStart& a, const WarmStart& b) const { return a.order > b.order; }
};

}  // namespace

struct WalkWarmer {
  dev_t device = 0;
  std::string spec;
  DosWalkPlan plan;
  std::mutex lock;
  std::condition_variable changed;
  // The directories found and not yet warmed, the first in walk order on top.
  std::priority_queue<WarmStart, std::vector<WarmStart>, Later> waiting;
  int busy = 0;  // directories being warmed
  bool stopping = false;
  std::atomic<int64_t> warmed{0};     // directories the warmer took; changed under the lock
  std::atomic<int64_t> entered{0};    // directories the walk entered since the warmer started
  std::atomic<bool> farAhead{false};  // the threads wait for the walk to come closer
  std::vector<std::thread> threads;

  ~WalkWarmer() { StopWalkWarmer(*this); }
};

namespace {

// Reads the directory `task` names and the status of the files the walk will ask about;
// its subdirectories, in byte order of their names, go to *children.
void Warm(const WalkWarmer& warmer, const WarmStart& task, std::vector<WarmStart>* children) {
  const int directory =
      open(task.hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory < 0) return;
  struct stat status;
  if (fstat(directory, &status) != 0 || status.st_dev != warmer.device) {
    close(directory);  // another filesystem: the walk does not enter it
    return;
  }
  const bool deeper = task.level < warmer.plan.deepestLevel;
  std::vector<std::string> subdirectories;
  std::vector<std::string> files;
  std::string dosName;
  alignas(8) char buffer[32768];
  long got;
  while ((got = HostReadDirectoryPiece(directory, buffer, sizeof buffer)) > 0) {
    HostForEachListed(buffer, got, [&](const char* name, uint8_t type) {
      if (type == DT_DIR || type == DT_UNKNOWN) {
        // the walk enters no directory whose name begins with a dot
        if (deeper && name[0] != '.') subdirectories.emplace_back(name);
        return;
      }
      if (type != DT_REG || !warmer.plan.detailsWanted) return;
      NaturalDosNameInto(name, &dosName);
      if (!MatchesUpperSpec(warmer.spec, dosName)) return;
      const DosDetailsWanted wanted = warmer.plan.detailsWanted(dosName);
      if (wanted == DosDetailsWanted::kSizeAndTime || wanted == DosDetailsWanted::kAll) {
        files.emplace_back(name);
      }
    });
  }
  for (const std::string& file : files) {
    HostFileStatus fileStatus;
    HostStatusAt(directory, file.c_str(), HostLink::kItself, &fileStatus);
  }
  close(directory);
  std::sort(subdirectories.begin(), subdirectories.end());
  children->reserve(subdirectories.size());
  for (uint32_t i = 0; i < subdirectories.size(); ++i) {
    WarmStart child;
    child.hostPath = JoinHost(task.hostPath, subdirectories[i]);
    child.level = task.level + 1;
    child.order = task.order;
    child.order.push_back(i);
    children->push_back(std::move(child));
  }
}

void WarmerLoop(WalkWarmer* warmer) {
  // The walk's own threads come first: the warmer needs the processor only to start its
  // reads, and a walker kept waiting for it leaves the disk idle all the same.
  HostLowerThisThreadsPriority();
  std::unique_lock<std::mutex> hold(warmer->lock);
  for (;;) {
    if (warmer->stopping) return;
    if (warmer->waiting.empty()) {
      if (warmer->busy == 0) return;  // the tree is warm
      warmer->changed.wait(hold);
      continue;
    }
    if (warmer->warmed - warmer->entered >= kWarmAhead) {
      warmer->farAhead = true;  // the walk wakes the threads when it came half the way
      warmer->changed.wait(hold);
      continue;
    }
    WarmStart task = warmer->waiting.top();
    warmer->waiting.pop();
    ++warmer->busy;
    ++warmer->warmed;
    hold.unlock();
    std::vector<WarmStart> children;
    Warm(*warmer, task, &children);
    hold.lock();
    --warmer->busy;
    for (WarmStart& child : children) warmer->waiting.push(std::move(child));
    // the idle threads wait for more directories, or for the end
    if (!children.empty() || (warmer->waiting.empty() && warmer->busy == 0)) {
      warmer->changed.notify_all();
    }
  }
}

}  // namespace

std::shared_ptr<WalkWarmer> StartWalkWarmer(std::vector<WarmStart> starts, dev_t device,
                                            const std::string& spec, const DosWalkPlan& plan) {
  auto warmer = std::make_shared<WalkWarmer>();
  warmer->device = device;
  warmer->spec = spec;
  warmer->plan = plan;
  for (WarmStart& start : starts) warmer->waiting.push(std::move(start));
  for (int i = 0; i < kWarmers; ++i) {
    try {
      warmer->threads.emplace_back(WarmerLoop, warmer.get());
    } catch (const std::system_error&) {
      break;  // the host allows no more threads: warm with those that started
    }
  }
  if (warmer->threads.empty()) return nullptr;
  return warmer;
}

void WalkWarmerEntered(WalkWarmer& warmer) {
  const int64_t entered = warmer.entered.fetch_add(1) + 1;
  if (!warmer.farAhead || warmer.warmed - entered > kWarmAhead / 2) return;
  {
    std::lock_guard<std::mutex> hold(warmer.lock);
    warmer.farAhead = false;
  }
  warmer.changed.notify_all();
}

void StopWalkWarmer(WalkWarmer& warmer) {
  {
    std::lock_guard<std::mutex> hold(warmer.lock);
    warmer.stopping = true;
  }
  warmer.changed.notify_all();
  for (std::thread& thread : warmer.threads) {
    if (thread.joinable()) thread.join();
  }
}
