// Names in directories: rename, delete, make and remove directories, existence, free
// space and qualified paths (DOS 36h, 39h-3Bh, 41h, 56h, 60h). Every change forgets the
// name maps of the directories it touched.
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/attributes.h"
#include "platform/devices.h"
#include "platform/drive_map.h"
#include "platform/files.h"
#include "platform/host_system.h"
#include "platform/name_map.h"
#include "platform/resolve.h"

namespace {

// rfind gives npos when there is no backslash, and npos + 1 wraps to 0, so the whole text comes
// back. For example, "C:\DIR\A.TXT" gives "A.TXT" and "A.TXT" gives itself.
std::string LastPart(const std::string& dosPath) {
  return dosPath.substr(dosPath.rfind('\\') + 1);
}

// True when a drive's current directory is `dosPath` or lies below it.
bool IsSomeCurrentDirectory(const std::string& dosPath) {
  // The path must already be qualified, with its drive letter first. Only that drive's current
  // directory is checked.
  const char letter = dosPath[0];
  std::string current = std::string(1, letter) + ":" + DriveCurrentDirectory(letter);
  // The backslash added to the prefix keeps "C:\DIRX" from counting as lying below "C:\DIR".
  return current == dosPath || current.compare(0, dosPath.size() + 1, dosPath + "\\") == 0;
}

}  // namespace

// A rename never replaces. An existing target, a device or a root is refused, and the two paths
// must be on one drive. HostRenameNoReplace keeps a name that appears after the checks from being
// overwritten.
int DosRename(const char* from, const char* to) {
  ResolvedPath source, target;
  int error = ResolveDosPath(from, &source);
  if (error != kDosOk) return error;
  if (source.device != DeviceKind::kNone || !source.exists) return kDosFileNotFound;
  if (source.isRoot) return kDosAccessDenied;
  error = ResolveDosPath(to, &target);
  if (error != kDosOk) return error;
  if (target.drive != source.drive) return kDosNotSameDevice;
  if (target.device != DeviceKind::kNone || target.exists || target.isRoot) return kDosAccessDenied;
  // A name taken over from the source keeps the source's host spelling.
  std::string hostTarget = target.hostPath;
  // Only when the last DOS part is unchanged, as in a move to another directory, does the target
  // take the source's host spelling. A new name takes the spelling that resolving the target gave.
  if (LastPart(target.dosPath) == LastPart(source.dosPath))
    hostTarget = JoinHost(target.hostParent, source.hostName);
  const int result = HostRenameNoReplace(source.hostPath, hostTarget);
  // Both directories' name maps are forgotten even when the rename failed.
  ForgetDirectory(source.hostParent);
  ForgetDirectory(target.hostParent);
  if (result == EEXIST || result == ENOTEMPTY) return kDosAccessDenied;
  return DosErrorOf(result);
}

// Checks the target of a replace. An existing target is taken only if it is a regular file and not
// read-only, and `existing` is filled only in that case. A missing target may take spellingOf's
// host spelling in the target directory.
int ResolveReplaceTarget(const char* to, const char* spellingOf, ResolvedPath* target,
                         std::string* hostTarget, struct stat* existing) {
  int error = ResolveDosPath(to, target);
  if (error != kDosOk) return error;
  if (target->device != DeviceKind::kNone || target->isRoot) return kDosAccessDenied;
  *hostTarget = target->hostPath;
  if (target->exists) {
    // the file the user was asked about, never a directory or a read-only file
    if (stat(target->hostPath.c_str(), existing) != 0) return DosErrorOf(errno);
    if (!S_ISREG(existing->st_mode) ||
        (HostAttributes(target->hostPath, target->hostName, *existing) & kAttrReadOnly))
      return kDosAccessDenied;
    return kDosOk;
  }
  ResolvedPath spelling;
  if (spellingOf && ResolveDosPath(spellingOf, &spelling) == kDosOk && spelling.exists &&
      !spelling.isRoot && LastPart(target->dosPath) == LastPart(spelling.dosPath))
    *hostTarget = JoinHost(target->hostParent, spelling.hostName);
  struct stat taken;
  // lstat makes an entry under that host spelling count as taken, even a dangling link whose DOS
  // name differs. Taking that name would write over it.
  if (lstat(hostTarget->c_str(), &taken) == 0) return kDosAccessDenied;
  return kDosOk;
}

int DosReplaceByRename(const char* from, const char* to, const char* spellingOf) {
  ResolvedPath source, target;
  int error = ResolveDosPath(from, &source);
  if (error != kDosOk) return error;
  if (source.device != DeviceKind::kNone || !source.exists) return kDosFileNotFound;
  if (source.isRoot || IsHostDirectory(source)) return kDosAccessDenied;
  std::string hostTarget;
  struct stat existing;
  error = ResolveReplaceTarget(to, spellingOf, &target, &hostTarget, &existing);
  if (error != kDosOk) return error;
  // Plain rename is used because ResolveReplaceTarget has already allowed an existing regular file
  // to be replaced.
  const int result = rename(source.hostPath.c_str(), hostTarget.c_str()) == 0 ? 0 : errno;
  ForgetDirectory(source.hostParent);
  ForgetDirectory(target.hostParent);
  if (result == EISDIR || result == ENOTEMPTY || result == EEXIST) return kDosAccessDenied;
  return DosErrorOf(result);
}

int DosDelete(const char* path) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone || !resolved.exists) return kDosFileNotFound;
  struct stat status;
  // lstat looks at the entry itself, so a symbolic link is unlinked and not what it points to.
  if (lstat(resolved.hostPath.c_str(), &status) != 0) return DosErrorOf(errno);
  if (S_ISDIR(status.st_mode) || IsHostDirectory(resolved)) return kDosAccessDenied;
  // A link is removed without the read-only test, which would otherwise read the link's own mode.
  if (!S_ISLNK(status.st_mode) &&
      (HostAttributes(resolved.hostPath, resolved.hostName, status) & kAttrReadOnly))
    return kDosAccessDenied;
  const int result = unlink(resolved.hostPath.c_str()) == 0 ? 0 : errno;
  ForgetDirectory(resolved.hostParent);
  return DosErrorOf(result);
}

int DosMakeDirectory(const char* path) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  // A name that resolves to a device or to an existing entry is refused. An EEXIST from mkdir,
  // when another process made the name first, is refused the same way.
  if (resolved.device != DeviceKind::kNone || resolved.exists) return kDosAccessDenied;
  const int result = mkdir(resolved.hostPath.c_str(), 0777) == 0 ? 0 : errno;
  ForgetDirectory(resolved.hostParent);
  return result == EEXIST ? kDosAccessDenied : DosErrorOf(result);
}

int DosRemoveDirectory(const char* path) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone || !IsHostDirectory(resolved)) return kDosPathNotFound;
  if (resolved.isRoot) return kDosAccessDenied;
  // Removing a drive's current directory, or any directory above it on that drive, is refused.
  if (IsSomeCurrentDirectory(resolved.dosPath)) return kDosCurrentDirectory;
  const int result = rmdir(resolved.hostPath.c_str()) == 0 ? 0 : errno;
  ForgetDirectory(resolved.hostParent);
  // The removed directory's own name map is forgotten along with its parent's.
  ForgetDirectory(resolved.hostPath);
  return DosErrorOf(result);
}

bool DosFileExists(const char* path) {
  ResolvedPath resolved;
  if (ResolveDosPath(path, &resolved) != kDosOk || !resolved.exists || resolved.isRoot)
    return false;
  struct stat status;
  // stat follows links, so a link to a regular file counts as a file; directories and devices do
  // not.
  return stat(resolved.hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool DosDirectoryExists(const char* path) {
  ResolvedPath resolved;
  return ResolveDosPath(path, &resolved) == kDosOk && resolved.device == DeviceKind::kNone &&
         IsHostDirectory(resolved);
}

int DosGetFreeSpace(char drive, uint64_t* bytes) {
  // Drive 0 means the current drive.
  if (drive == 0) drive = DosGetCurrentDrive();
  const std::string* root = DriveRoot(drive);
  if (!root) return kDosInvalidDrive;
  struct statvfs status;
  if (statvfs(root->c_str(), &status) != 0) return DosErrorOf(errno);
  *bytes = static_cast<uint64_t>(status.f_bavail) * status.f_frsize;
  return kDosOk;
}

// Built from ParseDosPath's drive and parts alone. Nothing here checks that the path exists.
int DosQualifyPath(const char* path, std::string* full) {
  DosPathParts parts;
  const int error = ParseDosPath(path, &parts);
  if (error != kDosOk) return error;
  *full = DosPathText(parts.drive, parts.parts);
  return kDosOk;
}
