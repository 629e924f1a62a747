/*
 * Finds a program along PATH the way exec does, returning the first candidate that is a regular
 * file and executable by this process, or an empty string.
 */
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host_paths.h"

std::string FindHostProgram(const std::string& name) {
  const char* path = getenv("PATH");
  const std::string list = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The test uses <= so that a trailing colon yields a last empty entry, which stands for ".".
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string directory = list.substr(start, end - start);
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return "";
}
