// Reading a directory's listing a piece at a time: getdents64(2), which fills the buffer
// with as many entries as it holds in one call.
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/host_system.h"

long HostReadDirectoryPiece(int directory, char* buffer, size_t size) {
  return syscall(SYS_getdents64, directory, buffer, size);
}
