// Notices of changes to directories: inotify(7); and the filesystems whose every change
// it reports (statfs(2) tells the filesystem's kind).
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host_system.h"

namespace {

constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_CREATE;

}  // namespace

int HostOpenChangeNotices() {
  return inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

// Network filesystems, FUSE and overlays change without this kernel seeing it.
bool HostNotifiesEveryChange(const char* directory) {
  struct statfs filesystem;
  if (statfs(directory, &filesystem) != 0) return false;
  switch (static_cast<unsigned long>(filesystem.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// The watch is set through the descriptor's /proc name, so that it is on the directory
// that is open, whatever its path now leads to.
int HostWatchDirectory(int notices, int directory) {
  const std::string opened = "/proc/self/fd/" + std::to_string(directory);
  return inotify_add_watch(notices, opened.c_str(), kWatchedEvents);
}

void HostUnwatchDirectory(int notices, int watch) {
  inotify_rm_watch(notices, watch);
}

bool HostTakeChanges(int notices, std::vector<int>* watches) {
  bool lost = false;
  alignas(inotify_event) char buffer[8192];
  while (true) {
    const ssize_t got = read(notices, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return lost;  // none pending
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_Q_OVERFLOW) lost = true;
      watches->push_back(event->wd);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}
