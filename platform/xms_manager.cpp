/*
 * Emulates an XMS driver whose memory is host mappings. Driver reads KOB_XMS once into the pool
 * size, and a fixed table of 64 slots backs the handles. An allocation takes the first free slot
 * and an anonymous mapping, counting its kilobytes against the pool; freeing unmaps the block and
 * gives the count back. A move resolves each side through Locate and copies with memmove.
 */
#include "platform/xms_manager.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The driver's handle table: a handle is an index + 1; a free slot has no memory.
struct XmsBlock {
  // Tells a zero-KB allocated block, which has no memory, from a free slot.
  bool used = false;
  uint8_t* memory = nullptr;
  size_t bytes = 0;
};

constexpr size_t kXmsHandles = 64;

struct XmsDriver {
  bool loaded = false;
  // A value strtoul cannot read gives 0, so the driver counts as absent.
  uint32_t sizeKb = 0;
  uint32_t usedKb = 0;
  XmsBlock blocks[kXmsHandles];
};

XmsDriver& Driver() {
  static XmsDriver driver;
  // loaded is set before the read, so KOB_XMS is read only once; XmsReset clears it to force a
  // second read.
  if (!driver.loaded) {
    driver.loaded = true;
    const char* setting = getenv("KOB_XMS");
    driver.sizeKb = setting ? static_cast<uint32_t>(strtoul(setting, nullptr, 10)) : 0;
  }
  return driver;
}

XmsBlock* BlockOf(uint16_t handle) {
  XmsDriver& driver = Driver();
  if (handle == 0 || handle > kXmsHandles) return nullptr;
  XmsBlock* block = &driver.blocks[handle - 1];
  return block->used ? block : nullptr;
}

void Release(XmsBlock* block) {
  if (block->memory) munmap(block->memory, block->bytes);
  *block = XmsBlock{};
}

// The address of `length` bytes at `offset` of a handle's block (or of conventional
// memory for handle 0); nullptr when the range lies outside the block.
uint8_t* Locate(uint16_t handle, uint64_t offset, uint32_t length, bool* badHandle) {
  *badHandle = false;
  // Handle 0 takes the offset as a host address unchecked.
  if (handle == 0) return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(offset));
  XmsBlock* block = BlockOf(handle);
  if (!block) {
    *badHandle = true;
    return nullptr;
  }
  // Written so that nothing overflows: with a 1024-byte block, offset 1000 allows a length of 24
  // but not 26, and offset 1024 with length 0 passes and points just past the end.
  if (offset > block->bytes || length > block->bytes - offset) return nullptr;
  return block->memory + offset;
}

}  // namespace

bool XmsInstalled() {
  return Driver().sizeKb > 0;
}

uint8_t XmsQueryFree(uint32_t* largestKb, uint32_t* totalKb) {
  XmsDriver& driver = Driver();
  if (!XmsInstalled()) return kXmsNotImplemented;
  // Blocks are separate host mappings: the largest free block is all that is free.
  *largestKb = *totalKb = driver.sizeKb - driver.usedKb;
  return kXmsOk;
}

uint8_t XmsAllocate(uint32_t kilobytes, uint16_t* handle) {
  XmsDriver& driver = Driver();
  if (!XmsInstalled()) return kXmsNotImplemented;
  if (kilobytes > driver.sizeKb - driver.usedKb) return kXmsOutOfMemory;
  for (size_t i = 0; i < kXmsHandles; ++i) {
    XmsBlock& block = driver.blocks[i];
    if (block.used) continue;
    // The product is computed in size_t, so even the largest uint32_t count of KB does not wrap on
    // a 64-bit host.
    block.bytes = static_cast<size_t>(kilobytes) * 1024;
    if (block.bytes) {
      void* memory = mmap(nullptr, block.bytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (memory == MAP_FAILED) {
        // On failure the slot is cleared, so it stays free.
        block = XmsBlock{};
        return kXmsOutOfMemory;
      }
      block.memory = static_cast<uint8_t*>(memory);
    }
    block.used = true;
    driver.usedKb += kilobytes;
    *handle = static_cast<uint16_t>(i + 1);
    return kXmsOk;
  }
  return kXmsOutOfHandles;
}

uint8_t XmsFree(uint16_t handle) {
  if (!XmsInstalled()) return kXmsNotImplemented;
  XmsBlock* block = BlockOf(handle);
  if (!block) return kXmsInvalidHandle;
  // bytes / 1024 gives back exactly the kilobytes the allocation added.
  Driver().usedKb -= static_cast<uint32_t>(block->bytes / 1024);
  Release(block);
  return kXmsOk;
}

uint8_t XmsMoveBlock(const XmsMove& move) {
  if (!XmsInstalled()) return kXmsNotImplemented;
  // The length is checked before either handle.
  if (move.length % 2 != 0) return kXmsInvalidLength;
  bool badHandle = false;
  const uint8_t* source = Locate(move.sourceHandle, move.sourceOffset, move.length, &badHandle);
  // The source is checked before the destination, so a move with both wrong reports the source.
  if (badHandle) return kXmsInvalidSourceHandle;
  if (!source) return kXmsInvalidSourceOffset;
  uint8_t* dest = Locate(move.destHandle, move.destOffset, move.length, &badHandle);
  if (badHandle) return kXmsInvalidDestHandle;
  if (!dest) return kXmsInvalidDestOffset;
  // memmove, because source and destination may overlap within one block.
  if (move.length) memmove(dest, source, move.length);
  return kXmsOk;
}

void XmsReset() {
  XmsDriver& driver = Driver();
  // Resetting the whole driver also clears loaded, so the next call re-reads KOB_XMS.
  for (XmsBlock& block : driver.blocks) Release(&block);
  driver = XmsDriver{};
}
