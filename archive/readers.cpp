#include "archive/readers.h"

#include <cstring>

namespace {

// The archive extensions and their readers, in the order the dispatch tests them.
struct ArchiveType {
  const char* extension;
  ArchiveReader reader;
};

constexpr ArchiveType kArchiveTypes[] = {
    {"ZIP", ReadZipArchive}, {"PAK", ReadArcArchive}, {"ARC", ReadArcArchive},
    {"LZH", ReadLzhArchive}, {"ZOO", ReadZooArchive}, {"ARJ", ReadArjArchive},
    {"SQZ", ReadSqzArchive}, {"RAR", ReadRarArchive},
};

}  // namespace

// The test is the wildcard *.EXT with the extension taken after the last dot, as the
// host layer takes extensions: DATA.OLD.ZIP is a ZIP archive. Phonetic mode plays no
// part here.
ArchiveReader FindArchiveReader(const char* foundName) {
  const char* dot = std::strrchr(foundName, '.');
  if (dot == nullptr) return nullptr;
  for (const ArchiveType& type : kArchiveTypes) {
    if (std::strcmp(dot + 1, type.extension) == 0) return type.reader;
  }
  return nullptr;
}
