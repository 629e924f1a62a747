// The shared body of the archive fuzz targets: one member lister run on the input as an
// in-memory archive, its members counted instead of stored. The parsing is the readers'
// own; only the source and the sink differ from a search.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/listers.h"
#include "search/archive_members.h"

namespace fuzz {

inline size_t gAdded = 0;

// A table of 3000 entries, as a small KOB.CFG sets it, fills up as the program's does.
inline bool TableFull() {
  return gAdded >= 3000;
}
// The search's member step, with the hits counted instead of stored.
inline bool CountMember(ArchiveWalk& walk, NameCase nameCase) {
  if (MemberIsHit(walk.member, walk.spec, nameCase)) ++gAdded;
  return !TableFull();
}
inline const MemberSink kCountingSink = {CountMember, TableFull};

inline int WalkArchive(MemberLister lister, const uint8_t* data, size_t size) {
  MemberRecord member;
  gAdded = 0;
  RunMemoryWalk(data, size, &member, "*.*", DosFindRecord(), kCountingSink, lister);
  return 0;
}

}  // namespace fuzz
