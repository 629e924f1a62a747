/*
 * Keeps one process-wide critical-error handler in `installed` and reports drive and directory
 * failures to it. The checks return false whether or not a handler is installed, so callers act on
 * the result alone.
 */
#include "platform/critical_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/dos_types.h"
#include "platform/drives.h"
#include "platform/host_paths.h"

namespace {
CriticalErrorHandler installed = nullptr;
}

CriticalErrorHandler DosSetCriticalErrorHandler(CriticalErrorHandler handler) {
  CriticalErrorHandler previous = installed;
  installed = handler;
  return previous;
}

void DosRaiseCriticalError(int dosError, char drive) {
  if (installed) installed(dosError, drive);
}

bool DosDriveReady(char letter) {
  // An unmapped drive is simply absent and raises nothing; only a mapped drive whose root cannot
  // be read and searched is not ready.
  if (!DriveExists(letter)) return false;
  std::string root = std::string(1, letter) + ":\\";
  std::string host;
  if (!HostPathOf(root, &host) || access(host.c_str(), R_OK | X_OK) != 0) {
    DosRaiseCriticalError(kDosNotReady, letter);
    return false;
  }
  return true;
}

bool DosDirectoryReadable(const char* path) {
  std::string host;
  struct stat info;
  if (!HostPathOf(path, &host) || stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return false;
  }
  if (access(host.c_str(), R_OK | X_OK) != 0) {
    // Clearing bit 20h upper-cases an ASCII drive letter; a path without a drive letter blames the
    // current drive.
    char drive = path[0] && path[1] == ':' ? static_cast<char>(path[0] & ~0x20) : 0;
    DosRaiseCriticalError(kDosReadFault, drive ? drive : DosGetCurrentDrive());
    return false;
  }
  return true;
}
