#include "archive/readers.h"

#include "search/match.h"

namespace {

// The archive extensions and their readers, in the order the dispatch tests them.
struct ArchiveType {
  const char* pattern;
  ArchiveReader reader;
};

constexpr ArchiveType kArchiveTypes[] = {
    {"*.ZIP", ReadZipArchive}, {"*.PAK", ReadArcArchive}, {"*.ARC", ReadArcArchive},
    {"*.LZH", ReadLzhArchive}, {"*.ZOO", ReadZooArchive}, {"*.ARJ", ReadArjArchive},
    {"*.SQZ", ReadSqzArchive}, {"*.RAR", ReadRarArchive},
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
