// The bytes of one open file copied onto another, as a copy command needs them: a piece
// at a time, so that the caller can show how far it has come and stop between pieces.
// The host copies in the kernel where it can (and a filesystem that shares blocks
// clones them); holes of the source stay holes where the destination's filesystem keeps
// them, so a sparse file's copy takes no more disk than the source.
#pragma once

#include <cstdint>

#include "platform/files.h"

// Reserves on the disk of `out` the space the data of `in` takes (holes cost nothing),
// at the same offsets, so that a full disk is found before the first byte is written
// (kDosDiskFull).
int DosReserveSpaceFor(DosHandle out, DosHandle in);

// Copies the source's bytes from `*offset` on to `out`, `at` bytes further on there (0
// for a copy, the length so far when files are joined), at most about `limit` bytes of
// data, and moves `*offset` on. `size` is the source's size, read once by the caller;
// when `*offset` reaches it, `out` ends exactly after the source's last byte. The file
// positions of both handles are not kept. kDosDiskFull when the disk fills; any other
// failure is the source's read error.
int DosCopyFileData(DosHandle in, DosHandle out, uint64_t at, uint64_t size, uint64_t* offset,
                    uint64_t limit);

// Test hook: stands in for the host's in-kernel copy (HostCopyRange: the same
// arguments, a byte count or -1 with errno set), so that a test can make it refuse.
using CopyRangeCall = long (*)(int in, int64_t* inOffset, int out, int64_t* outOffset,
                               uint64_t count);
void SetCopyRangeCallForTest(CopyRangeCall call);
