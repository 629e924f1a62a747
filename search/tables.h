// The FileTable: every hit of the search, kept until the program ends.
// Filled only during the search: the per-file handler calls SetSearchDirectory and
// AddFoundFile, the archive member step calls AddArchiveMember; the duplicate finder shortens
// it once; afterwards the Browser changes only flags, attributes and the OrderIndex, and
// narrows the stored count to the entries its list shows (NarrowTable) and back.
// Order of use: SetUpTables once at start-up (after SetUpExpandedMemory), the Add* calls
// during the search, then read access until FreeTables in the exit handler.
//
// An entry's directory string is a disk directory with its drive and trailing backslash
// ("C:\", "C:\UTIL\BIN\") or, for an archive member, the archive's full path
// ("C:\DL\TOOLS.ZIP"). The DOS path reaches exactly one host file (the host layer's name
// map is exact); each entry also keeps that file's identity, because a name's "~N" tail
// can pass to another file while the program runs.
#pragma once

#include <cstdint>
#include <string>

#include "archive/member.h"
#include "platform/find.h"

// Entry flag bits.
enum : uint8_t {
  kFlagTagged = 0x01,
  kFlagDeleted = 0x02,
  kFlagDescription = 0x04,
  kFlagMoved = 0x08,
};

// One per hit, and a search may keep 32,767 or more: the small fields share the first
// eight bytes, which leaves room for the identity's stamp without growing the record.
struct FileEntry {
  uint8_t flags;
  uint8_t attributes;  // kAttrMember (40h) marks an archive member
  uint16_t date;       // DOS packed
  uint16_t time;       // DOS packed
  uint64_t size;       // bytes; for a member its uncompressed size
  // The host file the entry's name named when it was stored (for a member: its
  // archive's), so that an action never reaches another file that took the name, or the
  // inode, over.
  DosFileId id;
};
static_assert(sizeof(FileEntry) == 40, "a FileEntry is kept per hit: keep it small");

struct NameEntry {
  const char* name;    // upper-case DOS name in the NamePool, long names whole
  uint32_t directory;  // index into the DirTable
};

// An OrderIndex slot: an entry number. Wide enough for the tables that grow with the hits.
using OrderSlot = uint32_t;

// The tables and their counters. Owned by search/tables.cpp and written only through
// the functions of this header; everybody else reads it through Tables().
struct FileTable {
  FileEntry* entries = nullptr;  // max files + 1 slots: the last one is the spare
  NameEntry* names = nullptr;
  OrderSlot* order = nullptr;  // the OrderIndex: entry numbers in display order
  // Without KOB.CFG the tables grow with the hits, bounded only by memory; with one, its
  // two limits bind them.
  bool growing = false;
  int maxFiles = 0;         // the file limit; 0 while growing
  int directoryBound = -1;  // highest DirTable index: max directories, or 649

  int storedCount = 0;     // entries in the table; narrowed: those the Browser shows
  int lastDirectory = -1;  // newest DirTable index; the directory count is this + 1
  std::string lastDirectoryString;
  std::string currentDirectory;  // set by the per-file handler, with trailing backslash
  int filesFound = 0;            // every accepted hit, the one that overflowed included
  uint64_t bytesFound = 0;       // sizes of all accepted hits, members included
  uint64_t diskBytesFound = 0;   // sizes of accepted disk files only
  int membersFound = 0;
  bool fileTableExceeded = false;
  bool directoryTableExceeded = false;
};

const FileTable& Tables();

// Start-up: allocates the tables for max files entries and DirTable indexes 0 to max
// directories (0 to 649 when expanded memory is in use, in the page frame), and the
// NamePool; every OrderIndex slot is 0. False when any allocation failed (nothing is
// kept then); the driver reports "Insufficient memory".
bool SetUpTables(int maxFiles, int maxDirectories);
// Start-up without a configuration file: tables with no fixed limit, which grow with the
// hits in host memory (the directory strings too, expanded memory or not). Only running
// out of memory sets an exceeded flag.
bool SetUpGrowingTables();
// Exit: frees every table that SetUpTables took.
void FreeTables();

// The directory whose files are being offered, with its trailing backslash ("C:\X\").
void SetSearchDirectory(const std::string& directory);

// Adds a disk file that passed every filter; `found.name` is upper case. The entry's
// directory is the current search directory.
void AddFoundFile(const DosFindRecord& found, bool descriptionMatch);
// Adds the member of `archive` (the archive's find record as the walker found it, in
// the current search directory); an empty member name adds nothing. After each call a
// reader stops listing when Tables().fileTableExceeded is set.
void AddArchiveMember(const DosFindRecord& archive, const MemberRecord& member);

// Read access. i is an entry number (0 to storedCount - 1); the Browser may change an
// entry's flags and attributes in place and may reorder the OrderIndex.
FileEntry& EntryAt(int i);
const char* EntryName(int i);
const char* EntryDirectory(int i);  // the DirTable string of the entry
OrderSlot* OrderIndex();
// The directory string of DirTable index `index` (0 to lastDirectory).
const char* DirectoryString(int index);

// The duplicate finder keeps `count` entries at the front of the OrderIndex: the stored
// count becomes count and bytes found the sum of their sizes.
void ShortenTable(int count);

// The Browser's narrowed list: while narrowed, the stored count is the number of entries
// the list shows, the first of the OrderIndex, so that every command works on them as if
// they were all that was stored; WidenTable gives back the count the search left. Bytes
// found stays that of every stored entry. count is kept within 0 and that count.
void NarrowTable(int count);
void WidenTable();
bool TableNarrowed();
// The stored count the search left, narrowed or not.
int WholeStoredCount();

// The file table exceeded flag: set when a hit found no room; the readers stop on it.
inline bool FileTableExceeded() {
  return Tables().fileTableExceeded;
}
