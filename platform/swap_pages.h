// What the swap-out spawner needs of the host beyond the far-memory allocator: giving
// the pages of a block back to the host while a child runs and taking them again at the
// same addresses, and the disk swap file, reserved at its full size when it is created.
// Order: SwapFileCreate (reserve) -> SwapFileWrite -> SwapReleasePages -> the child ->
// SwapRecreatePages -> SwapFileRead -> SwapFileRemove.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The whole host pages inside [start, start + bytes): the pages a block can give back
// while its first and last partial pages stay. Empty when the block is smaller than
// a page.
struct SwapPageRange {
  void* start = nullptr;
  size_t bytes = 0;
};
SwapPageRange SwapPagesInside(void* start, size_t bytes);

// Returns the pages to the host (munmap): their contents are lost.
int SwapReleasePages(const SwapPageRange& range);
// Maps fresh pages at exactly the old addresses (MAP_FIXED_NOREPLACE). Fails with
// kDosArenaTrashed when anything else holds the addresses now.
int SwapRecreatePages(const SwapPageRange& range);

// Test hook: called once after the spawner released a program's pages, with the first
// range released, so that a test can take the addresses as a resident program would.
using SwapReleaseHook = void (*)(const SwapPageRange& first);
void SetSwapReleaseHookForTest(SwapReleaseHook hook);
void SwapAfterRelease(const SwapPageRange& first);

// Whether this program may create files in the DOS directory: the read-only attribute
// speaks of the owner, and the program may run as someone else.
bool SwapDirectoryWritable(const std::string& directory);
// The host's own directory for temporary files ($TMPDIR, else /tmp) as a DOS path, or
// empty when it lies on no drive: the last place a swap file may go.
std::string SwapHostTemporaryDirectory();

// The disk swap file: created under a unique name in the DOS directory (ending in a
// backslash) and reserved at `bytes` before anything is written, so that a full disk is
// found here. Returns a DOS error (kDosDiskFull when there is no room).
struct SwapFile {
  int descriptor = -1;
  std::string name;  // the DOS path of the file
  std::string host;  // where it lies on the host, for its removal
};
int SwapFileCreate(const std::string& directory, uint64_t bytes, SwapFile* file);
int SwapFileWrite(const SwapFile& file, uint64_t offset, const void* data, size_t bytes);
int SwapFileRead(const SwapFile& file, uint64_t offset, void* data, size_t bytes);
// Closes and deletes the file.
void SwapFileRemove(SwapFile* file);
