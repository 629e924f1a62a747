// Far memory: blocks of 16-byte paragraphs behind DOS-style control blocks (type, owner,
// size), carved from one pool of host pages taken with mmap. The pool's size is
// KOB_MEMORY in KB (default 65536: 64 MB, enough that the configuration's table limits,
// not the pool, bound the tables). The tables, the screen buffers and the swap-out
// spawner allocate here; blocks are first fit, and free neighbours merge.
//
// Layout invariant, for the spawner: every control block starts on a host page boundary,
// and a block with its control block spans whole pages (a request is rounded up, and the
// block's size says so). The pages from a control block to the next one belong to that
// block alone, so they can be written out, given back to the host (munmap) and mapped
// again at the same address (mmap with MAP_FIXED_NOREPLACE) while nothing else runs.
// Free space is kept zero-filled and its pages are given back to the host.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kParagraph = 16;
constexpr uint16_t kOwnerFree = 0;
constexpr uint16_t kOwnerProgram = 1;  // the owner FarAllocate gives

// Memory control block, as the spawner walks them in address order.
struct MemoryBlockInfo {
  char type;            // 'M' for a block with a successor, 'Z' for the last
  uint16_t owner;       // 0 = free, else the owning program's id
  uint32_t paragraphs;  // size of the block, control block excluded
  void* data;           // first byte of the block (its control block is the paragraph before)
};

// Takes the pool (KOB_MEMORY) at first use; reload gives a fresh pool, every block of the
// old one gone (tests).
void InitFarMemory(bool reload = false);

// DOS 48h: a block of at least `paragraphs` paragraphs, zero-filled; nullptr when the
// pool cannot give it (or its control blocks were overwritten).
void* FarAllocate(uint32_t paragraphs);
void* FarAllocateBytes(size_t bytes);
void* FarAllocateOwned(uint32_t paragraphs, uint16_t owner);
// Re-creates a block at its old address: its data must start at `data`, and all the
// pages it needs must be free. nullptr otherwise (something else took that memory).
void* FarAllocateAt(void* data, uint32_t paragraphs, uint16_t owner);
// DOS 49h and 4Ah. kDosInvalidBlock for a pointer that is not a block's start,
// kDosArenaTrashed when the chain of control blocks is broken, kDosInsufficientMemory
// when a block cannot grow in place. A grown block's new part is zero-filled.
int FarFree(void* block);
int FarResize(void* block, uint32_t paragraphs);
// "Memory available": the largest block the pool can still give, in paragraphs.
uint32_t FarLargestFree();
// The pool's size in paragraphs.
uint32_t FarPoolParagraphs();

// Walks every block in address order: first(nullptr) then next(previous).
bool FarFirstBlock(MemoryBlockInfo* info);
bool FarNextBlock(MemoryBlockInfo* info);
