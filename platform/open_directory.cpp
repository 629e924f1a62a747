#include "platform/open_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/attributes.h"
#include "platform/clock.h"
#include "platform/host_system.h"

OpenDirectory::~OpenDirectory() {
  if (descriptor >= 0) close(descriptor);
}

void EnterDirectory(const OpenDirectory* parent, const char* hostName, const std::string& hostPath,
                    dev_t device, ListedDirectory* listed) {
  listed->hostPath = hostPath;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const bool fromParent = parent && parent->descriptor >= 0;
  // Where no mount was crossed on a filesystem of one device number, the directory is on
  // device's filesystem without asking; anything else (a mount point, bind mounts of the
  // same filesystem included, or a failure) is opened and checked by its status.
  if (fromParent && HostOneDevicePerMount(parent->descriptor, device)) {
    const int descriptor = HostOpenWithinMount(parent->descriptor, hostName, kFlags);
    if (descriptor >= 0) {
      auto directory = std::make_shared<OpenDirectory>(descriptor);
      listed->map = ListOpenDirectory(descriptor, device);
      if (listed->map) listed->directory = std::move(directory);
      return;
    }
  }
  const int descriptor =
      fromParent ? openat(parent->descriptor, hostName, kFlags) : open(hostPath.c_str(), kFlags);
  if (descriptor < 0) return;
  auto directory = std::make_shared<OpenDirectory>(descriptor);
  struct stat status;
  // a mount point leads onto another drive's filesystem
  if (fstat(descriptor, &status) != 0 || status.st_dev != device) return;
  listed->map = ListOpenDirectory(descriptor, device);
  if (listed->map) listed->directory = std::move(directory);
}

bool PlainFileStatus(int directory, const char* name, HostFileStatus* status) {
  return HostStatusAt(directory, name, HostLink::kFollowed, status) && S_ISREG(status->Mode());
}

EntryDetails DetailsOf(const HostFileStatus& status, std::string_view hostName) {
  EntryDetails details;
  details.size = status.Size();
  details.id = IdentityOf(status);
  UnixTimeToDos(status.Modified().seconds, &details.date, &details.time);
  details.attributes = DerivedAttributes(hostName, status.Mode());
  return details;
}
