/*
 * Translates between DOS paths and host paths on the mapped drives. ParseDosPath turns a DOS path
 * into a drive letter and its pieces below the drive root. ResolveDosPath walks those pieces
 * through each directory's name map to find the host names, the DOS spelling, a device name and
 * whether the last piece exists. HostPathOf and DosPathOf convert in the other direction;
 * DosPathOf looks up each host piece's DOS name in the same listings. A listing is chained to its
 * parent's only when the step was a real directory, not a link.
 */
#include "platform/resolve.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/ascii.h"
#include "platform/dos_types.h"
#include "platform/drive_map.h"
#include "platform/drives.h"
#include "platform/host_paths.h"
#include "platform/name_map.h"

namespace {

// A link or an untyped entry counts as a directory when stat, which follows links, shows one; any
// other listed type does not.
bool IsDirectoryEntry(const std::string& hostPath, unsigned char type) {
  if (type == DT_DIR) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  struct stat status;
  return stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

int ParseDosPath(const std::string& path, DosPathParts* out) {
  InitDrives();
  out->drive = 0;
  out->parts.clear();
  if (path.empty()) return kDosPathNotFound;
  size_t start = 0;
  out->drive = DosGetCurrentDrive();
  if (path.size() >= 2 && path[1] == ':') {
    // A drive prefix must name an existing drive; its letter is stored in upper case, so "c:x"
    // gives drive 'C'.
    if (!DriveExists(path[0])) return kDosInvalidDrive;
    out->drive = AsciiUpper(path.substr(0, 1))[0];
    start = 2;
  }
  // Each piece between separators, "." and ".." applied as they come.
  bool aboveRoot = false;
  const auto apply = [&](const std::string& text, size_t from) {
    while (from <= text.size()) {
      size_t end = text.find_first_of("\\/", from);
      if (end == std::string::npos) end = text.size();
      const size_t length = end - from;
      // Empty pieces (from doubled or trailing separators) and "." leave the list unchanged.
      if (length == 0 || (length == 1 && text[from] == '.')) {
        // nothing
      } else if (length == 2 && text[from] == '.' && text[from + 1] == '.') {
        // A ".." with nothing left to remove marks a climb above the root; after that no piece is
        // added or removed, and the parse fails. Example: with current directory A, "C:..\..\X"
        // removes A, then the second ".." sets the flag.
        if (out->parts.empty()) aboveRoot = true;
        if (!aboveRoot) out->parts.pop_back();
      } else if (!aboveRoot) {
        out->parts.emplace_back(text, from, length);
      }
      from = end + 1;
    }
  };
  // A path with no separator right after the drive is relative, so the drive's current directory
  // is applied first: "C:X" with current directory A gives the pieces A and X.
  if (start == path.size() || (path[start] != '\\' && path[start] != '/')) {
    apply(DriveCurrentDirectory(out->drive), 0);
  }
  apply(path, start);
  if (aboveRoot) {
    out->parts.clear();
    return kDosPathNotFound;
  }
  return kDosOk;
}

std::string DosPathText(char drive, const std::vector<std::string>& parts) {
  std::string text = {drive, ':'};
  if (parts.empty()) text.push_back('\\');
  for (const std::string& part : parts) {
    text.push_back('\\');
    text += AsciiUpper(part);
  }
  return text;
}

std::string DosJoinPath(const std::string& directory, const std::string& name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path = directory;
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
  return path;
}

int ResolveDosPath(const std::string& path, ResolvedPath* out) {
  *out = ResolvedPath();
  DosPathParts parsed;
  const int error = ParseDosPath(path, &parsed);
  if (error != kDosOk) return error;
  out->drive = parsed.drive;
  std::string host = *DriveRoot(parsed.drive);
  std::vector<std::string> dosParts;
  if (parsed.parts.empty()) {
    out->dosPath = DosPathText(parsed.drive, {});
    out->hostPath = out->hostParent = host;
    out->isRoot = out->exists = true;
    out->type = DT_DIR;
    return kDosOk;
  }
  // Each directory on the way is listed under the listing that led to it; a directory
  // reached through a symbolic link starts a new lookup, since the link's target may
  // change without its directory changing.
  std::shared_ptr<const DirectoryMap> map = ListDirectory(host);
  for (size_t i = 0; i + 1 < parsed.parts.size(); ++i) {
    // Every piece except the last must be a listed directory; a missing step, or a step that is
    // not a directory, gives path not found.
    const NameMapEntry* entry = map ? map->FindDos(AsciiUpper(parsed.parts[i])) : nullptr;
    if (!entry || !IsDirectoryEntry(JoinHost(host, entry->hostName), entry->type))
      return kDosPathNotFound;
    host = JoinHost(host, entry->hostName);
    dosParts.push_back(entry->dosName);
    // For a link the parent map is null, so the target's listing starts afresh.
    map = ListDirectory(host, entry->type == DT_DIR ? map.get() : nullptr);
  }
  const std::string& last = parsed.parts.back();
  const std::string upper = AsciiUpper(last);
  out->hostParent = host;
  if (!map) return kDosPathNotFound;
  out->parentMap = map;
  out->device = DeviceOfName(upper);
  // A device name in the last place takes precedence over any file of that name; hostName and
  // hostPath then stay empty.
  if (out->device != DeviceKind::kNone) {
    dosParts.push_back(upper);
    out->dosPath = DosPathText(parsed.drive, dosParts);
    return kDosOk;
  }
  if (const NameMapEntry* entry = map->FindDos(upper)) {
    out->hostName = entry->hostName;
    out->exists = true;
    out->type = entry->type;
    dosParts.push_back(entry->dosName);
  } else {
    // A name that is not found gets the host name HostNameOfDosName derives for it, and exists
    // stays false.
    out->hostName = HostNameOfDosName(last);
    dosParts.push_back(upper);
  }
  out->hostPath = JoinHost(host, out->hostName);
  out->dosPath = DosPathText(parsed.drive, dosParts);
  return kDosOk;
}

bool IsHostDirectory(const ResolvedPath& resolved) {
  return resolved.exists && (resolved.isRoot || IsDirectoryEntry(resolved.hostPath, resolved.type));
}

bool HostPathOf(const std::string& dosPath, std::string* hostPath) {
  ResolvedPath resolved;
  if (ResolveDosPath(dosPath, &resolved) != kDosOk) return false;
  switch (resolved.device) {
    case DeviceKind::kNul:
      *hostPath = "/dev/null";
      return true;
    case DeviceKind::kCon:
      *hostPath = "/dev/tty";
      return true;
    // Printers have no host path, so the lookup fails.
    case DeviceKind::kPrinter:
      return false;
    case DeviceKind::kNone:
      break;
  }
  *hostPath = resolved.hostPath;
  return true;
}

char DriveOfHostPathThroughLinks(const std::string& hostPath, std::string* rest) {
  InitDrives();
  std::string clean = CleanHostPath(hostPath);
  const char letter = DriveOfHostPath(clean, rest);
  if (letter) return letter;
  // The path may reach a drive through a symbolic link of its directory.
  const size_t slash = clean.rfind('/');
  char real[PATH_MAX];
  const std::string parent = slash == 0 ? "/" : clean.substr(0, slash);
  if (slash == std::string::npos || !realpath(parent.c_str(), real)) return 0;
  clean = CleanHostPath(std::string(real) + "/" + clean.substr(slash + 1));
  return DriveOfHostPath(clean, rest);
}

bool DosPathOf(const std::string& hostPath, std::string* dosPath) {
  std::string rest;
  const char letter = DriveOfHostPathThroughLinks(hostPath, &rest);
  if (!letter) return false;
  std::string directory = *DriveRoot(letter);
  std::vector<std::string> parts;
  std::shared_ptr<const DirectoryMap> map, parent;  // parent: the listing that led here
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    const std::string name = rest.substr(start, end - start);
    map = ListDirectory(directory, parent.get());
    const NameMapEntry* entry = map ? map->FindHost(name) : nullptr;
    parent = entry && entry->type == DT_DIR ? map : nullptr;
    // A piece missing from the listing still gets its natural DOS name, so the result may name
    // files that do not exist.
    parts.push_back(entry ? entry->dosName : NaturalDosName(name));
    directory = JoinHost(directory, name);
    start = end + 1;
  }
  *dosPath = DosPathText(letter, parts);
  return true;
}
