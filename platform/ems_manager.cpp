/*
 * Keeps the program's one EMS manager in a static record that is built on first use.
 * InitEmsManager reads KOB_EMS, sizes a memory file to hold every logical page and reserves an
 * anonymous 64 KB frame. Each service calls Ready() first, so whichever service runs first builds
 * the manager. A handle record lists the file pages it owns, and pageUsed marks which file pages
 * are taken. Mapping swaps a 16 KB part of the frame for a file page, and mapped records what each
 * physical page shows so that release, save and restore can find it.
 */
#include "platform/ems_manager.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host_system.h"

namespace {

constexpr int kHandles = 255;  // handle 0 belongs to the system and holds no pages
// Marks a physical page that shows no logical page; Show puts fresh anonymous memory there.
constexpr int32_t kUnmapped = -1;

// One handle's state. A default-constructed record is an unused handle, and allocation and release
// reset a record to that.
struct EmsHandleRecord {
  bool used = false;
  std::vector<uint32_t> pages;  // logical page -> page of the manager's memory
  char name[8] = {};
  // savedMap only counts while saved is true. EmsRelease refuses the handle until EmsRestoreMap
  // clears the flag.
  bool saved = false;
  std::array<int32_t, kEmsPhysicalPages> savedMap{};
};

// Owned here: the one manager of the program.
struct EmsManager {
  bool initialized = false;
  // initialized means the environment was read. present means every set-up step succeeded, and
  // only then does a service answer anything but kEmsInternalError.
  bool present = false;
  uint8_t version = 0x40;
  int memory = -1;  // the memory file holding every page
  uint8_t* frame = nullptr;
  uint32_t totalPages = 0;
  std::vector<bool> pageUsed;
  // mapped[i] is the file page that physical page i shows, or kUnmapped. The frame starts as plain
  // anonymous memory, which matches four kUnmapped entries.
  std::array<int32_t, kEmsPhysicalPages> mapped{kUnmapped, kUnmapped, kUnmapped, kUnmapped};
  std::array<EmsHandleRecord, kHandles> handles;
};

EmsManager& Raw() {
  static EmsManager manager;
  return manager;
}

bool Ready() {
  InitEmsManager();
  return Raw().present;
}

EmsHandleRecord* HandleOf(uint16_t handle) {
  EmsManager& ems = Raw();
  if (handle >= kHandles || !ems.handles[handle].used) return nullptr;
  return &ems.handles[handle];
}

// Shows a page of the manager's memory (or fresh anonymous memory for kUnmapped) in a
// physical page of the frame.
bool Show(int physical, int32_t page) {
  EmsManager& ems = Raw();
  uint8_t* at = ems.frame + physical * kEmsPageSize;
  // MAP_FIXED replaces the frame's host pages in place, so the address from EmsGetPageFrame stays
  // valid. A file page is mapped shared, so writes land in the memory file and reappear wherever
  // that page is shown next.
  void* result = page == kUnmapped
                     ? mmap(at, kEmsPageSize, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
                     : mmap(at, kEmsPageSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
                            ems.memory, static_cast<off_t>(page) * kEmsPageSize);
  if (result == MAP_FAILED) return false;
  ems.mapped[physical] = page;
  return true;
}

}  // namespace

void InitEmsManager(bool reload) {
  EmsManager& ems = Raw();
  if (ems.initialized && !reload) return;
  // A reload first gives back the old frame and memory file, then starts from a default manager
  // with no handles.
  if (ems.frame) munmap(ems.frame, kEmsPhysicalPages * kEmsPageSize);
  if (ems.memory >= 0) close(ems.memory);
  ems = EmsManager();
  ems.initialized = true;
  const char* size = getenv("KOB_EMS");
  // Each 16 KB physical page is remapped on its own, which needs host pages no larger than 16 KB.
  // With larger host pages the manager stays absent.
  if (!size || !*size || sysconf(_SC_PAGESIZE) > static_cast<long>(kEmsPageSize)) return;
  char* end;
  // KOB_EMS is in KB and a page is 16 KB, so 1024 gives 64 pages. A value of 10 rounds down to 0
  // and leaves the manager absent, as does any trailing non-digit.
  unsigned long long pages = strtoull(size, &end, 10) / (kEmsPageSize / 1024);
  if (*end || pages == 0) return;
  // Counts are reported in 16-bit fields, so the total is capped at FFFFh pages.
  if (pages > 0xFFFF) pages = 0xFFFF;
  if (const char* version = getenv("KOB_EMS_VERSION"); version && *version) {
    // Read as hex so that 32 yields the BCD byte 32h. Zero, values above FFh and trailing
    // characters keep 40h.
    const unsigned long value = strtoul(version, &end, 16);
    if (!*end && value > 0 && value <= 0xFF) ems.version = static_cast<uint8_t>(value);
  }
  ems.memory = HostMemoryFile("kob-ems");
  if (ems.memory < 0) return;
  if (ftruncate(ems.memory, static_cast<off_t>(pages * kEmsPageSize)) != 0) return;
  void* frame = mmap(nullptr, kEmsPhysicalPages * kEmsPageSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (frame == MAP_FAILED) return;
  ems.frame = static_cast<uint8_t*>(frame);
  ems.totalPages = static_cast<uint32_t>(pages);
  ems.pageUsed.assign(ems.totalPages, false);
  // Marking handle 0 used keeps allocation from handing it out, while HandleOf still accepts it.
  ems.handles[0].used = true;
  ems.present = true;
}

bool EmsDevicePresent() {
  return Ready();
}

uint8_t EmsGetStatus() {
  return Ready() ? kEmsOk : kEmsInternalError;
}

uint8_t EmsGetPageFrame(uint8_t** frame) {
  if (!Ready()) return kEmsInternalError;
  *frame = Raw().frame;
  return kEmsOk;
}

uint8_t EmsGetPageCounts(uint16_t* unallocated, uint16_t* total) {
  if (!Ready()) return kEmsInternalError;
  const EmsManager& ems = Raw();
  uint32_t free = 0;
  for (bool used : ems.pageUsed) free += used ? 0 : 1;
  *unallocated = static_cast<uint16_t>(free);
  *total = static_cast<uint16_t>(ems.totalPages);
  return kEmsOk;
}

uint8_t EmsAllocate(uint16_t pages, uint16_t* handle) {
  if (!Ready()) return kEmsInternalError;
  EmsManager& ems = Raw();
  // The checks run in this order, so a request for zero pages reports kEmsZeroPages even when no
  // handle is free.
  if (pages == 0) return kEmsZeroPages;
  if (pages > ems.totalPages) return kEmsMoreThanTotal;
  uint16_t free = 0, total = 0;
  EmsGetPageCounts(&free, &total);
  if (pages > free) return kEmsMoreThanFree;
  int chosen = -1;
  for (int i = 1; i < kHandles && chosen < 0; ++i)
    if (!ems.handles[i].used) chosen = i;
  if (chosen < 0) return kEmsNoHandles;
  EmsHandleRecord& record = ems.handles[chosen];
  record = EmsHandleRecord();
  record.used = true;
  // Takes the lowest free file pages first, so a handle's pages need not be contiguous. The
  // earlier check against the free count means the loop always finds enough.
  for (uint32_t page = 0; page < ems.totalPages && record.pages.size() < pages; ++page) {
    if (ems.pageUsed[page]) continue;
    ems.pageUsed[page] = true;
    record.pages.push_back(page);
  }
  *handle = static_cast<uint16_t>(chosen);
  return kEmsOk;
}

uint8_t EmsMapPage(int physical, int logical, uint16_t handle) {
  if (!Ready()) return kEmsInternalError;
  const EmsHandleRecord* record = HandleOf(handle);
  if (!record) return kEmsBadHandle;
  if (physical < 0 || physical >= kEmsPhysicalPages) return kEmsBadPhysicalPage;
  // Both -1 and FFFFh ask for unmapping. BCD bytes compare like numbers, so 32h < 40h refuses
  // unmapping for older versions.
  if (logical == -1 || logical == 0xFFFF) {
    if (Raw().version < 0x40) return kEmsBadLogicalPage;
    return Show(physical, kUnmapped) ? kEmsOk : kEmsInternalError;
  }
  // A logical page indexes the handle's page list: a 3-page handle accepts 0 to 2.
  if (logical < 0 || static_cast<size_t>(logical) >= record->pages.size())
    return kEmsBadLogicalPage;
  return Show(physical, static_cast<int32_t>(record->pages[logical])) ? kEmsOk : kEmsInternalError;
}

uint8_t EmsRelease(uint16_t handle) {
  if (!Ready()) return kEmsInternalError;
  EmsHandleRecord* record = HandleOf(handle);
  if (!record) return kEmsBadHandle;
  if (record->saved) return kEmsSavedContext;
  EmsManager& ems = Raw();
  for (uint32_t page : record->pages) {
    // No physical page keeps showing memory the handle gave back; the next owner finds
    // it zero-filled.
    for (int physical = 0; physical < kEmsPhysicalPages; ++physical)
      if (ems.mapped[physical] == static_cast<int32_t>(page)) Show(physical, kUnmapped);
    HostDropFileRange(ems.memory, static_cast<uint64_t>(page) * kEmsPageSize, kEmsPageSize);
    ems.pageUsed[page] = false;
  }
  // Handle 0 loses its pages but stays used. Any other handle becomes a default record, which
  // clears its name too.
  if (handle == 0) {
    record->pages.clear();  // the system handle stays
  } else {
    *record = EmsHandleRecord();
  }
  return kEmsOk;
}

uint8_t EmsGetVersion(uint8_t* version) {
  if (!Ready()) return kEmsInternalError;
  *version = Raw().version;
  return kEmsOk;
}

uint8_t EmsSaveMap(uint16_t handle) {
  if (!Ready()) return kEmsInternalError;
  EmsHandleRecord* record = HandleOf(handle);
  if (!record) return kEmsBadHandle;
  if (record->saved) return kEmsSaveAreaUsed;
  record->savedMap = Raw().mapped;
  record->saved = true;
  return kEmsOk;
}

uint8_t EmsRestoreMap(uint16_t handle) {
  if (!Ready()) return kEmsInternalError;
  EmsHandleRecord* record = HandleOf(handle);
  if (!record) return kEmsBadHandle;
  if (!record->saved) return kEmsNoSavedMap;
  // Each physical page is shown again from the saved map, kUnmapped ones as fresh memory. If one
  // fails, the flag stays set and the pages already restored keep their new mapping.
  for (int physical = 0; physical < kEmsPhysicalPages; ++physical)
    if (!Show(physical, record->savedMap[physical])) return kEmsInternalError;
  record->saved = false;
  return kEmsOk;
}

uint8_t EmsSetHandleName(uint16_t handle, const char name[8]) {
  if (!Ready()) return kEmsInternalError;
  if (Raw().version < 0x40) return kEmsBadFunction;
  EmsHandleRecord* record = HandleOf(handle);
  if (!record) return kEmsBadHandle;
  static const char kNone[8] = {};
  // A name equal to kNone skips the duplicate check, so any number of handles may share it. Any
  // other name must differ from every other used handle's name.
  if (std::memcmp(name, kNone, 8) != 0) {
    for (int i = 0; i < kHandles; ++i)
      if (i != handle && Raw().handles[i].used && std::memcmp(Raw().handles[i].name, name, 8) == 0)
        return kEmsNameExists;
  }
  std::memcpy(record->name, name, 8);
  return kEmsOk;
}

uint8_t EmsGetHandleName(uint16_t handle, char name[8]) {
  if (!Ready()) return kEmsInternalError;
  if (Raw().version < 0x40) return kEmsBadFunction;
  const EmsHandleRecord* record = HandleOf(handle);
  if (!record) return kEmsBadHandle;
  std::memcpy(name, record->name, 8);
  return kEmsOk;
}
