// File identities: the device, inode and stamp behind a DOS name, and the way back from
// an identity to the DOS name that names that file now.
#include <dirent.h>

#include "platform/files.h"
#include "platform/open_directory.h"
#include "platform/resolve.h"

namespace {

uint64_t Mix(uint64_t hash, uint64_t value) {
  // the finaliser of splitmix64: every bit of the value reaches every bit of the hash
  uint64_t z = hash ^ (value + 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

uint64_t Nanoseconds(const HostTime& time) {
  return static_cast<uint64_t>(time.seconds) * 1'000'000'000u + time.nanoseconds;
}

bool IdOfHost(const std::string& host, DosFileId* id) {
  HostFileStatus status;
  if (!HostStatus(host, &status)) return false;
  *id = IdentityOf(status);
  return true;
}

// One host file, whatever changed in it between the two looks.
bool SameInode(const DosFileId& a, const DosFileId& b) {
  return a.device == b.device && a.inode == b.inode;
}

}  // namespace

DosFileId IdentityOf(const HostFileStatus& status) {
  // A new file that takes a deleted file's inode gets a birth time of its own; where the
  // filesystem keeps none, its change time is as new.
  const bool born = status.BornKnown();
  uint64_t stamp = Mix(born ? 1 : 2, Nanoseconds(born ? status.Born() : status.Changed()));
  stamp = Mix(stamp, status.Size());
  stamp = Mix(stamp, Nanoseconds(status.Modified()));
  return {status.Device(), status.Inode(), stamp};
}

bool HostStatus(const std::string& path, HostFileStatus* status) {
  return HostStatusAt(kHostNoDirectory, path.c_str(), HostLink::kFollowed, status);
}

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
  return IdOfHost(one.hostPath, &a) && IdOfHost(two.hostPath, &b) && SameInode(a, b);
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
  // entries under the name it has now. Another name is taken only for the whole identity,
  // stamp included: the same inode, not reused and not changed since.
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
