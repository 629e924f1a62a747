// Which member lister reads an archive, by the extension of its name. The per-file
// handler asks for every found file when archive searching is on, and walks an archive
// that has one with RunArchiveWalk (archive/frame.h) into kTableSink
// (search/archive_members.h).
#pragma once

#include "archive/frame.h"

// The lister for the extension of the upper-case found name (what follows its last dot),
// or nullptr when the name is no archive's.
MemberLister FindMemberLister(const char* foundName);
