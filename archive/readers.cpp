#include "archive/readers.h"

#include <cstring>

#include "archive/listers.h"

namespace {

// The archive extensions and their listers, in the order the dispatch tests them.
struct ArchiveType {
  const char* extension;
  MemberLister lister;
};

constexpr ArchiveType kArchiveTypes[] = {
    {"ZIP", ListZipMembers},
    {"PAK", ListArcMembers},
    {"ARC", ListArcMembers},
    {"LZH", ListLzhMembers},
    {"ZOO", ListZooMembers},
    {"ARJ", ListArjMembers},
    {"SQZ", ListSqzMembers},
    {"RAR", ListRarMembers},
    // Formats of Unix archivers: the content decides between tar and 7z, so DATA.TAR.GZ
    // (extension GZ) is read as a tar when it holds one and lists nothing otherwise.
    {"TAR", ListLibraryMembers},
    {"TGZ", ListLibraryMembers},
    {"GZ", ListLibraryMembers},
    {"TBZ", ListLibraryMembers},
    {"TBZ2", ListLibraryMembers},
    {"BZ2", ListLibraryMembers},
    {"TXZ", ListLibraryMembers},
    {"XZ", ListLibraryMembers},
    {"TZST", ListLibraryMembers},
    {"ZST", ListLibraryMembers},
    {"7Z", ListLibraryMembers},
};

}  // namespace

// The extension is what follows the last dot, compared exactly, so DATA.OLD.ZIP is a
// ZIP archive and a name without a dot is none.
MemberLister FindMemberLister(const char* foundName) {
  const char* dot = std::strrchr(foundName, '.');
  if (!dot) return nullptr;
  for (const ArchiveType& type : kArchiveTypes) {
    if (std::strcmp(dot + 1, type.extension) == 0) return type.lister;
  }
  return nullptr;
}
