// Far memory: blocks of 16-byte paragraphs behind DOS-style control blocks (type, owner,
// size), carved from host pages taken with mmap. The pool's size is KOB_MEMORY (KB).
// The tables, the screen buffers and the swap-out spawner allocate here.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kParagraph = 16;

// Memory control block, as the spawner walks them in address order.
struct MemoryBlockInfo {
  char type;            // 'M' for a block with a successor, 'Z' for the last
  uint16_t owner;       // 0 = free, else the owning program's id
  uint32_t paragraphs;  // size of the block, control block excluded
  void* data;           // first byte of the block
};

// DOS 48h: a block of at least `paragraphs` paragraphs, zero-filled; nullptr when the
// pool cannot give it.
void* FarAllocate(uint32_t paragraphs);
void* FarAllocateBytes(size_t bytes);
// DOS 49h and 4Ah. kDosInvalidBlock for a pointer that is not a block's start.
int FarFree(void* block);
int FarResize(void* block, uint32_t paragraphs);
// "Memory available": the largest block the pool can still give, in paragraphs.
uint32_t FarLargestFree();

// Walks every block in address order: first(nullptr) then next(previous).
bool FarFirstBlock(MemoryBlockInfo* info);
bool FarNextBlock(MemoryBlockInfo* info);
