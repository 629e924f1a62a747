#include "archive/readers.h"

#include <cstring>

#include "archive/listers.h"

namespace {

// The archive extensions and their readers, in the order the dispatch tests them.
struct ArchiveType {
  const char* extension;
  ArchiveReader reader;
};

constexpr ArchiveType kArchiveTypes[] = {
    {"ZIP", ReadZipArchive},
    {"PAK", ReadArcArchive},
    {"ARC", ReadArcArchive},
    {"LZH", ReadLzhArchive},
    {"ZOO", ReadZooArchive},
    {"ARJ", ReadArjArchive},
    {"SQZ", ReadSqzArchive},
    {"RAR", ReadRarArchive},
    // Formats of Unix archivers: the content decides between tar and 7z, so DATA.TAR.GZ
    // (extension GZ) is read as a tar when it holds one and lists nothing otherwise.
    {"TAR", ReadLibraryArchive},
    {"TGZ", ReadLibraryArchive},
    {"GZ", ReadLibraryArchive},
    {"TBZ", ReadLibraryArchive},
    {"TBZ2", ReadLibraryArchive},
    {"BZ2", ReadLibraryArchive},
    {"TXZ", ReadLibraryArchive},
    {"XZ", ReadLibraryArchive},
    {"TZST", ReadLibraryArchive},
    {"ZST", ReadLibraryArchive},
    {"7Z", ReadLibraryArchive},
};

}  // namespace

// The extension is what follows the last dot, compared exactly, so DATA.OLD.ZIP is a
// ZIP archive and a name without a dot is none.
ArchiveReader FindArchiveReader(const char* foundName) {
  const char* dot = std::strrchr(foundName, '.');
  if (!dot) return nullptr;
  for (const ArchiveType& type : kArchiveTypes) {
    if (std::strcmp(dot + 1, type.extension) == 0) return type.reader;
  }
  return nullptr;
}

// The entry points: each runs its format's lister on the archive file, into the tables.
void ReadZipArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink) {
  RunArchiveWalk(path, member, spec, archive, sink, ListZipMembers);
}
void ReadArcArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink) {
  RunArchiveWalk(path, member, spec, archive, sink, ListArcMembers);
}
void ReadLzhArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink) {
  RunArchiveWalk(path, member, spec, archive, sink, ListLzhMembers);
}
void ReadZooArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink) {
  RunArchiveWalk(path, member, spec, archive, sink, ListZooMembers);
}
void ReadArjArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink) {
  RunArchiveWalk(path, member, spec, archive, sink, ListArjMembers);
}
void ReadSqzArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink) {
  RunArchiveWalk(path, member, spec, archive, sink, ListSqzMembers);
}
void ReadRarArchive(const char* path, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink) {
  RunArchiveWalk(path, member, spec, archive, sink, ListRarMembers);
}
void ReadLibraryArchive(const char* path, MemberRecord* member, const char* spec,
                        const DosFindRecord& archive, const MemberSink& sink) {
  RunArchiveWalk(path, member, spec, archive, sink, ListLibraryMembers);
}
