// The extended memory manager (XMS, found through interrupt 2Fh), present when KOB_XMS
// gives a size in KB (absent when unset or 0). Blocks of whole KB are allocated, moved
// to and from conventional (far) memory and freed; the swap-out spawner is the caller.
// Every service returns the driver's error byte: 0 success, 80h-B2h the XMS codes.
#pragma once

#include <cstddef>
#include <cstdint>

enum : uint8_t {
  kXmsOk = 0,
  kXmsNotImplemented = 0x80,
  kXmsOutOfMemory = 0xA0,
  kXmsOutOfHandles = 0xA1,
  kXmsInvalidHandle = 0xA2,
  kXmsInvalidSourceHandle = 0xA3,
  kXmsInvalidSourceOffset = 0xA4,
  kXmsInvalidDestHandle = 0xA5,
  kXmsInvalidDestOffset = 0xA6,
  kXmsInvalidLength = 0xA7,
};

// Interrupt 2Fh, 4300h: true when the driver is installed.
bool XmsInstalled();

// 08h: the largest free block and the total free memory, in KB.
uint8_t XmsQueryFree(uint32_t* largestKb, uint32_t* totalKb);
// 09h: a block of `kilobytes` KB (0 is allowed and gives an empty block).
uint8_t XmsAllocate(uint32_t kilobytes, uint16_t* handle);
// 0Ah: frees the block; its handle becomes invalid.
uint8_t XmsFree(uint16_t handle);

// 0Bh: the move record. Handle 0 means conventional memory: the offset is then read as
// the address of the bytes. The length must be even, as the driver requires.
struct XmsMove {
  uint32_t length = 0;
  uint16_t sourceHandle = 0;
  uint64_t sourceOffset = 0;
  uint16_t destHandle = 0;
  uint64_t destOffset = 0;
};
uint8_t XmsMoveBlock(const XmsMove& move);

// Conventional-memory offsets for a move record.
inline uint64_t XmsConventional(const void* address) {
  return reinterpret_cast<uintptr_t>(address);
}

// Re-reads KOB_XMS and frees every block: for tests that change the setting.
void XmsReset();
