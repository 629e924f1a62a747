// The archive readers and the table that maps archive extensions to them.
// The per-file handler calls FindArchiveReader for every found file when archive
// searching is on; the chosen reader hands each member to the sink it is given
// (kTableSink in a search, search/archive_members.h).
#pragma once

#include "archive/frame.h"
#include "platform/find.h"

// Every reader: the archive's full DOS path (upper case), the record the members are
// read into, the SearchSpec, the archive's find record as the walker found it, and the
// sink that takes the members.
using ArchiveReaderFunction = void(const char* archivePath, MemberRecord* member, const char* spec,
                                   const DosFindRecord& archive, const MemberSink& sink);
using ArchiveReader = ArchiveReaderFunction*;

ArchiveReaderFunction ReadZipArchive;
ArchiveReaderFunction ReadArcArchive;
ArchiveReaderFunction ReadLzhArchive;
ArchiveReaderFunction ReadZooArchive;
ArchiveReaderFunction ReadArjArchive;
ArchiveReaderFunction ReadSqzArchive;
ArchiveReaderFunction ReadRarArchive;
// Tar, compressed tar and 7z, through the archive library.
ArchiveReaderFunction ReadLibraryArchive;

// The reader for the extension of the upper-case found name (what follows its last dot),
// or nullptr.
ArchiveReader FindArchiveReader(const char* foundName);
