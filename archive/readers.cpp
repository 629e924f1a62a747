#include "archive/readers.h"

#include "archive/listers.h"
#include "search/match.h"

namespace {

// The archive extensions and their readers, in the order the dispatch tests them.
struct ArchiveType {
  const char* pattern;
  ArchiveReader reader;
};

constexpr ArchiveType kArchiveTypes[] = {
    {"*.ZIP", ReadZipArchive},
    {"*.PAK", ReadArcArchive},
    {"*.ARC", ReadArcArchive},
    {"*.LZH", ReadLzhArchive},
    {"*.ZOO", ReadZooArchive},
    {"*.ARJ", ReadArjArchive},
    {"*.SQZ", ReadSqzArchive},
    {"*.RAR", ReadRarArchive},
    // Formats of Unix archivers: the content decides between tar and 7z, so DATA.TAR.GZ
    // (extension GZ) is read as a tar when it holds one and lists nothing otherwise.
    {"*.TAR", ReadLibraryArchive},
    {"*.TGZ", ReadLibraryArchive},
    {"*.GZ", ReadLibraryArchive},
    {"*.TBZ", ReadLibraryArchive},
    {"*.TBZ2", ReadLibraryArchive},
    {"*.BZ2", ReadLibraryArchive},
    {"*.TXZ", ReadLibraryArchive},
    {"*.XZ", ReadLibraryArchive},
    {"*.TZST", ReadLibraryArchive},
    {"*.ZST", ReadLibraryArchive},
    {"*.7Z", ReadLibraryArchive},
};

}  // namespace

// A wildcard test, never phonetic; the extension is what follows the last dot, so
// DATA.OLD.ZIP is a ZIP archive.
ArchiveReader FindArchiveReader(const char* foundName) {
  for (const ArchiveType& type : kArchiveTypes) {
    if (MatchWildcardName(foundName, type.pattern)) return type.reader;
  }
  return nullptr;
}

// The entry points: each runs its format's lister on the archive file, into the tables.
void ReadZipArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive) {
  RunArchiveWalk(path, member, spec, archive, ListZipMembers);
}
void ReadArcArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive) {
  RunArchiveWalk(path, member, spec, archive, ListArcMembers);
}
void ReadLzhArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive) {
  RunArchiveWalk(path, member, spec, archive, ListLzhMembers);
}
void ReadZooArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive) {
  RunArchiveWalk(path, member, spec, archive, ListZooMembers);
}
void ReadArjArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive) {
  RunArchiveWalk(path, member, spec, archive, ListArjMembers);
}
void ReadSqzArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive) {
  RunArchiveWalk(path, member, spec, archive, ListSqzMembers);
}
void ReadRarArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive) {
  RunArchiveWalk(path, member, spec, archive, ListRarMembers);
}
void ReadLibraryArchive(const char* path, MemberRecord* member, const char* spec,
                        const DosFindRecord& archive) {
  RunArchiveWalk(path, member, spec, archive, ListLibraryMembers);
}
