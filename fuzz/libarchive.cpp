// Fuzz target of the tar, compressed tar and 7z lister: any input is listed through the
// archive library without a crash, a leak, a hang or a runaway decompression. The bound
// is small here so that a bomb the fuzzer builds is stopped within the time limit.
#include "fuzz/archive_walk.h"

namespace {

void ListUnderSmallBound(ArchiveWalk& walk) {
  ListBoundedLibraryMembers(walk, 16 * 1024 * 1024);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::WalkArchive(ListUnderSmallBound, data, size);
}
