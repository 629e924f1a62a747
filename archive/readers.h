// Which member lister reads an archive, by the extension of its name. The per-file
// handler asks for every found file when archive searching is on, and walks an archive
// that has one with RunArchiveWalk (archive/frame.h) into kTableSink
// (search/archive_members.h).
#pragma once

#include <string>

#include "archive/frame.h"

// The lister for the extension of the upper-case found name (what follows its last dot),
// or nullptr when the name is no archive's.
MemberLister FindMemberLister(const char* foundName);

// The archives of the formats read through the archive library (tar, compressed tar, 7z)
// that listed nothing since the program started because the library could not be loaded;
// when there were any, *problem says why in the host loader's words, which name the
// library.
int UnreadLibraryArchives(std::string* problem);
