// The FileTable: every hit of the search, kept until the program ends.
// Filled only during the search: the per-file handler calls AddFoundFile, the archive
// readers call AddArchiveMember; the duplicate finder shortens it once; afterwards the
// Browser changes only flags, attributes and the OrderIndex.
// Order of use: SetUpTables once at start-up, the Add* calls during the search, then
// read access until FreeTables in the exit handler.
#pragma once

#include <cstdint>
#include <string>

#include "platform/find.h"

// Entry flag bits.
enum : uint8_t {
  kFlagTagged = 0x01,
  kFlagDeleted = 0x02,
  kFlagDescription = 0x04,
  kFlagMoved = 0x08,
};

struct FileEntry {
  uint8_t flags;
  uint64_t size;       // bytes; for a member its uncompressed size
  uint16_t date;       // DOS packed
  uint16_t time;       // DOS packed
  uint8_t attributes;  // kAttrMember (40h) marks an archive member
};

struct NameEntry {
  const char* name;    // upper-case DOS name in the NamePool, long names whole
  uint16_t directory;  // index into the DirTable
};

// The one record through which an archive reader hands a member to AddArchiveMember.
// The name is the member's base name, whole whatever its length.
struct MemberRecord {
  std::string name;
  uint16_t date = 0;
  uint16_t time = 0;
  uint64_t size = 0;
};

// Adds a disk file that passed every filter; `found.name` is upper case. The entry's
// directory is the current search directory (SetSearchDirectory).
void AddFoundFile(const DosFindRecord& found, bool descriptionMatch);
// Adds the member of `archive` (the archive's find record as the walker found it);
// an empty member name adds nothing.
void AddArchiveMember(const DosFindRecord& archive, const MemberRecord& member);
// The file table exceeded flag: set when a hit found no room; the readers stop on it.
bool FileTableExceeded();
