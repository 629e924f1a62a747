// Copying in the host: copy_file_range(2), which shares the blocks where the filesystem
// can (reflinks) and else copies them in the kernel.
#include <fcntl.h>
#include <unistd.h>

#include "platform/host_system.h"

long HostCopyRange(int in, int64_t* inOffset, int out, int64_t* outOffset, uint64_t count) {
  loff_t from = *inOffset, to = *outOffset;
  const ssize_t copied = copy_file_range(in, &from, out, &to, count, 0);
  if (copied > 0) {
    *inOffset = from;
    *outOffset = to;
  }
  return copied;
}
