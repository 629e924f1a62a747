// File status through statx(2), which also gives the birth time where the filesystem
// keeps one. Included by platform/host_system.h, which describes it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

constexpr int kHostNoDirectory = AT_FDCWD;

struct HostFileStatus {
  struct statx raw;  // as the kernel filled it, with kMask

  // What the services read of a file's status, the identity of the file included.
  static constexpr unsigned kMask =
      STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_BTIME | STATX_CTIME;

  mode_t Mode() const { return raw.stx_mode; }
  uint64_t Size() const { return raw.stx_size; }
  dev_t Device() const { return makedev(raw.stx_dev_major, raw.stx_dev_minor); }
  uint64_t Inode() const { return raw.stx_ino; }
  HostTime Modified() const { return TimeOf(raw.stx_mtime); }
  HostTime Changed() const { return TimeOf(raw.stx_ctime); }
  bool BornKnown() const { return (raw.stx_mask & STATX_BTIME) != 0; }
  HostTime Born() const { return TimeOf(raw.stx_btime); }

 private:
  static HostTime TimeOf(const struct statx_timestamp& time) { return {time.tv_sec, time.tv_nsec}; }
};

inline bool HostStatusAt(int directory, const char* name, HostLink link, HostFileStatus* status) {
  const int flags = AT_STATX_SYNC_AS_STAT | (link == HostLink::kItself ? AT_SYMLINK_NOFOLLOW : 0);
  return statx(directory, name, flags, HostFileStatus::kMask, &status->raw) == 0;
}
