// Files in memory (memfd_create(2)) and giving a file's storage back (hole punching).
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
