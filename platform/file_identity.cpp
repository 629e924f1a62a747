// File identities: the device and inode behind a DOS name, and the way back from an
// identity to the DOS name that names that file now.
#include <dirent.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/resolve.h"

namespace {

bool IdOfHost(const std::string& host, DosFileId* id) {
  struct stat status;
  if (stat(host.c_str(), &status) != 0) return false;
  *id = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
  return true;
}

}  // namespace

int DosGetFileId(const char* path, DosFileId* id) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone || !resolved.exists) return kDosFileNotFound;
  return IdOfHost(resolved.hostPath, id) ? kDosOk : kDosFileNotFound;
}

bool DosSameFile(const char* first, const char* second) {
  ResolvedPath one, two;
  if (ResolveDosPath(first, &one) != kDosOk || ResolveDosPath(second, &two) != kDosOk) return false;
  if (one.device != DeviceKind::kNone || two.device != DeviceKind::kNone) {
    return one.device == two.device && one.device != DeviceKind::kPrinter;
  }
  if (!one.exists || !two.exists) return false;
  DosFileId a, b;
  return IdOfHost(one.hostPath, &a) && IdOfHost(two.hostPath, &b) && a == b;
}

int DosLocateFile(const char* path, const DosFileId& id, std::string* current) {
  ResolvedPath resolved;
  int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone || resolved.isRoot) return kDosFileNotFound;
  DosFileId now;
  if (resolved.exists && IdOfHost(resolved.hostPath, &now) && now == id) {
    *current = resolved.dosPath;
    return kDosOk;
  }
  // The name names another file, or none: look for the file among its directory's
  // entries under the name it has now.
  std::shared_ptr<const DirectoryMap> map = ListDirectory(resolved.hostParent);
  if (!map) return kDosPathNotFound;
  const size_t cut = resolved.dosPath.rfind('\\');
  const std::string directory = resolved.dosPath.substr(0, cut + 1);
  for (const NameMapEntry& entry : map->entries) {
    if (entry.type == DT_DIR) continue;
    if (IdOfHost(JoinHost(resolved.hostParent, entry.hostName), &now) && now == id) {
      *current = directory + entry.dosName;
      return kDosOk;
    }
  }
  return kDosFileNotFound;
}
