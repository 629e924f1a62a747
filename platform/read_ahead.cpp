#include "platform/read_ahead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/attributes.h"
#include "platform/clock.h"
#include "platform/find.h"

OpenDirectory::~OpenDirectory() {
  if (descriptor >= 0) close(descriptor);
}

std::shared_ptr<ListedDirectory> EnterDirectory(const OpenDirectory* parent,
                                                const std::string& hostName,
                                                const std::string& hostPath, dev_t device) {
  auto listed = std::make_shared<ListedDirectory>();
  listed->hostPath = hostPath;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const int descriptor = parent && parent->descriptor >= 0
                             ? openat(parent->descriptor, hostName.c_str(), kFlags)
                             : open(hostPath.c_str(), kFlags);
  if (descriptor < 0) return listed;
  auto directory = std::make_shared<OpenDirectory>(descriptor);
  struct stat status;
  // a mount point leads onto another drive's filesystem
  if (fstat(descriptor, &status) != 0 || status.st_dev != device) return listed;
  listed->map = ListOpenDirectory(descriptor, status);
  if (listed->map) listed->directory = std::move(directory);
  return listed;
}

EntryDetails DetailsOf(const struct statx& status, const std::string& hostName) {
  EntryDetails details;
  details.state = EntryDetails::kRead;
  details.size = status.stx_size;
  details.id = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
  UnixTimeToDos(status.stx_mtime.tv_sec, &details.date, &details.time);
  details.attributes = DerivedAttributes(hostName, status.stx_mode);
  return details;
}

namespace {

// Listings waiting for the walk: enough to keep both threads busy, few enough that a tree
// of huge directories does not fill memory.
constexpr size_t kMaxWaiting = 64;
constexpr size_t kMaxWaitingEntries = 100'000;

struct ReadAhead {
  std::thread worker;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::shared_ptr<ListedDirectory>> waiting;
  size_t waitingEntries = 0;
  bool stop = false;
  bool done = false;  // the worker has listed everything it will
  // Set before the worker starts and read-only afterwards.
  std::shared_ptr<const DirectoryMap> root;
  std::string rootPath;
  std::string spec;
  int levels = 0;
  DetailsWanted wanted = nullptr;
};
ReadAhead* running = nullptr;  // the walk's thread alone starts, uses and stops it

bool Stopped(ReadAhead& r) {
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.stop;
}

// Hands a listing to the walk, waiting while too many wait; false once stopped.
bool Offer(ReadAhead& r, std::shared_ptr<ListedDirectory> listed) {
  const size_t entries = listed->map ? listed->map->entries.size() : 0;
  std::unique_lock<std::mutex> lock(r.mutex);
  r.changed.wait(lock, [&] {
    return r.stop || r.waiting.empty() ||
           (r.waiting.size() < kMaxWaiting && r.waitingEntries + entries <= kMaxWaitingEntries);
  });
  if (r.stop) return false;
  r.waiting.push_back(std::move(listed));
  r.waitingEntries += entries;
  r.changed.notify_all();
  return true;
}

// The status of the plain files the walk will ask about, as DosCompleteSizeAndTime and
// DosCompleteFindRecord would read it. A file that is a link by now is left to the walk.
void ReadDetails(const ReadAhead& r, ListedDirectory& listed) {
  const DirectoryMap& map = *listed.map;
  for (size_t i = 0; i < map.entries.size(); ++i) {
    const NameMapEntry& entry = map.entries[i];
    if (entry.type != DT_REG || !MatchesFindSpec(r.spec, entry.dosName)) continue;
    const int wanted = r.wanted(entry.dosName);
    if (wanted == 0) continue;
    if (listed.details.empty()) listed.details.resize(map.entries.size());
    EntryDetails& details = listed.details[i];
    struct statx status;
    if (statx(listed.directory->descriptor, entry.hostName.c_str(),
              AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, kDetailsMask, &status) != 0) {
      details.state = EntryDetails::kGone;
      continue;
    }
    if (S_ISLNK(status.stx_mode)) continue;
    if (!S_ISREG(status.stx_mode)) {
      details.state = EntryDetails::kGone;  // no longer a plain file
      continue;
    }
    details = DetailsOf(status, entry.hostName);
    if (wanted >= 2) {
      details.attributes = WithStoredAttributes(JoinHost(listed.hostPath, entry.hostName),
                                                map.device, details.attributes);
      details.attributesRead = true;
    }
  }
}

bool VisitBelow(ReadAhead& r, const ListedDirectory& listed, int level);

// Lists one directory, offers it, then its subdirectories depth first; false once stopped.
bool Visit(ReadAhead& r, const ListedDirectory& parent, const NameMapEntry& entry, int level) {
  if (Stopped(r)) return false;
  std::shared_ptr<ListedDirectory> listed =
      EnterDirectory(parent.directory.get(), entry.hostName,
                     JoinHost(parent.hostPath, entry.hostName), parent.map->device);
  if (listed->map && r.wanted) ReadDetails(r, *listed);
  if (!Offer(r, listed)) return false;
  return !listed->map || VisitBelow(r, *listed, level);
}

// The walk enters the subdirectories a scan offers whose names do not begin with "."; a
// scan offers what the listing types as a directory, and an untyped entry whose status
// shows a directory of the same filesystem.
bool WalkEnters(const ListedDirectory& listed, const NameMapEntry& entry) {
  if (entry.hostName[0] == '.') return false;
  if (entry.type == DT_DIR) return true;
  if (entry.type != DT_UNKNOWN) return false;
  struct stat status;
  const std::string host = JoinHost(listed.hostPath, entry.hostName);
  return lstat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_dev == listed.map->device;
}

bool VisitBelow(ReadAhead& r, const ListedDirectory& listed, int level) {
  if (level + 1 > r.levels) return true;
  for (const NameMapEntry& entry : listed.map->entries) {
    if (WalkEnters(listed, entry) && !Visit(r, listed, entry, level + 1)) return false;
  }
  return true;
}

void Run(ReadAhead* r) {
  ListedDirectory root;
  root.hostPath = r->rootPath;
  root.map = r->root;
  const int descriptor = open(r->rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) root.directory = std::make_shared<OpenDirectory>(descriptor);
  VisitBelow(*r, root, 0);
  std::lock_guard<std::mutex> lock(r->mutex);
  r->done = true;
  r->changed.notify_all();
}

bool ReadAheadAllowed() {
  const char* setting = std::getenv("KOB_WALK_READ_AHEAD");
  return !setting || std::string(setting) != "0";
}

}  // namespace

void StartReadAhead(std::shared_ptr<const DirectoryMap> root, const std::string& hostPath,
                    const std::string& spec, int levels, DetailsWanted wanted) {
  StopReadAhead();
  if (!root || levels < 1 || !ReadAheadAllowed()) return;
  running = new ReadAhead;
  running->root = std::move(root);
  running->rootPath = hostPath;
  running->spec = spec;
  running->levels = levels;
  running->wanted = wanted;
  running->worker = std::thread(Run, running);
}

std::shared_ptr<ListedDirectory> TakeReadAhead(const std::string& hostPath) {
  if (!running) return nullptr;
  ReadAhead& r = *running;
  std::shared_ptr<ListedDirectory> next;
  {
    std::unique_lock<std::mutex> lock(r.mutex);
    r.changed.wait(lock, [&] { return !r.waiting.empty() || r.done; });
    if (!r.waiting.empty() && r.waiting.front()->hostPath == hostPath) {
      next = std::move(r.waiting.front());
      r.waiting.pop_front();
      r.waitingEntries -= next->map ? next->map->entries.size() : 0;
      r.changed.notify_all();
      return next;
    }
  }
  StopReadAhead();  // the tree changed between the two looks: the walk reads for itself
  return nullptr;
}

void StopReadAhead() {
  if (!running) return;
  {
    std::lock_guard<std::mutex> lock(running->mutex);
    running->stop = true;
    running->changed.notify_all();
  }
  running->worker.join();
  delete running;
  running = nullptr;
}
