// The member listers of the archive formats, one per reader file. Each walks the
// members of walk.source and offers them through OfferMember (archive/frame.h); a
// search runs them on a file, tests and fuzz targets on memory.
#pragma once

#include <cstdint>

#include "archive/frame.h"

void ListZipMembers(ArchiveWalk& walk);
void ListArcMembers(ArchiveWalk& walk);
void ListLzhMembers(ArchiveWalk& walk);
void ListZooMembers(ArchiveWalk& walk);
void ListArjMembers(ArchiveWalk& walk);
void ListSqzMembers(ArchiveWalk& walk);
void ListRarMembers(ArchiveWalk& walk);
// The later RAR format, from the byte after its 8-byte signature; ListRarMembers hands
// such archives on to it.
void ListRar5Members(ArchiveWalk& walk);

// Tar, compressed tar and 7z, read through the archive library under the bound for an
// archive of this size.
void ListLibraryMembers(ArchiveWalk& walk);
// As ListLibraryMembers, with the decompressed bytes the walk may cost given: the walk
// ends, keeping the members before, when moving on would pass it.
void ListBoundedLibraryMembers(ArchiveWalk& walk, uint64_t decompressedBound);
// The bound for an archive of `archiveSize` bytes: at least 1 GiB, and 32 times the
// archive's size for a larger one.
uint64_t DecompressionBound(uint64_t archiveSize);
