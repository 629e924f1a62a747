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

// Returns the pages to the host: their contents are lost, but the range stays reserved
// (no access, no memory behind it), so that no other mapping of this program can land
// there while the pages are out.
int SwapReleasePages(const SwapPageRange& range);
// Maps fresh pages over the reserved range, at exactly the old addresses. Fails with
// kDosArenaTrashed when the host refuses them.
int SwapRecreatePages(const SwapPageRange& range);

// Test hook: called once after the spawner released a program's pages, with the first
// range released, so that a test can take the addresses as a resident program would.
using SwapReleaseHook = void (*)(const SwapPageRange& first);
void SetSwapReleaseHookForTest(SwapReleaseHook hook);
void SwapAfterRelease(const SwapPageRange& first);

// Whether this program may create files in the DOS directory: the read-only attribute
// speaks of the owner, and the program may run as someone else. The empty directory
// stands for the host's own directory for temporary files ($TMPDIR, else /tmp), which
// need not lie on any drive.
bool SwapDirectoryWritable(const std::string& directory);

// The disk swap file: created in the DOS directory (ending in a backslash; empty for the
// host's temporary directory) without a name, or unlinked at once where the filesystem
// cannot make a nameless file, so that it never shows in the directory and can never be
// left behind, whatever ends the program. Reserved at `bytes` before anything is written,
// so that a full disk is found here. Returns a DOS error (kDosDiskFull when there is no
// room).
struct SwapFile {
  int descriptor = -1;
};
int SwapFileCreate(const std::string& directory, uint64_t bytes, SwapFile* file);
int SwapFileWrite(const SwapFile& file, uint64_t offset, const void* data, size_t bytes);
int SwapFileRead(const SwapFile& file, uint64_t offset, void* data, size_t bytes);
// Closes the file, which gives its space back.
void SwapFileRemove(SwapFile* file);
