// One file's data onto another: the host's in-kernel copy (HostCopyRange) over each data
// extent of the source (found with SEEK_DATA and SEEK_HOLE), and plain reads and writes
// where the host refuses it (another filesystem, an old kernel, a filesystem without it).
#include "platform/copy_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host_paths.h"
#include "platform/host_system.h"

namespace {

CopyRangeCall copyRange = HostCopyRange;

constexpr size_t kPlainBlock = 1 << 20;

bool DiskFull(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// The data extent at or after `from`: false when only a hole is left. A filesystem that
// cannot tell holes has one extent, the whole file.
bool NextData(int fd, uint64_t from, uint64_t size, uint64_t* start, uint64_t* end) {
  const off_t data = lseek(fd, static_cast<off_t>(from), SEEK_DATA);
  if (data < 0) {
    if (errno == ENXIO) return false;
    *start = from;
    *end = size;
    return from < size;
  }
  const off_t hole = lseek(fd, data, SEEK_HOLE);
  *start = static_cast<uint64_t>(data);
  *end = hole < 0 ? size : std::min<uint64_t>(static_cast<uint64_t>(hole), size);
  return *start < *end;
}

// [from, to) by reads and writes, `*end` where it stopped. The read side's error as a DOS
// error, any write error as a full disk.
int PlainCopy(int in, int out, int64_t shift, uint64_t from, uint64_t to, uint64_t* end) {
  static char buffer[kPlainBlock];
  while (from < to) {
    const ssize_t got =
        pread(in, buffer, std::min<uint64_t>(kPlainBlock, to - from), static_cast<off_t>(from));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return DosErrorOf(errno);
    if (got == 0) break;  // the source got shorter meanwhile
    for (ssize_t at = 0; at < got;) {
      const ssize_t written = pwrite(out, buffer + at, static_cast<size_t>(got - at),
                                     static_cast<off_t>(from) + shift + at);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return kDosDiskFull;
      at += written;
    }
    from += static_cast<uint64_t>(got);
    *end = from;
  }
  return kDosOk;
}

// [from, to) in the kernel where it can, else by PlainCopy. `*end` is where it stopped.
int CopyRange(int in, int out, int64_t shift, uint64_t from, uint64_t to, uint64_t* end) {
  int64_t at = static_cast<int64_t>(from), outAt = at + shift;
  while (static_cast<uint64_t>(at) < to) {
    const long copied = copyRange(in, &at, out, &outAt, to - static_cast<uint64_t>(at));
    if (copied > 0) continue;
    if (copied == 0) break;  // the source got shorter meanwhile
    if (errno == EINTR) continue;
    if (DiskFull(errno)) return kDosDiskFull;
    // refused (EXDEV, EOPNOTSUPP, ENOSYS, EINVAL) or failed on one side: the plain way
    // copies the rest and tells a read error from a write error
    *end = static_cast<uint64_t>(at);
    return PlainCopy(in, out, shift, static_cast<uint64_t>(at), to, end);
  }
  *end = static_cast<uint64_t>(at);
  return kDosOk;
}

}  // namespace

void SetCopyRangeCallForTest(CopyRangeCall call) {
  copyRange = call ? call : HostCopyRange;
}

int DosReserveSpaceFor(DosHandle out, DosHandle in) {
  const int from = HostDescriptorOf(in), to = HostDescriptorOf(out);
  if (from < 0 || to < 0) return kDosInvalidHandle;
  const off_t size = lseek(from, 0, SEEK_END);
  if (size < 0) return DosErrorOf(errno);
  uint64_t start = 0, end = 0;
  for (uint64_t at = 0; NextData(from, at, static_cast<uint64_t>(size), &start, &end); at = end) {
    const int error =
        posix_fallocate(to, static_cast<off_t>(start), static_cast<off_t>(end - start));
    if (error) return DosErrorOf(error);
  }
  return kDosOk;
}

int DosCopyFileData(DosHandle in, DosHandle out, uint64_t at, uint64_t size, uint64_t* offset,
                    uint64_t limit) {
  const int from = HostDescriptorOf(in), to = HostDescriptorOf(out);
  if (from < 0 || to < 0) return kDosInvalidHandle;
  uint64_t start = 0, end = 0, length = size;
  if (!NextData(from, *offset, size, &start, &end)) {
    *offset = size;
  } else {
    end = std::min(end, start + limit);
    uint64_t reached = start;
    const int error = CopyRange(from, to, static_cast<int64_t>(at), start, end, &reached);
    if (error != kDosOk) return error;
    // a source that got shorter while it was copied ends the copy where it ends now
    if (reached < end) length = reached;
    *offset = reached < end ? size : end;
  }
  // a hole at the end is the file's length, not data
  if (*offset >= size && ftruncate(to, static_cast<off_t>(at + length)) != 0)
    return DiskFull(errno) ? kDosDiskFull : DosErrorOf(errno);
  return kDosOk;
}
