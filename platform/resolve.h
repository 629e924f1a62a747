// DOS paths taken apart and resolved to host paths through the name maps. Only
// platform/ includes this header; the rest of the program uses files.h, find.h and
// host_paths.h.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/name_map.h"

// A DOS path qualified against its drive's current directory: "." and ".." applied,
// '/' taken as '\', empty parts dropped. Parts keep the case the caller wrote.
struct DosPathParts {
  char drive = 0;  // upper case
  std::vector<std::string> parts;
};
// kDosInvalidDrive for an unmapped drive, kDosPathNotFound for an empty path or ".."
// above the root.
int ParseDosPath(const std::string& path, DosPathParts* out);
// "C:\A\B" (upper case) from parts; "C:\" for the root.
std::string DosPathText(char drive, const std::vector<std::string>& parts);
// directory and name joined by one backslash: "C:\" and "A" give "C:\A", "C:\DOC" and
// "A" give "C:\DOC\A".
std::string DosJoinPath(const std::string& directory, const std::string& name);

struct ResolvedPath {
  char drive = 0;
  std::string dosPath;     // qualified: mapped DOS names, upper case
  std::string hostPath;    // the entry, or for a missing last part the name to create
  std::string hostParent;  // the directory that holds it (the root for the root itself)
  std::string hostName;    // last part on the host (empty for the root)
  bool isRoot = false;
  bool exists = false;     // the last part is an entry of its directory (or the root)
  unsigned char type = 0;  // the listing's DT_* of an existing last part
  // hostParent's listing as this lookup checked it (none for the root)
  std::shared_ptr<const DirectoryMap> parentMap;
  DeviceKind device = DeviceKind::kNone;
};
// kDosOk, kDosInvalidDrive, or kDosPathNotFound when a directory on the way is missing.
// A last part naming a device (NUL, CON, PRN, LPT1-LPT9, any extension) gives its kind
// and no host path.
int ResolveDosPath(const std::string& path, ResolvedPath* out);

// Where a file given a name by replacing goes (DosReplaceByRename, DosPlaceUnnamed):
// `hostTarget` is the existing file `to` names, whose status `existing` receives, never
// a directory, a device or a read-only file (kDosAccessDenied); or, for a name not taken
// yet, the name to create, with the exact host spelling of `spellingOf` when the new
// name is its DOS name.
int ResolveReplaceTarget(const char* to, const char* spellingOf, ResolvedPath* target,
                         std::string* hostTarget, struct stat* existing);

// True when the resolved entry is a directory (symbolic links followed).
bool IsHostDirectory(const ResolvedPath& resolved);
