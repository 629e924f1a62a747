/*
 * Runs a large anonymous pool as a DOS-style chain of blocks, each behind a one-paragraph control
 * block. 'M' blocks follow one another, and a single 'Z' block ends exactly at the pool's end.
 * InitFarMemory maps the pool on first use as one free 'Z' block. Allocation takes the first free
 * block that fits and splits it, freeing merges with free neighbours, and resizing shrinks in
 * place or grows into a free successor. Spans are rounded to whole host pages, so each block
 * starts on a page boundary and freed pages can go back to the host.
 */
#include "platform/far_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/dos_types.h"
#include "platform/host_system.h"

namespace {

// Pool size in KB (64 MB) used when KOB_MEMORY is unset, empty, zero or not a whole number.
constexpr uint64_t kDefaultKilobytes = 65536;
constexpr uint32_t kCheck = 0x4B4F424D;

// The control block in front of every block. It is the program's own record, never read
// from a file; its check word finds an arena that a stray write destroyed.
struct ControlBlock {
  char type;
  uint8_t reserved;
  uint16_t owner;
  // Data paragraphs only. The block spans paragraphs + 1, its control block included.
  uint32_t paragraphs;
  uint32_t check;
  uint32_t reserved2;
};
// The data begins one paragraph after the control block, which is why block + 1 is the data
// pointer.
static_assert(sizeof(ControlBlock) == kParagraph);

// Owned here: the pool and its geometry.
struct Pool {
  char* base = nullptr;
  size_t bytes = 0;
  uint32_t pageParagraphs = 256;  // paragraphs of one host page
};
Pool& ThePool() {
  static Pool pool;
  return pool;
}

// Mixing in the block's offset in the pool means a valid-looking header found at the wrong place
// still fails the check.
uint32_t CheckOf(const ControlBlock* block) {
  return kCheck ^ static_cast<uint32_t>(reinterpret_cast<const char*>(block) - ThePool().base);
}

void Stamp(ControlBlock* block, char type, uint16_t owner, uint32_t paragraphs) {
  block->type = type;
  block->reserved = 0;
  block->owner = owner;
  block->paragraphs = paragraphs;
  block->check = CheckOf(block);
  block->reserved2 = 0;
}

char* End() {
  return ThePool().base + ThePool().bytes;
}

// The block after `block`, nullptr after the last; `*broken` when the chain is damaged.
ControlBlock* Next(ControlBlock* block, bool* broken) {
  // An 'M' block whose successor would lie at or past the pool's end marks the chain broken
  // instead of being followed.
  if (block->type == 'Z') return nullptr;
  char* next = reinterpret_cast<char*>(block) + (uint64_t{block->paragraphs} + 1) * kParagraph;
  if (next >= End()) {
    *broken = true;
    return nullptr;
  }
  return reinterpret_cast<ControlBlock*>(next);
}

bool Valid(const ControlBlock* block) {
  if ((block->type != 'M' && block->type != 'Z') || block->check != CheckOf(block)) return false;
  const char* end =
      reinterpret_cast<const char*>(block) + (uint64_t{block->paragraphs} + 1) * kParagraph;
  // A 'Z' block must end exactly at the pool's end and an 'M' block strictly before it, which
  // catches sizes that are off by even one paragraph.
  return block->type == 'Z' ? end == End() : end < End();
}

ControlBlock* First() {
  InitFarMemory();
  return ThePool().base ? reinterpret_cast<ControlBlock*>(ThePool().base) : nullptr;
}

// Walks the chain: the block whose data is `data` (and the one before it), or an error.
int Locate(void* data, ControlBlock** found, ControlBlock** before) {
  *before = nullptr;
  bool broken = false;
  for (ControlBlock* block = First(); block; block = Next(block, &broken)) {
    // An invalid block stops the walk before its size is trusted to find the next one.
    if (!Valid(block)) return kDosArenaTrashed;
    if (block + 1 == data) {
      *found = block;
      return kDosOk;
    }
    *before = block;
  }
  // Tells a chain that ran off the pool apart from a pointer that is simply not any block's data.
  return broken ? kDosArenaTrashed : kDosInvalidBlock;
}

// Zero-fills a range that becomes free, giving whole pages back to the host.
void Clear(char* from, char* to) {
  if (from >= to) return;
  const uintptr_t page = static_cast<uintptr_t>(ThePool().pageParagraphs) * kParagraph;
  // With 4 KB pages, clearing base+16 to base+12288 memsets the 4080 bytes up to base+4096 and
  // hands 8192 bytes to HostZeroPages. A range inside one page is just memset.
  char* firstPage =
      reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1));
  char* lastPage = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(to) & ~(page - 1));
  if (firstPage >= lastPage) {
    std::memset(from, 0, static_cast<size_t>(to - from));
    return;
  }
  std::memset(from, 0, static_cast<size_t>(firstPage - from));
  // If the host cannot zero the pages, they are zeroed by hand, so the range reads as zero either
  // way.
  if (!HostZeroPages(firstPage, static_cast<size_t>(lastPage - firstPage)))
    std::memset(firstPage, 0, static_cast<size_t>(lastPage - firstPage));
  std::memset(lastPage, 0, static_cast<size_t>(to - lastPage));
}

// Paragraphs a block with its control block spans for a request: whole pages.
uint64_t Span(uint32_t paragraphs) {
  const uint64_t page = ThePool().pageParagraphs;
  // Rounds the request plus its control block up to whole pages. With 256-paragraph pages, 100
  // paragraphs span 256 and 256 paragraphs span 512.
  return (uint64_t{paragraphs} + 1 + page - 1) / page * page;
}

// Cuts a block down to `span` paragraphs (control block included); the rest becomes a
// free block of its own, merged with a free successor.
void Split(ControlBlock* block, uint64_t span) {
  const uint64_t whole = uint64_t{block->paragraphs} + 1;
  if (span >= whole) return;
  auto* rest = reinterpret_cast<ControlBlock*>(reinterpret_cast<char*>(block) + span * kParagraph);
  // The rest inherits the block's type, so cutting the 'Z' block makes the rest the new 'Z' and
  // the front an 'M' block.
  Stamp(rest, block->type, kOwnerFree, static_cast<uint32_t>(whole - span - 1));
  Stamp(block, 'M', block->owner, static_cast<uint32_t>(span - 1));
  bool broken = false;
  ControlBlock* after = Next(rest, &broken);
  if (after && after->owner == kOwnerFree && Valid(after)) {
    Stamp(rest, after->type, kOwnerFree, rest->paragraphs + after->paragraphs + 1);
    // The swallowed control block is zeroed so no stale header stays inside the merged free block.
    std::memset(after, 0, sizeof *after);
  }
}

// Joins a free `next` onto `block`.
void Absorb(ControlBlock* block, ControlBlock* next) {
  // Taking next's type makes block the new 'Z' when next was last. Block keeps its own owner.
  Stamp(block, next->type, block->owner, block->paragraphs + next->paragraphs + 1);
  std::memset(next, 0, sizeof *next);
}

}  // namespace

void InitFarMemory(bool reload) {
  Pool& pool = ThePool();
  if (pool.base && !reload) return;
  if (pool.base) munmap(pool.base, pool.bytes);
  pool = Pool();
  const long pageSize = sysconf(_SC_PAGESIZE);
  const uint64_t page = pageSize > 0 ? static_cast<uint64_t>(pageSize) : 4096;
  pool.pageParagraphs = static_cast<uint32_t>(page / kParagraph);
  uint64_t kilobytes = kDefaultKilobytes;
  if (const char* setting = getenv("KOB_MEMORY"); setting && *setting) {
    char* end;
    const unsigned long long value = strtoull(setting, &end, 10);
    if (*end == 0 && value > 0) kilobytes = value;
  }
  // The sizes stay within 32-bit paragraph counts: at most 64 GB.
  const uint64_t limit = uint64_t{0xFFFFFFFF} / (1024 / kParagraph);
  if (kilobytes > limit) kilobytes = limit;
  // Rounded down to whole pages, with at least one. With 4 KB pages, KOB_MEMORY=10 gives 8192
  // bytes and KOB_MEMORY=1 gives 4096.
  uint64_t bytes = kilobytes * 1024 / page * page;
  if (bytes < page) bytes = page;
  void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return;
  pool.base = static_cast<char*>(base);
  pool.bytes = bytes;
  Stamp(reinterpret_cast<ControlBlock*>(pool.base), 'Z', kOwnerFree,
        static_cast<uint32_t>(bytes / kParagraph - 1));
}

void* FarAllocateOwned(uint32_t paragraphs, uint16_t owner) {
  // An owner of kOwnerFree would make the block look free, so it is refused.
  if (owner == kOwnerFree) return nullptr;
  const uint64_t span = Span(paragraphs);
  bool broken = false;
  for (ControlBlock* block = First(); block; block = Next(block, &broken)) {
    if (!Valid(block)) return nullptr;
    // First fit: the first free block whose whole span covers the rounded request is cut down to
    // that span.
    if (block->owner != kOwnerFree || uint64_t{block->paragraphs} + 1 < span) continue;
    Split(block, span);
    block->owner = owner;
    block->check = CheckOf(block);
    return block + 1;
  }
  return nullptr;
}

void* FarAllocate(uint32_t paragraphs) {
  return FarAllocateOwned(paragraphs, kOwnerProgram);
}

void* FarAllocateBytes(size_t bytes) {
  // Rounds up, so 17 bytes take 2 paragraphs. A count beyond 32 bits fails.
  const uint64_t paragraphs = (uint64_t{bytes} + kParagraph - 1) / kParagraph;
  if (paragraphs > 0xFFFFFFFF) return nullptr;
  return FarAllocate(static_cast<uint32_t>(paragraphs));
}

void* FarAllocateAt(void* data, uint32_t paragraphs, uint16_t owner) {
  if (owner == kOwnerFree) return nullptr;
  char* wanted = static_cast<char*>(data) - kParagraph;
  const uint64_t span = Span(paragraphs);
  bool broken = false;
  for (ControlBlock* block = First(); block; block = Next(block, &broken)) {
    if (!Valid(block)) return nullptr;
    char* start = reinterpret_cast<char*>(block);
    char* end = start + (uint64_t{block->paragraphs} + 1) * kParagraph;
    if (wanted < start || wanted >= end) continue;
    // The free block that covers the old place must hold all of it.
    const uint64_t offset = static_cast<uint64_t>(wanted - start) / kParagraph;
    // The place must lie in a free block, start a whole number of pages into it and leave room for
    // the full span. Otherwise nothing changes and nullptr is returned.
    if (block->owner != kOwnerFree || (wanted - start) % (ThePool().pageParagraphs * kParagraph) ||
        offset + span > uint64_t{block->paragraphs} + 1)
      return nullptr;
    if (offset > 0) {
      // The front part stays free as a block of its own. The cut stamps a control block at the
      // wanted place, and that block is the one allocated.
      Split(block, offset);
      block = reinterpret_cast<ControlBlock*>(wanted);
    }
    Split(block, span);
    block->owner = owner;
    block->check = CheckOf(block);
    return block + 1;
  }
  return nullptr;
}

int FarFree(void* data) {
  ControlBlock *block, *before;
  const int error = Locate(data, &block, &before);
  if (error != kDosOk) return error;
  // A block that is already free is refused, not merged again.
  if (block->owner == kOwnerFree) return kDosInvalidBlock;
  char* start = reinterpret_cast<char*>(block + 1);
  Clear(start, start + uint64_t{block->paragraphs} * kParagraph);
  Stamp(block, block->type, kOwnerFree, block->paragraphs);
  bool broken = false;
  ControlBlock* after = Next(block, &broken);
  // Merging forward first lets a free predecessor absorb the already merged block in one step.
  if (after && after->owner == kOwnerFree && Valid(after)) Absorb(block, after);
  if (before && before->owner == kOwnerFree) Absorb(before, block);
  return kDosOk;
}

int FarResize(void* data, uint32_t paragraphs) {
  ControlBlock *block, *before;
  const int error = Locate(data, &block, &before);
  if (error != kDosOk) return error;
  if (block->owner == kOwnerFree) return kDosInvalidBlock;
  const uint64_t span = Span(paragraphs), whole = uint64_t{block->paragraphs} + 1;
  // Sizes are compared as rounded spans. A block spanning 256 paragraphs, resized to 200, keeps
  // its span and nothing changes.
  if (span < whole) {
    char* cut = reinterpret_cast<char*>(block) + span * kParagraph;
    // The tail is cleared before Split stamps the new free control block at the cut; clearing
    // afterwards would erase that control block.
    Clear(cut, reinterpret_cast<char*>(block) + whole * kParagraph);
    Split(block, span);
  } else if (span > whole) {
    bool broken = false;
    ControlBlock* after = Next(block, &broken);
    // Growth only takes the free block directly after and never moves the data. When that block is
    // too small, nothing changes.
    if (!after || after->owner != kOwnerFree || !Valid(after) ||
        whole + after->paragraphs + 1 < span)
      return kDosInsufficientMemory;
    Absorb(block, after);
    Split(block, span);
  }
  return kDosOk;
}

uint32_t FarLargestFree() {
  uint32_t largest = 0;
  bool broken = false;
  for (ControlBlock* block = First(); block; block = Next(block, &broken)) {
    if (!Valid(block)) return 0;
    // Counts data paragraphs. Every free block spans whole pages, so a request for this count
    // rounds to exactly the block's span and fits.
    if (block->owner == kOwnerFree && block->paragraphs > largest) largest = block->paragraphs;
  }
  return largest;
}

uint32_t FarPoolParagraphs() {
  InitFarMemory();
  return static_cast<uint32_t>(ThePool().bytes / kParagraph);
}

bool FarFirstBlock(MemoryBlockInfo* info) {
  ControlBlock* block = First();
  if (!block || !Valid(block)) return false;
  *info = {block->type, block->owner, block->paragraphs, block + 1};
  return true;
}

bool FarNextBlock(MemoryBlockInfo* info) {
  // The walk resumes from the data pointer of the previous answer, so info must hold what the last
  // call returned.
  auto* current = static_cast<ControlBlock*>(info->data) - 1;
  bool broken = false;
  ControlBlock* next = Next(current, &broken);
  // Ends after the 'Z' block or at the first damaged block.
  if (!next || !Valid(next)) return false;
  *info = {next->type, next->owner, next->paragraphs, next + 1};
  return true;
}
