// The program's own file, as the kernel shows it in /proc.
#include <limits.h>
#include <unistd.h>

#include "platform/host_system.h"

std::string HostExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "";
  return std::string(buffer, static_cast<size_t>(length));
}
