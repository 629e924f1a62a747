// The walk of a search: the members of an archive file go to the program's tables.
#include "archive/frame.h"

namespace {

bool TableFull() {
  return FileTableExceeded();
}

}  // namespace

const MemberSink kTableSink = {AddArchiveMember, TableFull};

void RunArchiveWalk(const char* archivePath, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, MemberLister lister) {
  ArchiveWalk walk;
  walk.sink = &kTableSink;
  if (walk.sink->full()) return;
  if (!OpenFileSource(archivePath, &walk.source)) return;
  walk.member = member;
  walk.spec = spec;
  walk.archive = &archive;
  lister(walk);
  CloseSource(&walk.source);
}
