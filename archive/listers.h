// The member listers of the archive formats, one per reader file. Each walks the
// members of walk.source and offers them through OfferMember (archive/frame.h); the
// Read*Archive entry points run them on a file, tests and fuzz targets on memory.
#pragma once

#include "archive/frame.h"

void ListZipMembers(ArchiveWalk& walk);
void ListArcMembers(ArchiveWalk& walk);
void ListLzhMembers(ArchiveWalk& walk);
void ListZooMembers(ArchiveWalk& walk);
void ListArjMembers(ArchiveWalk& walk);
void ListSqzMembers(ArchiveWalk& walk);
void ListRarMembers(ArchiveWalk& walk);
