// The name map: the DOS names of one host directory's entries, built from its listing and
// kept in a small cache. Only platform/ includes this header.
// A DOS name always names exactly one host entry: the host name with a-z upper-cased and
// turned into code page 437; when two entries would give the same DOS name, the first in
// byte order keeps it and the others get the lowest free "~N" tail before the extension.
// Names whose base is a DOS device (NUL, CON, PRN, LPT1-LPT9) always get a tail, so that
// the file stays reachable. The map is rebuilt when the program changes the directory
// itself (ForgetDirectory) and when the directory changes behind its back: on local
// filesystems a change notification reports it, elsewhere the directory's
// modification time moves.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct NameMapEntry {
  std::string_view hostName;  // in its map's names, followed there by a NUL
  std::string dosName;        // code page 437, upper case; empty in a walk's listing (DosNameOf)
  uint8_t type;               // DT_REG, DT_DIR, DT_LNK, ... as the listing gave it; DT_UNKNOWN
};

struct DirectoryMap {
  std::vector<NameMapEntry> entries;  // in the byte order of host names
  std::string names;  // every host name, each followed by a NUL; eight more NULs at the end

  // The entries' views point into names: a map is never copied.
  DirectoryMap() = default;
  DirectoryMap(const DirectoryMap&) = delete;
  DirectoryMap& operator=(const DirectoryMap&) = delete;
  // Empty in a walk's listing whose names need no tails (ListOpenDirectory).
  std::unordered_map<std::string, uint32_t> byDosName;
  // A walk's listing of plain names (printable ASCII, no backslash) that need no tails:
  // each DOS name is its host name upper-cased, made when asked for (DosNameOf) rather
  // than kept.
  bool dosNamesMade = false;
  dev_t device = 0;  // the directory's own filesystem
  ino_t inode = 0;
  uint64_t serial = 0;  // distinct for every listing the program takes
  // Cache bookkeeping: the directory's mtime when listed and when the listing was taken.
  int64_t modifiedNanoseconds = 0;
  int64_t listedNanoseconds = 0;

  const NameMapEntry* FindDos(const std::string& dosName) const;
  const NameMapEntry* FindHost(const std::string& hostName) const;
};

// The map of a host directory (an absolute path without trailing slash, "/" for the
// root); nullptr with errno set when it cannot be listed. The snapshot stays valid for
// its holder even after the cache drops it.
// Without parent, the call starts a lookup: changes reported so far are taken in and the
// directory is checked with one stat. A lookup that goes on down a path passes the map it
// just got for the directory's parent (hostDirectory being an entry of it): a directory
// listed under that same parent listing and watched since costs no system call.
std::shared_ptr<const DirectoryMap> ListDirectory(const std::string& hostDirectory,
                                                  const DirectoryMap* parent = nullptr);
// The map of an open directory on the filesystem `device`, read from its descriptor, which
// stays open; nullptr with errno set when it cannot be read. Kept in no cache, watched by
// nothing and never checked against its directory again (its inode and times stay 0): for
// a walk that lists each directory once.
std::shared_ptr<const DirectoryMap> ListOpenDirectory(int descriptor, dev_t device);
// Called by every service that changes a directory's entries.
void ForgetDirectory(const std::string& hostDirectory);
void ForgetAllDirectories();
// The entry a DOS name names in a host directory, found by trying the name's host
// spellings one by one instead of listing the directory: cheaper in a large directory,
// for a name with few spellings. Such a name is plain ASCII without '_' or '~' (which
// other host names or a tail could give), names no device and has at most
// kProbedLetters letters: the host names whose DOS name it is are then its spellings in
// upper and lower case alone, and it names the first of them present, in byte order.
constexpr size_t kProbedLetters = 6;
enum class ProbedName { kUnsuited, kAbsent, kFound };
// kFound with the entry's host name in *hostName; kAbsent when no spelling is present;
// kUnsuited when the name is not such a name or the directory cannot be searched, and
// only a listing can tell.
ProbedName ProbeDosName(const std::string& hostDirectory, const std::string& dosName,
                        std::string* hostName);
// The host path of the entry hostName of the host directory `directory`.
std::string JoinHost(const std::string& directory, std::string_view hostName);

// The DOS name a host name gets when nothing collides with it.
std::string NaturalDosName(std::string_view hostName);
void NaturalDosNameInto(std::string_view hostName, std::string* dosName);
// The DOS name of an entry of map: its dosName, or in a listing that makes them, the name
// made into *scratch.
const std::string& DosNameOf(const DirectoryMap& map, const NameMapEntry& entry,
                             std::string* scratch);
// The host name a DOS name written by the program creates (case as written).
std::string HostNameOfDosName(const std::string& dosName);
// The devices of every directory: NUL, CON, PRN and LPT1-LPT9, with any extension.
enum class DeviceKind { kNone, kNul, kCon, kPrinter };
// The device an upper-case DOS name stands for (the part before its last dot), from the
// one table of devices; kNone for a file name.
DeviceKind DeviceOfName(const std::string& dosName);
inline bool IsDeviceName(const std::string& dosName) {
  return DeviceOfName(dosName) != DeviceKind::kNone;
}
