// Files without a name: open(2) with O_TMPFILE.
#include <fcntl.h>

#include <cerrno>

#include "platform/host_system.h"

// Filesystems without O_TMPFILE refuse it with EOPNOTSUPP, and kernels that predate it
// with EISDIR or EINVAL.
int HostOpenNamelessFile(const char* directory, int flags, mode_t mode) {
  const int descriptor = open(directory, flags | O_TMPFILE, mode);
  if (descriptor < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
  return descriptor;
}
