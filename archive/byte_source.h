// Buffered reading of one archive for the readers: an open file read through the host
// layer, or archive bytes already in memory (the fuzz targets and benchmarks use that;
// the parsing is the same). The readers keep their own reads and seeks; underneath, a
// file costs one large DosRead per buffer, so a central directory of 100,000 members is
// a few dozen reads, not hundreds of thousands.
// Order of use: OpenFileSource or OpenMemorySource, any reads and seeks, CloseSource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"

struct ByteSource {
  DosHandle handle = kNoHandle;
  const uint8_t* memory = nullptr;  // set for an in-memory archive
  uint64_t size = 0;                // bytes in the archive
  uint64_t position = 0;            // where the next read starts; may lie past the end
  std::vector<uint8_t> buffer;      // file sources: the block last read
  const uint8_t* window = nullptr;  // the bytes at windowStart that are at hand
  uint64_t windowStart = 0;
  size_t windowLength = 0;
};

// Opens the archive read-only; false when it cannot be opened (nothing is listed then).
bool OpenFileSource(const char* dosPath, ByteSource* source);
void OpenMemorySource(const uint8_t* data, size_t size, ByteSource* source);
void CloseSource(ByteSource* source);

// Copies up to `count` bytes from the current position and moves past them; returns how
// many arrived (fewer only at the end of the archive or on a read error).
size_t ReadBytes(ByteSource* source, void* out, size_t count);
// Moves to an absolute position. A position past the end is allowed, as DOS allows it:
// the next read then delivers nothing.
void SeekTo(ByteSource* source, uint64_t position);
// Moves forward from the current position; false when the position would pass 2^63.
bool SkipForward(ByteSource* source, uint64_t distance);

// Little-endian fields of a header already in memory. Every header field of every format
// is decoded through these, from a named offset.
inline uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t Le64(const uint8_t* p) {
  return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}
