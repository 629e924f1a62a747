// File status through statx(2), which also gives the birth time where the filesystem
// keeps one.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/host_system.h"

namespace {

// What the services read of a file's status (HostFileStatus), its identity included.
constexpr unsigned kStatusMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_BTIME | STATX_CTIME;

HostTime TimeOf(const struct statx_timestamp& time) {
  return {time.tv_sec, time.tv_nsec};
}

}  // namespace

bool HostStatusAt(int directory, const char* name, HostLink link, HostFileStatus* status) {
  struct statx found;
  const int flags = AT_STATX_SYNC_AS_STAT | (link == HostLink::kItself ? AT_SYMLINK_NOFOLLOW : 0);
  if (statx(directory == kHostNoDirectory ? AT_FDCWD : directory, name, flags, kStatusMask,
            &found) != 0)
    return false;
  status->mode = found.stx_mode;
  status->size = found.stx_size;
  status->device = makedev(found.stx_dev_major, found.stx_dev_minor);
  status->inode = found.stx_ino;
  status->modified = TimeOf(found.stx_mtime);
  status->changed = TimeOf(found.stx_ctime);
  status->bornKnown = (found.stx_mask & STATX_BTIME) != 0;
  status->born = status->bornKnown ? TimeOf(found.stx_btime) : HostTime{};
  return true;
}
