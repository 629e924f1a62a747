#include "search/tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "ems/expanded_memory.h"
#include "platform/far_memory.h"
#include "search/progress.h"

namespace {

// The NamePool keeps this much far memory free for the rest of the run, and stops
// taking hits this many bytes before its end.
constexpr uint64_t kPoolReserve = 5000;
constexpr size_t kPoolSlack = 26;
// The pool is sized so that the two limits of KOB.CFG, not the pool, bound the tables:
// room for a whole long name per entry, and a budget per directory string (the two
// share the pool, so short names leave room for long paths).
constexpr uint64_t kPoolBytesPerFile = 256;
constexpr uint64_t kPoolBytesPerDirectory = 320;

FileTable table;
// The stored count while the Browser narrows its list (NarrowTable); -1 when it does not.
int wholeCount = -1;
ProgressCountRefresh progressRefresh = nullptr;

// Where the DirTable and its strings live: far memory and the NamePool, or the frame.
struct DirectoryStore {
  char** pointers = nullptr;      // without expanded memory
  uint8_t* frameTable = nullptr;  // with it: 4-byte little-endian frame offsets
  uint8_t* frame = nullptr;
  uint32_t frameNext = 0;  // next free byte of the frame's string area
};
DirectoryStore dirs;

// The NamePool: [start, end) taken from far memory; `next` is its current end.
char* poolStart = nullptr;
char* poolNext = nullptr;
char* poolLimit = nullptr;
char* poolEnd = nullptr;

// Growing tables: the three entry arrays and the DirTable are host blocks that are moved
// to larger ones as they fill (each step adds half, so that what is taken and not yet
// used stays a third at most); names and directory strings go into blocks of the pool
// that never move, so that the stored pointers stay valid.
constexpr size_t kFirstSlots = 4096;
constexpr size_t kNameBlock = size_t{1} << 20;
size_t slotCapacity = 0;       // entry slots taken
size_t directoryCapacity = 0;  // DirTable pointers taken
std::vector<std::unique_ptr<char[]>> nameBlocks;

// Moves *array to a block of `count` elements; the new part is left as it is: every slot
// is written before it is read. False (and nothing changed) when memory runs out.
template <typename T>
bool Regrow(T** array, size_t count) {
  void* grown = std::realloc(*array, count * sizeof(T));
  if (grown == nullptr) return false;
  *array = static_cast<T*>(grown);
  return true;
}

size_t NextCapacity(size_t capacity) {
  return capacity < kFirstSlots ? kFirstSlots : capacity + capacity / 2;
}

// Room for entry slot `slot` in the growing tables.
bool GrowEntries(size_t slot) {
  if (slot < slotCapacity) return true;
  const size_t count = NextCapacity(slotCapacity);
  if (!Regrow(&table.entries, count) || !Regrow(&table.names, count) ||
      !Regrow(&table.order, count)) {
    return false;
  }
  slotCapacity = count;
  return true;
}

// A new block of the growing pool, large enough for `bytes`.
bool GrowPool(size_t bytes) {
  const size_t size = std::max(bytes, kNameBlock);
  char* block = new (std::nothrow) char[size];
  if (block == nullptr) return false;
  nameBlocks.emplace_back(block);
  poolStart = poolNext = block;
  poolEnd = poolLimit = block + size;
  return true;
}

// Appends text with its NUL at the pool's current end; nullptr when it would pass `stop`.
// The growing pool takes a new block instead, and fails only when memory runs out.
const char* PoolAppend(const std::string& text, const char* stop) {
  if (static_cast<size_t>(stop - poolNext) < text.size() + 1) {
    if (!table.growing || !GrowPool(text.size() + 1)) return nullptr;
  }
  char* stored = poolNext;
  std::memcpy(stored, text.c_str(), text.size() + 1);
  poolNext += text.size() + 1;
  return stored;
}

// Stores the candidate as a new DirEntry unless it equals the newest one. False when
// the DirTable or its string area is full: directory table exceeded is set, and the
// index stays on the last stored string so that no entry points past the table.
bool AddDirectory(const std::string& suffix) {
  // Most hits lie in the directory of the hit before: that costs no copy.
  if (suffix.empty() && table.lastDirectory >= 0 &&
      table.currentDirectory == table.lastDirectoryString) {
    return true;
  }
  std::string candidate = table.currentDirectory + suffix;
  if (table.lastDirectory >= 0 && candidate == table.lastDirectoryString) return true;
  const int index = table.lastDirectory + 1;
  if (index > table.directoryBound) {
    table.directoryTableExceeded = true;
    return false;
  }
  if (table.growing && static_cast<size_t>(index) >= directoryCapacity) {
    const size_t count = NextCapacity(directoryCapacity);
    if (!Regrow(&dirs.pointers, count)) {
      table.directoryTableExceeded = true;
      return false;
    }
    directoryCapacity = count;
  }
  if (dirs.frame != nullptr) {
    if (kFrameSize - dirs.frameNext < candidate.size() + 1) {
      table.directoryTableExceeded = true;
      return false;
    }
    const uint32_t offset = dirs.frameNext;
    std::memcpy(dirs.frame + offset, candidate.c_str(), candidate.size() + 1);
    dirs.frameNext += static_cast<uint32_t>(candidate.size() + 1);
    for (int b = 0; b < 4; ++b) {
      dirs.frameTable[4 * index + b] = static_cast<uint8_t>(offset >> (8 * b));
    }
  } else {
    const char* stored = PoolAppend(candidate, poolLimit);
    if (stored == nullptr) {
      table.directoryTableExceeded = true;
      return false;
    }
    dirs.pointers[index] = const_cast<char*>(stored);
  }
  table.lastDirectory = index;
  table.lastDirectoryString = std::move(candidate);
  return true;
}

// Steps shared by disk files and members once the FileEntry is written: the name, the
// pool limit, the OrderIndex slot, the progress count and the capacity test.
void StoreName(const std::string& name) {
  const int slot = table.storedCount;
  const char* stored = PoolAppend(name, poolEnd);
  if (stored == nullptr) {  // a long name that would not fit in the pool at all
    table.fileTableExceeded = true;
    return;
  }
  table.names[slot] = {stored, static_cast<uint32_t>(table.lastDirectory)};
  if (poolNext > poolLimit) {
    table.fileTableExceeded = true;
    return;
  }
  table.order[slot] = static_cast<OrderSlot>(slot);
  if (progressRefresh != nullptr) progressRefresh(table.filesFound);
  if (!table.growing && table.storedCount >= table.maxFiles) {
    table.fileTableExceeded = true;  // the entry stays in the spare slot, uncounted
  } else {
    ++table.storedCount;
  }
}

}  // namespace

const FileTable& Tables() {
  return table;
}

void SetProgressCountRefresh(ProgressCountRefresh refresh) {
  progressRefresh = refresh;
}

bool SetUpTables(int maxFiles, int maxDirectories) {
  FreeTables();
  if (maxFiles < 0 || maxDirectories < 0) return false;
  const size_t slots = static_cast<size_t>(maxFiles) + 1;
  table.entries = static_cast<FileEntry*>(FarAllocateBytes(slots * sizeof(FileEntry)));
  table.names = static_cast<NameEntry*>(FarAllocateBytes(slots * sizeof(NameEntry)));
  table.maxFiles = maxFiles;

  uint64_t directories = static_cast<uint64_t>(maxDirectories) + 1;
  bool ok = table.entries != nullptr && table.names != nullptr;
  if (gExpandedMemory.inUse) {
    dirs.frame = gExpandedMemory.frame;
    dirs.frameTable = dirs.frame + kFrameDirTable;
    dirs.frameNext = kFrameDirStrings;
    std::memset(dirs.frameTable, 0, kFrameDirStrings - kFrameDirTable);
    table.directoryBound = kFrameDirectories - 1;
    directories = 0;  // the strings live in the frame, not in the pool
  } else {
    dirs.pointers = static_cast<char**>(FarAllocateBytes(directories * sizeof(char*)));
    ok = ok && dirs.pointers != nullptr;
    table.directoryBound = maxDirectories;
  }
  table.order = static_cast<OrderSlot*>(FarAllocateBytes(slots * sizeof(OrderSlot)));
  ok = ok && table.order != nullptr;

  if (ok) {
    const uint64_t available = static_cast<uint64_t>(FarLargestFree()) * kParagraph;
    uint64_t size = slots * kPoolBytesPerFile + directories * kPoolBytesPerDirectory;
    if (available < kPoolReserve + kPoolSlack + 1) {
      size = 0;
    } else if (size > available - kPoolReserve) {
      size = available - kPoolReserve;
    }
    poolStart = size > 0 ? static_cast<char*>(FarAllocateBytes(size)) : nullptr;
    ok = poolStart != nullptr;
    if (ok) {
      poolNext = poolStart;
      poolEnd = poolStart + size;
      poolLimit = poolEnd - kPoolSlack;
    }
  }
  if (!ok) {
    FreeTables();
    return false;
  }
  std::memset(table.order, 0, slots * sizeof(OrderSlot));
  return true;
}

bool SetUpGrowingTables() {
  FreeTables();
  table.growing = true;
  table.directoryBound = std::numeric_limits<int>::max() - 1;
  if (GrowEntries(0) && GrowPool(kNameBlock)) return true;
  FreeTables();
  return false;
}

void FreeTables() {
  if (table.growing) {
    std::free(table.entries);
    std::free(table.names);
    std::free(table.order);
    std::free(dirs.pointers);
    nameBlocks.clear();
  } else {
    if (table.entries != nullptr) FarFree(table.entries);
    if (table.names != nullptr) FarFree(table.names);
    if (table.order != nullptr) FarFree(table.order);
    if (dirs.pointers != nullptr) FarFree(dirs.pointers);
    if (poolStart != nullptr) FarFree(poolStart);
  }
  slotCapacity = directoryCapacity = 0;
  table = FileTable{};
  wholeCount = -1;
  dirs = DirectoryStore{};
  poolStart = poolNext = poolLimit = poolEnd = nullptr;
}

void SetSearchDirectory(const std::string& directory) {
  table.currentDirectory = directory;
}

namespace {

// The next entry's slot, its directory stored first (`suffix` as AddDirectory takes it);
// null when a table is full, which a full file table marks for good.
FileEntry* ReserveEntry(const std::string& suffix) {
  if (!AddDirectory(suffix)) return nullptr;
  if (table.growing && !GrowEntries(static_cast<size_t>(table.storedCount))) {
    table.fileTableExceeded = true;
    return nullptr;
  }
  return &table.entries[table.storedCount];
}

}  // namespace

void AddFoundFile(const DosFindRecord& found, bool descriptionMatch) {
  if (table.entries == nullptr || table.fileTableExceeded) return;
  ++table.filesFound;
  table.bytesFound += found.size;
  FileEntry* const slot = ReserveEntry("");
  if (slot == nullptr) return;
  FileEntry& entry = *slot;
  entry.attributes = found.attributes;
  entry.size = found.size;
  entry.date = found.date;
  entry.time = found.time;
  entry.flags = descriptionMatch ? kFlagDescription : 0;
  entry.id = found.id;
  table.diskBytesFound += found.size;
  StoreName(found.name);
}

void AddArchiveMember(const DosFindRecord& archive, const MemberRecord& member) {
  if (table.entries == nullptr || table.fileTableExceeded || member.name.empty()) return;
  ++table.filesFound;
  ++table.membersFound;
  table.bytesFound += member.size;
  FileEntry* const slot = ReserveEntry(archive.name);
  if (slot == nullptr) return;
  FileEntry& entry = *slot;
  entry.attributes = static_cast<uint8_t>(archive.attributes | kAttrMember);
  entry.size = member.size;
  entry.date = member.date;
  entry.time = member.time;
  entry.flags = 0;
  entry.id = archive.id;
  StoreName(member.name);
}

FileEntry& EntryAt(int i) {
  return table.entries[i];
}

const char* EntryName(int i) {
  return table.names[i].name;
}

const char* EntryDirectory(int i) {
  return DirectoryString(table.names[i].directory);
}

OrderSlot* OrderIndex() {
  return table.order;
}

const char* DirectoryString(int index) {
  if (index < 0 || index > table.lastDirectory) return "";
  if (dirs.frame != nullptr) {
    uint32_t offset = 0;
    for (int b = 0; b < 4; ++b) offset |= uint32_t{dirs.frameTable[4 * index + b]} << (8 * b);
    return reinterpret_cast<const char*>(dirs.frame + offset);
  }
  return dirs.pointers[index];
}

void ShortenTable(int count) {
  if (count < 0) count = 0;
  if (count > table.storedCount) count = table.storedCount;
  table.storedCount = count;
  table.bytesFound = 0;
  for (int position = 0; position < count; ++position) {
    table.bytesFound += table.entries[table.order[position]].size;
  }
}

void NarrowTable(int count) {
  if (wholeCount < 0) wholeCount = table.storedCount;
  table.storedCount = std::clamp(count, 0, wholeCount);
}

void WidenTable() {
  if (wholeCount >= 0) table.storedCount = wholeCount;
  wholeCount = -1;
}

bool TableNarrowed() {
  return wholeCount >= 0;
}

int WholeStoredCount() {
  return wholeCount < 0 ? table.storedCount : wholeCount;
}
