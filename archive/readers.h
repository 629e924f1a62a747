// The archive readers and the table that maps archive extensions to them.
// The per-file handler calls DispatchArchive for every found file when archive
// searching is on; the chosen reader stores members through AddArchiveMember.
#pragma once

#include "platform/find.h"
#include "search/tables.h"

// Every reader: the archive's full DOS path (upper case), the program's MemberRecord,
// the SearchSpec and the archive's find record as the walker found it.
using ArchiveReader = void (*)(const char* archivePath, MemberRecord* member, const char* spec,
                               const DosFindRecord& archive);

void ReadZipArchive(const char*, MemberRecord*, const char*, const DosFindRecord&);
void ReadArcArchive(const char*, MemberRecord*, const char*, const DosFindRecord&);
void ReadLzhArchive(const char*, MemberRecord*, const char*, const DosFindRecord&);
void ReadZooArchive(const char*, MemberRecord*, const char*, const DosFindRecord&);
void ReadArjArchive(const char*, MemberRecord*, const char*, const DosFindRecord&);
void ReadSqzArchive(const char*, MemberRecord*, const char*, const DosFindRecord&);
void ReadRarArchive(const char*, MemberRecord*, const char*, const DosFindRecord&);
// Tar, compressed tar and 7z, through the archive library.
void ReadLibraryArchive(const char*, MemberRecord*, const char*, const DosFindRecord&);

// The reader whose extension pattern matches the upper-case found name, or nullptr.
ArchiveReader FindArchiveReader(const char* foundName);
