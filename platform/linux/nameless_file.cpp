// Files without a name: open(2) with O_TMPFILE, named later by linkat(2).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host_system.h"

// Filesystems without O_TMPFILE refuse it with EOPNOTSUPP, and kernels that predate it
// with EISDIR or EINVAL.
int HostOpenNamelessFile(const char* directory, int flags, mode_t mode) {
  const int descriptor = open(directory, flags | O_TMPFILE, mode);
  if (descriptor < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
  return descriptor;
}

// Linking a descriptor needs a capability that an unprivileged process may lack; its
// /proc name links the same file without it.
int HostNameNamelessFile(int descriptor, const char* path) {
  if (linkat(descriptor, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) return 0;
  if (errno != EPERM && errno != ENOENT && errno != EINVAL) return errno;
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}
