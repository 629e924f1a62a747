// Files in memory (memfd_create(2)), giving a file's storage back (hole punching) and
// pages of memory back (madvise(2)).
#include <fcntl.h>
#include <sys/mman.h>

#include "platform/host_system.h"

int HostMemoryFile(const char* name) {
  return memfd_create(name, MFD_CLOEXEC);
}

void HostDropFileRange(int descriptor, uint64_t offset, uint64_t length) {
  fallocate(descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
            static_cast<off_t>(length));
}

// Private anonymous pages dropped with MADV_DONTNEED are filled with zeros on their next
// use.
bool HostZeroPages(void* at, size_t length) {
  return madvise(at, length, MADV_DONTNEED) == 0;
}
