#include "platform/walk_ahead.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <time.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/attributes.h"
#include "platform/host_system.h"
#include "platform/walk_warmer.h"

namespace {

// A processor pause: one round of waiting for the other thread, which is running.
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Rounds of pausing before a waiting thread sleeps: enough for the other thread to finish
// a look at the tree, far less than a system call takes.
constexpr int kSpinRounds = 2000;

// Waits while `value` holds `busy`: a short spin (spinRounds), since the other thread
// usually finishes at once, and then asleep in the kernel until `Wake` (never a loop that gives
// up the processor and asks again: on a busy machine that burns what the other thread
// needs). `sleepers` counts the threads asleep, so that a wake with nobody to wake costs
// no system call.
template <typename T>
void WaitWhile(const std::atomic<T>& value, T busy, std::atomic<int>& sleepers,
               int spinRounds = kSpinRounds) {
  for (int round = 0; value.load(std::memory_order_acquire) == busy;) {
    if (round++ < spinRounds) {
      Pause();
      continue;
    }
    sleepers.fetch_add(1);
    value.wait(busy);
    sleepers.fetch_sub(1);
  }
}

// After `value` changed: wakes the threads WaitWhile put to sleep on it.
template <typename T>
void Wake(std::atomic<T>& value, const std::atomic<int>& sleepers) {
  if (sleepers.load() > 0) value.notify_all();
}

// The walk's lock. Both threads hold it only to look at and change the tree, never
// around a system call, so a thread that finds it taken spins first; it sleeps only when
// the holder lost its processor.
class SpinLock {
 public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire)) WaitWhile(held_, true, sleepers_);
  }
  void unlock() {
    held_.store(false);
    Wake(held_, sleepers_);
  }

 private:
  std::atomic<bool> held_{false};
  std::atomic<int> sleepers_{0};
};

// What the helper allocated is freed by the helper: glibc's allocator frees a block under
// the lock of the arena of the thread that allocated it, and two threads that free each
// other's blocks keep putting each other to sleep on those locks. So an object the helper
// made and the walker lets go of is handed back to the helper, which frees it.
thread_local bool onHelper = false;

struct Graveyard {
  SpinLock lock;
  bool helperRuns = true;
  std::vector<std::pair<void*, void (*)(void*)>> bodies;

  // Frees what the walker handed back: on the helper, or on the walker once it stopped.
  void FreeAll() {
    std::vector<std::pair<void*, void (*)(void*)>> taken;
    {
      std::lock_guard<SpinLock> hold(lock);
      taken.swap(bodies);
    }
    for (const auto& [body, free] : taken) free(body);
  }
};

template <typename T>
struct FreeOnHelper {
  std::shared_ptr<Graveyard> yard;

  void operator()(T* object) const {
    if (!onHelper) {
      std::lock_guard<SpinLock> hold(yard->lock);
      if (yard->helperRuns) {
        yard->bodies.emplace_back(object, [](void* body) { delete static_cast<T*>(body); });
        return;
      }
    }
    delete object;
  }
};

// A new object, which the helper frees if the helper made it.
template <typename T>
std::shared_ptr<T> Make(const std::shared_ptr<Graveyard>& yard) {
  if (!onHelper) return std::make_shared<T>();
  return std::shared_ptr<T>(new T(), FreeOnHelper<T>{yard});
}

// How far the helper may run ahead of the walker: every directory listed ahead holds an
// open descriptor and its listing until the walker takes it.
constexpr size_t kAheadDirectories = 32;
constexpr size_t kAheadEntries = 1 << 16;

DosWalkPlan walkPlan;  // set by DosPlanWalk on the walker's thread, copied by each walk

const char* ReadAheadSetting() {
  const char* setting = std::getenv("KOB_WALK_READ_AHEAD");
  return setting ? setting : "";
}

bool ReadAheadWanted() {
  const char* setting = ReadAheadSetting();
  if (std::strcmp(setting, "0") == 0) return false;
  if (std::strcmp(setting, "1") == 0 || std::strcmp(setting, "2") == 0) return true;
  return HostUsableProcessors() > 1;
}

// KOB_WALK_READ_AHEAD=2: the warmer runs from the walk's start, as on a cold cache.
bool WarmerWanted() {
  return std::strcmp(ReadAheadSetting(), "2") == 0;
}

}  // namespace

void DosPlanWalk(const DosWalkPlan& plan) {
  walkPlan = plan;
}

// One directory the walk will enter, unless it stops first.
struct WalkAheadNode {
  enum State : uint8_t {
    kKnown,    // found in its parent's listing
    kClaimed,  // being listed by one thread
    kListed,   // listed by the helper, waiting for the walker
    kTaken,    // handed to the walker
  };
  // Written under the walk's lock; read without it only by the walker waiting for the
  // helper to finish listing.
  std::atomic<State> state{kKnown};
  bool released = false;  // passed by the walker while being listed
  int level = 0;
  size_t listingIndex = 0;  // of its entry in the parent's listing
  std::string hostName, hostPath;
  dev_t device = 0;  // of its parent: it is entered only on that filesystem
  std::shared_ptr<OpenDirectory> parentDirectory;        // until it is listed
  std::shared_ptr<ListedDirectory> listed;               // from listed to taken
  std::vector<std::shared_ptr<WalkAheadNode>> children;  // its subdirectories, in listing order
  size_t firstLive = 0;  // the children before it are passed and released
};

struct WalkAhead {
  SpinLock lock;
  std::thread helper;
  // More helpers, started by the first one while the disk is slow (a cold cache), so that
  // several directories near the walker are listed at once; joined after it.
  std::vector<std::thread> moreHelpers;
  std::atomic<bool> stopping{false};
  std::atomic<int> walkerSleeps{0};  // the walker sleeps until the helper lists a directory
  // Moves when the walker made room ahead or directories were found: a helper with
  // nothing to do sleeps until it moves.
  std::atomic<uint32_t> changes{0};
  std::atomic<int> helperSleeps{0};
  size_t listedAhead = 0;   // directories listed by the helper and not yet taken
  size_t entriesAhead = 0;  // their entries
  std::string spec;
  DosWalkPlan plan;
  std::shared_ptr<WalkAheadNode> root;
  std::shared_ptr<Graveyard> yard = std::make_shared<Graveyard>();
  // Started by the first helper when its listings come from the disk (a cold cache), so that
  // many directory reads wait on the disk at once; set under the lock.
  std::shared_ptr<WalkWarmer> warmer;
  bool warmerTried = false;
  dev_t device = 0;  // of the start directory

  void Stop() {
    stopping = true;
    changes.fetch_add(1);
    changes.notify_all();
    if (helper.joinable()) helper.join();
    for (std::thread& more : moreHelpers) more.join();
    if (warmer) StopWalkWarmer(*warmer);  // the first helper, which starts it, has ended
    {
      std::lock_guard<SpinLock> hold(yard->lock);
      yard->helperRuns = false;
    }
    yard->FreeAll();
  }
};

namespace {

struct WalkAheadRun {
  std::shared_ptr<WalkAhead> walk;
  ~WalkAheadRun() { walk->Stop(); }
};

// The subdirectories of a listed directory that a walk's scan offers and the walker
// enters: directories (and entries of unknown type, which entering checks) whose DOS
// name does not begin with a dot.
std::vector<std::shared_ptr<WalkAheadNode>> SubdirectoriesOf(const WalkAhead& walk,
                                                             const ListedDirectory& listed,
                                                             int level) {
  std::vector<std::shared_ptr<WalkAheadNode>> children;
  const DirectoryMap& map = *listed.map;
  size_t count = 0;
  for (const NameMapEntry& entry : map.entries) count += entry.type == DT_DIR;
  children.reserve(count);
  for (size_t i = 0; i < map.entries.size(); ++i) {
    const NameMapEntry& entry = map.entries[i];
    if (entry.type != DT_DIR && entry.type != DT_UNKNOWN) continue;
    if (entry.hostName[0] == '.') continue;  // its DOS name begins with the same dot
    std::shared_ptr<WalkAheadNode> child = Make<WalkAheadNode>(walk.yard);
    child->level = level + 1;
    child->listingIndex = i;
    child->hostName = std::string(entry.hostName);
    child->hostPath = JoinHost(listed.hostPath, entry.hostName);
    child->device = map.device;
    child->parentDirectory = listed.directory;
    children.push_back(std::move(child));
  }
  return children;
}

// Reads the details the plan wants of the plain files the scan will offer.
void ReadDetails(const WalkAhead& walk, ListedDirectory* listed) {
  if (!walk.plan.detailsWanted) return;
  const DirectoryMap& map = *listed->map;
  const int directory = listed->directory->descriptor;
  thread_local std::string scratch;
  for (size_t i = 0; i < map.entries.size(); ++i) {
    const NameMapEntry& entry = map.entries[i];
    if (entry.type != DT_REG) continue;
    const std::string& dosName = DosNameOf(map, entry, &scratch);
    if (!MatchesUpperSpec(walk.spec, dosName)) continue;
    const DosDetailsWanted wanted = walk.plan.detailsWanted(dosName);
    if (wanted == DosDetailsWanted::kNone) continue;
    if (listed->details.empty()) listed->details.resize(map.entries.size());
    DetailsReadAhead& slot = listed->details[i];
    if (wanted == DosDetailsWanted::kUnused) {
      slot.state = DetailsReadAhead::kUnused;
      continue;
    }
    HostFileStatus status;
    if (!PlainFileStatus(directory, entry.hostName.data(), &status)) {
      slot.state = DetailsReadAhead::kGone;
      continue;
    }
    slot.details = DetailsOf(status, entry.hostName);
    slot.state = DetailsReadAhead::kSizeAndTime;
    if (wanted == DosDetailsWanted::kAll) {
      slot.storedAttributes = WithStoredAttributesAt(
          directory, listed->hostPath, entry.hostName.data(), map.device, slot.details.attributes);
      slot.state = DetailsReadAhead::kAll;
    }
  }
}

// Lists node: called without the lock, by the thread that claimed it.
std::shared_ptr<ListedDirectory> ListNode(const WalkAhead& walk, const WalkAheadNode& node,
                                          std::vector<std::shared_ptr<WalkAheadNode>>* children) {
  std::shared_ptr<ListedDirectory> listed = Make<ListedDirectory>(walk.yard);
  EnterDirectory(node.parentDirectory.get(), node.hostName.c_str(), node.hostPath, node.device,
                 listed.get());
  if (!listed->map) return listed;
  ReadDetails(walk, listed.get());
  if (node.level < walk.plan.deepestLevel) *children = SubdirectoriesOf(walk, *listed, node.level);
  return listed;
}

// The first directory, in walk order, that nobody has claimed, after passing *skip
// such directories.
std::shared_ptr<WalkAheadNode> FirstUnclaimed(const WalkAheadNode& node, int* skip) {
  for (size_t i = node.firstLive; i < node.children.size(); ++i) {
    const std::shared_ptr<WalkAheadNode>& child = node.children[i];
    const WalkAheadNode::State state = child->state.load(std::memory_order_relaxed);
    if (state == WalkAheadNode::kKnown) {
      if (*skip == 0) return child;
      --*skip;
      continue;
    }
    if (state == WalkAheadNode::kClaimed) continue;
    if (std::shared_ptr<WalkAheadNode> found = FirstUnclaimed(*child, skip)) return found;
  }
  return nullptr;
}

// The directory the helper lists next. With nothing listed ahead it is level with the
// walker, which lists the first unclaimed directory itself when it comes to it: the
// helper takes the one after, so that the two do not wait for each other.
std::shared_ptr<WalkAheadNode> NextForHelper(const WalkAhead& walk) {
  int skip = walk.listedAhead == 0 ? 1 : 0;
  return FirstUnclaimed(*walk.root, &skip);
}

// Lists node for the thread that holds the lock: claims it, lists it without the lock and
// keeps what it found. The node's state is left for the caller to set.
void ListClaimed(WalkAhead& walk, const std::shared_ptr<WalkAheadNode>& node,
                 std::unique_lock<SpinLock>& hold) {
  node->state = WalkAheadNode::kClaimed;
  hold.unlock();
  std::vector<std::shared_ptr<WalkAheadNode>> children;
  std::shared_ptr<ListedDirectory> listed = ListNode(walk, *node, &children);
  hold.lock();
  node->parentDirectory.reset();
  node->listed = std::move(listed);
  node->children = std::move(children);
}

bool HasRoom(const WalkAhead& walk) {
  return walk.listedAhead < kAheadDirectories && walk.entriesAhead < kAheadEntries;
}

// After the walker took a directory, under the lock: wakes the helpers that sleep if half
// the room ahead is free, so that they list a few directories for each wake.
void WakeHelper(WalkAhead& walk) {
  walk.changes.fetch_add(1);  // a helper about to sleep looks again
  if (walk.listedAhead > kAheadDirectories / 2 || walk.entriesAhead > kAheadEntries / 2) return;
  Wake(walk.changes, walk.helperSleeps);
}

// Marks node listed for the walker, counted ahead of it.
void CountAhead(WalkAhead& walk, WalkAheadNode& node) {
  node.state = WalkAheadNode::kListed;
  ++walk.listedAhead;
  if (node.listed->map) walk.entriesAhead += node.listed->map->entries.size();
}

void Uncount(WalkAhead& walk, WalkAheadNode& node) {
  if (node.state != WalkAheadNode::kListed) return;
  --walk.listedAhead;
  if (node.listed && node.listed->map) walk.entriesAhead -= node.listed->map->entries.size();
}

// Drops a subtree the walker has passed, and what it counted ahead.
void Release(WalkAhead& walk, WalkAheadNode& node) {
  Uncount(walk, node);
  node.released = true;
  node.listed.reset();
  for (size_t i = node.firstLive; i < node.children.size(); ++i) Release(walk, *node.children[i]);
  node.children.clear();
  node.firstLive = 0;
}

// A listing that took longer than one from memory would (this base and a microsecond an
// entry) may have waited on the disk; the thread's count of blocks read tells.
constexpr int64_t kMemoryNanoseconds = 300'000;
constexpr size_t kMoreHelpers = 3;

int64_t MonotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// True when the listing of node, which took `nanoseconds`, read from the disk: the first
// helper's count of blocks read went up since *blocks.
bool CameFromTheDisk(int64_t nanoseconds, const WalkAheadNode& node, long* blocks) {
  const size_t entries = node.listed && node.listed->map ? node.listed->map->entries.size() : 0;
  if (nanoseconds <= kMemoryNanoseconds + 1'000 * static_cast<int64_t>(entries)) return false;
  const long now = HostBlocksReadByThisThread();
  const bool read = now > *blocks;
  *blocks = now;
  return read;
}

// The directories below node that nobody has listed, and those being listed, in walk
// order: where the warmer starts. order holds node's place in the walk's order.
void CollectUnlisted(const WalkAheadNode& node, std::vector<uint32_t>* order,
                     std::vector<WarmStart>* starts) {
  for (size_t i = node.firstLive; i < node.children.size(); ++i) {
    const WalkAheadNode& child = *node.children[i];
    if (child.released) continue;
    order->push_back(static_cast<uint32_t>(child.listingIndex));
    const WalkAheadNode::State state = child.state.load(std::memory_order_relaxed);
    if (state == WalkAheadNode::kKnown || state == WalkAheadNode::kClaimed) {
      starts->push_back({child.hostPath, child.level, *order});
    } else {
      CollectUnlisted(child, order, starts);
    }
    order->pop_back();
  }
}

void HelperLoop(WalkAhead* walk, bool first);

// Starts the more helpers and the warmer on the directories nobody has listed yet; called
// by the first helper with the lock held. Signals stay blocked in the new threads, as in
// the first helper.
void StartColdWalk(WalkAhead& walk, std::unique_lock<SpinLock>& hold) {
  walk.warmerTried = true;
  std::vector<WarmStart> starts;
  std::vector<uint32_t> order;
  CollectUnlisted(*walk.root, &order, &starts);
  hold.unlock();
  std::vector<std::thread> more;
  for (size_t i = 0; i < kMoreHelpers; ++i) {
    try {
      more.emplace_back(HelperLoop, &walk, false);
    } catch (const std::system_error&) {
      break;  // the host allows no more threads
    }
  }
  std::shared_ptr<WalkWarmer> warmer =
      StartWalkWarmer(std::move(starts), walk.device, walk.spec, walk.plan);
  hold.lock();
  walk.moreHelpers = std::move(more);
  walk.warmer = std::move(warmer);
}

void HelperLoop(WalkAhead* walk, bool first) {
  onHelper = true;
  long blocks = first ? HostBlocksReadByThisThread() : 0;
  std::unique_lock<SpinLock> hold(walk->lock);
  if (first && WarmerWanted()) StartColdWalk(*walk, hold);
  while (!walk->stopping) {
    hold.unlock();
    walk->yard->FreeAll();
    hold.lock();
    const uint32_t seen = walk->changes.load();
    if (walk->stopping) break;  // read after `seen`: Stop moves changes after it sets stopping
    std::shared_ptr<WalkAheadNode> node = HasRoom(*walk) ? NextForHelper(*walk) : nullptr;
    if (!node) {
      hold.unlock();
      WaitWhile(walk->changes, seen, walk->helperSleeps, 0);  // the walker is not about to
      hold.lock();
      continue;
    }
    const bool timed = first && !walk->warmerTried;
    const int64_t start = timed ? MonotonicNanoseconds() : 0;
    ListClaimed(*walk, node, hold);
    const bool slow = timed && CameFromTheDisk(MonotonicNanoseconds() - start, *node, &blocks);
    if (!node->released) {
      CountAhead(*walk, *node);
      Wake(node->state, walk->walkerSleeps);
    }
    if (!node->children.empty()) {
      walk->changes.fetch_add(1);  // work for the helpers that sleep
      Wake(walk->changes, walk->helperSleeps);
    }
    if (slow) StartColdWalk(*walk, hold);
  }
}

}  // namespace

WalkAheadPlace BeginWalkAhead(const std::string& hostPath, std::shared_ptr<const DirectoryMap> map,
                              const std::string& spec) {
  const DosWalkPlan& plan = walkPlan;
  if (!plan.readAhead || !ReadAheadWanted()) return {};
  auto walk = std::make_shared<WalkAhead>();
  walk->spec = spec;
  walk->plan = plan;
  walk->device = map->device;
  auto start = std::make_shared<ListedDirectory>();
  start->hostPath = hostPath;
  start->map = std::move(map);
  walk->root = std::make_shared<WalkAheadNode>();
  walk->root->state = WalkAheadNode::kTaken;
  walk->root->hostPath = hostPath;
  if (plan.deepestLevel > 0) walk->root->children = SubdirectoriesOf(*walk, *start, 0);
  auto run = std::make_shared<WalkAheadRun>();
  run->walk = walk;
  return {walk, walk->root, std::move(run)};
}

std::shared_ptr<ListedDirectory> TakeSubdirectory(const WalkAheadPlace& from, size_t listingIndex,
                                                  WalkAheadPlace* to) {
  WalkAhead& walk = *from.walk;
  std::unique_lock<SpinLock> hold(walk.lock);
  WalkAheadNode& parent = *from.node;
  if (walk.warmer) WalkWarmerEntered(*walk.warmer);
  const auto first = parent.children.begin() + static_cast<long>(parent.firstLive);
  const auto found = std::lower_bound(first, parent.children.end(), listingIndex,
                                      [](const std::shared_ptr<WalkAheadNode>& node, size_t index) {
                                        return node->listingIndex < index;
                                      });
  if (found == parent.children.end() || (*found)->listingIndex != listingIndex) return nullptr;
  // The walker goes through a directory's subdirectories in order: those before this one
  // are done with.
  for (auto passed = first; passed != found; ++passed) Release(walk, **passed);
  parent.firstLive = static_cast<size_t>(found - parent.children.begin());
  std::shared_ptr<WalkAheadNode> child = *found;
  if (!walk.helper.joinable() && !walk.stopping) {
    // Signals are for the walker's thread: the helper starts with all of them blocked.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    walk.helper = std::thread(HelperLoop, &walk, true);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    HostKeepOffThisProcessor(walk.helper);  // from the start, off the walker's processor
  }
  // While the helper lists it, the walker lists the next directory nobody has claimed,
  // which it will soon need, rather than wait.
  while (child->state == WalkAheadNode::kClaimed) {
    int skip = 0;
    std::shared_ptr<WalkAheadNode> next = FirstUnclaimed(*walk.root, &skip);
    if (!next) break;
    ListClaimed(walk, next, hold);
    CountAhead(walk, *next);
  }
  if (child->state == WalkAheadNode::kClaimed) {
    hold.unlock();
    WaitWhile(child->state, WalkAheadNode::kClaimed, walk.walkerSleeps);
    hold.lock();
  }
  if (child->state == WalkAheadNode::kKnown) {
    // Nobody has come to it yet: the walker lists it itself.
    ListClaimed(walk, child, hold);
  } else {
    Uncount(walk, *child);
  }
  std::shared_ptr<ListedDirectory> listed = std::move(child->listed);
  child->state = WalkAheadNode::kTaken;
  WakeHelper(walk);
  to->walk = from.walk;
  to->node = std::move(child);
  return listed;
}
