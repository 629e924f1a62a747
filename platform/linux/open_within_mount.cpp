// Directories entered without crossing a mount point: openat2(2) with RESOLVE_NO_XDEV,
// and the filesystems on which that alone tells a directory's device.
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/host_system.h"

namespace {

std::atomic<bool> openat2Missing{false};

}  // namespace

// A btrfs subvolume, for one, has a device number of its own and no mount.
bool HostOneDevicePerMount(int directory, dev_t device) {
  thread_local dev_t knownDevice = 0;
  thread_local bool knownAnswer = false;
  if (device == knownDevice && device != 0) return knownAnswer;
  struct statfs filesystem;
  if (fstatfs(directory, &filesystem) != 0) return false;
  bool one = false;
  switch (static_cast<unsigned long>(filesystem.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      one = true;
      break;
    default:
      break;
  }
  knownDevice = device;
  knownAnswer = one;
  return one;
}

// A kernel without openat2, or a sandbox that forbids it (EPERM, which opening a
// directory for reading does not otherwise give), is not asked again.
int HostOpenWithinMount(int parent, const char* name, int flags) {
  if (openat2Missing.load(std::memory_order_relaxed)) return -1;
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.resolve = RESOLVE_NO_XDEV;
  const int descriptor = static_cast<int>(syscall(SYS_openat2, parent, name, &how, sizeof how));
  if (descriptor < 0 && (errno == ENOSYS || errno == EPERM)) openat2Missing = true;
  return descriptor;
}
