#include "platform/open_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/attributes.h"
#include "platform/clock.h"

OpenDirectory::~OpenDirectory() {
  if (descriptor >= 0) close(descriptor);
}

namespace {

// Filesystems that give every directory of one mount the mount's device number: there a
// directory opened without crossing a mount point is on its parent's filesystem. (A btrfs
// subvolume, for one, has a device number of its own and no mount.)
bool OneDevicePerMount(int directory, dev_t device) {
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

std::atomic<bool> openat2Missing{false};

// Opens the subdirectory name of the open directory parent when that crosses no mount
// point, in one call; -1 when the kernel lacks the call or the open fails for any reason,
// which the caller then finds out the long way. A kernel without the call, or a sandbox
// that forbids it (EPERM, which opening a directory for reading does not otherwise give),
// is not asked again.
int OpenWithinMount(int parent, const char* name, int flags) {
  if (openat2Missing.load(std::memory_order_relaxed)) return -1;
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.resolve = RESOLVE_NO_XDEV;
  const int descriptor = static_cast<int>(syscall(SYS_openat2, parent, name, &how, sizeof how));
  if (descriptor < 0 && (errno == ENOSYS || errno == EPERM)) openat2Missing = true;
  return descriptor;
}

}  // namespace

void EnterDirectory(const OpenDirectory* parent, const char* hostName, const std::string& hostPath,
                    dev_t device, ListedDirectory* listed) {
  listed->hostPath = hostPath;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const bool fromParent = parent && parent->descriptor >= 0;
  // Where no mount was crossed on a filesystem of one device number, the directory is on
  // device's filesystem without asking; anything else (a mount point, bind mounts of the
  // same filesystem included, or a failure) is opened and checked by its status.
  if (fromParent && OneDevicePerMount(parent->descriptor, device)) {
    const int descriptor = OpenWithinMount(parent->descriptor, hostName, kFlags);
    if (descriptor >= 0) {
      auto directory = std::make_shared<OpenDirectory>(descriptor);
      listed->map = ListOpenDirectory(descriptor, device);
      if (listed->map) listed->directory = std::move(directory);
      return;
    }
  }
  const int descriptor =
      fromParent ? openat(parent->descriptor, hostName, kFlags) : open(hostPath.c_str(), kFlags);
  if (descriptor < 0) return;
  auto directory = std::make_shared<OpenDirectory>(descriptor);
  struct stat status;
  // a mount point leads onto another drive's filesystem
  if (fstat(descriptor, &status) != 0 || status.st_dev != device) return;
  listed->map = ListOpenDirectory(descriptor, device);
  if (listed->map) listed->directory = std::move(directory);
}

bool PlainFileStatus(int directory, const char* name, struct statx* status) {
  return statx(directory, name, AT_STATX_SYNC_AS_STAT, kDetailsMask, status) == 0 &&
         S_ISREG(status->stx_mode);
}

EntryDetails DetailsOf(const struct statx& status, std::string_view hostName) {
  EntryDetails details;
  details.size = status.stx_size;
  details.id = IdentityOf(status);
  UnixTimeToDos(status.stx_mtime.tv_sec, &details.date, &details.time);
  details.attributes = DerivedAttributes(hostName, status.stx_mode);
  return details;
}
