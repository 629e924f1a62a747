/*
 * Gives the whole pages of a block back to the host and later maps fresh ones at the same
 * addresses, and keeps a swap file that no directory entry reaches. SwapPagesInside chooses the
 * range that SwapReleasePages and SwapRecreatePages act on. SwapFileCreate opens the file and
 * reserves its full size before anything is written; SwapFileWrite and SwapFileRead then work by
 * offset until SwapFileRemove closes it. Failures come back as DOS error codes.
 */
#include "platform/swap_pages.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/dos_types.h"
#include "platform/drive_map.h"
#include "platform/host_paths.h"
#include "platform/host_system.h"

namespace {

// Null until SetSwapReleaseHookForTest sets it; while null, SwapAfterRelease does nothing.
SwapReleaseHook releaseHook = nullptr;

size_t PageSize() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

SwapPageRange SwapPagesInside(void* start, size_t bytes) {
  uintptr_t first = reinterpret_cast<uintptr_t>(start);
  uintptr_t end = first + bytes;
  uintptr_t page = PageSize();
  // The start rounds up and the end rounds down to whole pages. With 4096-byte pages, start 0x1100
  // and 0x3000 bytes end at 0x4100, giving pages 0x2000 to 0x4000, 0x2000 bytes.
  uintptr_t pageStart = (first + page - 1) / page * page;
  uintptr_t pageEnd = end / page * page;
  SwapPageRange range;
  if (pageEnd > pageStart) {
    range.start = reinterpret_cast<void*>(pageStart);
    range.bytes = pageEnd - pageStart;
  }
  return range;
}

int SwapReleasePages(const SwapPageRange& range) {
  if (range.bytes == 0) return kDosOk;
  // Replacing the pages by an inaccessible mapping frees them in one step and leaves no
  // moment in which the addresses are free.
  void* got = mmap(range.start, range.bytes, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
  // With MAP_FIXED the mapping is either at range.start or fails, so any other result is an error.
  return got == range.start ? kDosOk : kDosInvalidBlock;
}

int SwapRecreatePages(const SwapPageRange& range) {
  if (range.bytes == 0) return kDosOk;
  void* got = mmap(range.start, range.bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
  // The new pages are zero-filled; their old contents come back only through SwapFileRead.
  return got == range.start ? kDosOk : kDosArenaTrashed;
}

void SetSwapReleaseHookForTest(SwapReleaseHook hook) {
  releaseHook = hook;
}

void SwapAfterRelease(const SwapPageRange& first) {
  if (releaseHook) releaseHook(first);
}

namespace {

// The host directory behind a swap directory: the DOS directory's host path, or for the
// empty directory the host's own directory for temporary files.
bool HostSwapDirectory(const std::string& directory, std::string* host) {
  if (!directory.empty()) return HostPathOf(directory, host);
  *host = HostTemporaryDirectory();
  return true;
}

// A file that no name reaches: nameless where the filesystem can make one, otherwise
// created under a fresh name and unlinked before anything else happens. -1 and errno.
int OpenNamelessFile(const std::string& hostDirectory) {
  int descriptor = HostOpenNamelessFile(hostDirectory.c_str(), O_RDWR | O_CLOEXEC, 0600);
  // Only EOPNOTSUPP falls back to a named file; any other failure returns -1 with errno left as
  // the host set it.
  if (descriptor >= 0 || errno != EOPNOTSUPP) return descriptor;
  std::random_device seed;
  std::mt19937 random(seed());
  static const char kHex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = hostDirectory + "/kobswap.";
    for (int i = 0; i < 8; ++i) name += kHex[random() % 16];
    // O_EXCL and O_NOFOLLOW refuse an existing name or link; EEXIST draws a new name, for up to
    // 100 tries.
    descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0) {
      unlink(name.c_str());
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool SwapDirectoryWritable(const std::string& directory) {
  std::string host;
  // Creating an entry needs write and search permission on the directory.
  return HostSwapDirectory(directory, &host) && access(host.c_str(), W_OK | X_OK) == 0;
}

int SwapFileCreate(const std::string& directory, uint64_t bytes, SwapFile* file) {
  std::string host;
  if (!HostSwapDirectory(directory, &host)) return kDosPathNotFound;
  int descriptor = OpenNamelessFile(host);
  if (descriptor < 0) return DosErrorOf(errno);
  // A file size limit must fail the reservation, not end the program.
  struct sigaction ignore = {}, previous;
  ignore.sa_handler = SIG_IGN;
  // SIGXFSZ is ignored only around the reservation, so an exceeded size limit comes back as an
  // error code, and the previous action is restored afterwards.
  sigaction(SIGXFSZ, &ignore, &previous);
  // posix_fallocate returns its error instead of setting errno, so error is what gets translated.
  int error = bytes ? posix_fallocate(descriptor, 0, static_cast<off_t>(bytes)) : 0;
  sigaction(SIGXFSZ, &previous, nullptr);
  if (error != 0) {
    close(descriptor);
    return DosErrorOf(error);
  }
  file->descriptor = descriptor;
  return kDosOk;
}

int SwapFileWrite(const SwapFile& file, uint64_t offset, const void* data, size_t bytes) {
  const char* from = static_cast<const char*>(data);
  while (bytes) {
    ssize_t done = pwrite(file.descriptor, from, bytes, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as no space, which also stops the loop from spinning.
    if (done <= 0) return DosErrorOf(done < 0 ? errno : ENOSPC);
    from += done;
    offset += static_cast<uint64_t>(done);
    bytes -= static_cast<size_t>(done);
  }
  return kDosOk;
}

int SwapFileRead(const SwapFile& file, uint64_t offset, void* data, size_t bytes) {
  char* to = static_cast<char*>(data);
  while (bytes) {
    ssize_t done = pread(file.descriptor, to, bytes, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    // Zero bytes read means the file ended early, reported like any other read error.
    if (done <= 0) return kDosReadFault;
    to += done;
    offset += static_cast<uint64_t>(done);
    bytes -= static_cast<size_t>(done);
  }
  return kDosOk;
}

void SwapFileRemove(SwapFile* file) {
  // Resetting the descriptor to -1 makes a second call close nothing.
  if (file->descriptor >= 0) close(file->descriptor);
  *file = SwapFile{};
}
