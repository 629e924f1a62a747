#include "platform/open_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/attributes.h"
#include "platform/clock.h"

OpenDirectory::~OpenDirectory() {
  if (descriptor >= 0) close(descriptor);
}

void EnterDirectory(const OpenDirectory* parent, const char* hostName, const std::string& hostPath,
                    dev_t device, ListedDirectory* listed) {
  listed->hostPath = hostPath;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const int descriptor = parent && parent->descriptor >= 0
                             ? openat(parent->descriptor, hostName, kFlags)
                             : open(hostPath.c_str(), kFlags);
  if (descriptor < 0) return;
  auto directory = std::make_shared<OpenDirectory>(descriptor);
  struct stat status;
  // a mount point leads onto another drive's filesystem
  if (fstat(descriptor, &status) != 0 || status.st_dev != device) return;
  listed->map = ListOpenDirectory(descriptor, status);
  if (listed->map) listed->directory = std::move(directory);
}

bool PlainFileStatus(int directory, const char* name, struct statx* status) {
  return statx(directory, name, AT_STATX_SYNC_AS_STAT, kDetailsMask, status) == 0 &&
         S_ISREG(status->stx_mode);
}

EntryDetails DetailsOf(const struct statx& status, std::string_view hostName) {
  EntryDetails details;
  details.size = status.stx_size;
  details.id = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
  UnixTimeToDos(status.stx_mtime.tv_sec, &details.date, &details.time);
  details.attributes = DerivedAttributes(hostName, status.stx_mode);
  return details;
}
