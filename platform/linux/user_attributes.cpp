// User attributes: extended attributes of the "user." namespace.
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/host_system.h"

namespace {

// getxattrat(2), which reads an attribute of a name in an open directory without a path
// lookup from the root; kernels before 6.13 lack it.
constexpr long kGetXattrAt = 464;
struct XattrArguments {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
std::atomic<bool> noGetXattrAt{false};

}  // namespace

ssize_t HostReadUserAttributeAt(int directory, const char* name, const char* attribute, char* value,
                                size_t size) {
  if (noGetXattrAt.load(std::memory_order_relaxed)) {
    errno = ENOSYS;
    return -1;
  }
  XattrArguments arguments{reinterpret_cast<uint64_t>(value), static_cast<uint32_t>(size), 0};
  const long length =
      syscall(kGetXattrAt, directory, name, 0, attribute, &arguments, sizeof arguments);
  if (length < 0 && errno == ENOSYS) noGetXattrAt.store(true, std::memory_order_relaxed);
  return length;
}

ssize_t HostReadUserAttribute(const char* path, const char* attribute, char* value, size_t size) {
  return getxattr(path, attribute, value, size);
}

bool HostWriteUserAttribute(const char* path, const char* attribute, const char* value) {
  return setxattr(path, attribute, value, std::strlen(value), 0) == 0;
}
