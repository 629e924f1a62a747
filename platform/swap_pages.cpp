#include "platform/swap_pages.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/dos_types.h"
#include "platform/host_paths.h"

namespace {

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
  return munmap(range.start, range.bytes) == 0 ? kDosOk : kDosInvalidBlock;
}

int SwapRecreatePages(const SwapPageRange& range) {
  if (range.bytes == 0) return kDosOk;
  void* got = mmap(range.start, range.bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == MAP_FAILED) return kDosArenaTrashed;
  if (got != range.start) {  // a kernel that took the address only as a hint
    munmap(got, range.bytes);
    return kDosArenaTrashed;
  }
  return kDosOk;
}

void SetSwapReleaseHookForTest(SwapReleaseHook hook) {
  releaseHook = hook;
}

void SwapAfterRelease(const SwapPageRange& first) {
  if (releaseHook) releaseHook(first);
}

bool SwapDirectoryWritable(const std::string& directory) {
  std::string host;
  return HostPathOf(directory, &host) && access(host.c_str(), W_OK | X_OK) == 0;
}

std::string SwapHostTemporaryDirectory() {
  const char* tmpdir = getenv("TMPDIR");
  std::string host = tmpdir && *tmpdir == '/' ? tmpdir : "/tmp";
  std::string dos;
  return DosPathOf(host, &dos) ? dos : "";
}

int SwapFileCreate(const std::string& directory, uint64_t bytes, SwapFile* file) {
  std::random_device seed;
  std::mt19937 random(seed());
  static const char kHex[] = "0123456789ABCDEF";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = directory;
    for (int i = 0; i < 8; ++i) name += kHex[random() % 16];
    std::string host;
    if (!HostPathOf(name, &host)) return kDosPathNotFound;
    int descriptor = open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return DosErrorOf(errno);
    }
    // A file size limit must fail the reservation, not end the program.
    struct sigaction ignore = {}, previous;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    int error = bytes ? posix_fallocate(descriptor, 0, static_cast<off_t>(bytes)) : 0;
    sigaction(SIGXFSZ, &previous, nullptr);
    if (error != 0) {
      close(descriptor);
      unlink(host.c_str());
      return DosErrorOf(error);
    }
    file->descriptor = descriptor;
    file->name = name;
    file->host = host;
    return kDosOk;
  }
  return kDosAccessDenied;
}

int SwapFileWrite(const SwapFile& file, uint64_t offset, const void* data, size_t bytes) {
  const char* from = static_cast<const char*>(data);
  while (bytes) {
    ssize_t done = pwrite(file.descriptor, from, bytes, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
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
    if (done <= 0) return kDosReadFault;
    to += done;
    offset += static_cast<uint64_t>(done);
    bytes -= static_cast<size_t>(done);
  }
  return kDosOk;
}

void SwapFileRemove(SwapFile* file) {
  if (file->descriptor >= 0) close(file->descriptor);
  if (!file->host.empty()) unlink(file->host.c_str());
  *file = SwapFile{};
}
