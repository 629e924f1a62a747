// LZH: member headers of levels 0, 1 and 2 (mixed freely), each followed by its data.
//
//   base header, 21 bytes
//     0  1  header size (levels 0, 1) or low byte of the total size (level 2); 0 = end
//     1  1  header checksum (levels 0, 1) or high byte of the total size (level 2)
//     2  5  method such as "-lh5-": bytes 2 and 6 are "-"
//     7  4  compressed size (level 1: extended headers included)
//    11  4  original size
//    15  4  DOS time and date (levels 0, 1); Unix time (level 2)
//    19  1  attribute     20 1 header level
//   then, by level
//     0  name length, name, CRC-16, and as many further bytes as the header size says
//     1  name length, name, CRC-16, OS id, size of the first extended header
//     2  CRC-16, OS id, size of the first extended header
//   extended header: type, data, 2-byte size of the next (0: none); its size counts all
//   three. Type 1 is the file name (level 2), type 2 the directory, parts separated by
//   FFh; type 44h the file name in UTF-16 (little-endian), which wins over the others;
//   other types carry nothing the listing needs.
// The stored path is built anew for every header: the directory, then the name.
#include <cstring>
#include <string>

#include "archive/listers.h"
#include "archive/member_names.h"

namespace {

constexpr size_t kBaseSize = 21;
constexpr size_t kHeaderSize = 0;
constexpr size_t kMethodStart = 2;
constexpr size_t kMethodEnd = 6;
constexpr size_t kCompressedSize = 7;
constexpr size_t kOriginalSize = 11;
constexpr size_t kTime = 15;
constexpr size_t kDate = 17;
constexpr size_t kUnixTime = 15;
constexpr size_t kLevel = 20;
constexpr char kDirectoryMethod[] = "-lhd-";
constexpr size_t kMethodLength = 5;

// Level 0: base, name length, name and CRC: the header size counts all but its first two
// bytes, so 22 + name length when nothing follows the CRC.
constexpr size_t kLevel0Fixed = 22;
constexpr size_t kExtendedTail = 5;       // CRC-16, OS id, size of the first extended header
constexpr size_t kFirstExtendedSize = 3;  // within that tail
constexpr size_t kExtendedOverhead = 3;   // type byte and the next size

constexpr uint8_t kFileNameType = 1;
constexpr uint8_t kDirectoryType = 2;
constexpr uint8_t kUtf16FileNameType = 0x44;

// The names one member header gives: its stored path and, when an extended header
// holds one, its file name in UTF-8.
struct LzhNames {
  std::string path;
  std::string unicodeName;
  bool hasUnicodeName = false;
};

// The directory data of an extended header in stored-path form: FFh becomes a
// backslash, and a directory that does not end in one gets one before the name.
std::string DirectoryPart(const std::string& data) {
  std::string directory = TextOfField(data);
  for (char& c : directory) {
    if (static_cast<uint8_t>(c) == 0xFF) c = '\\';
  }
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  return directory;
}

bool ReadCount(ByteSource* source, std::string* text, size_t count) {
  text->resize(count);
  return ReadBytes(source, text->data(), count) == count;
}

bool ReadSize16(ByteSource* source, uint16_t* value) {
  uint8_t bytes[2];
  if (ReadBytes(source, bytes, 2) != 2) return false;
  *value = Le16(bytes);
  return true;
}

// Reads the chain of extended headers that starts with size `next`. At level 1 their
// sizes are taken from the compressed size (`counted`); a chain larger than it is
// damage. Returns false when the walk must end.
bool ReadExtendedHeaders(ByteSource* source, uint16_t next, int level, LzhNames* names,
                         uint64_t* counted) {
  std::string data;
  while (next != 0) {
    if (next < kExtendedOverhead) return false;
    if (level == 1) {
      if (next > *counted) return false;
      *counted -= next;
    }
    if (!ReadCount(source, &data, next - 2u)) return false;
    uint8_t type = static_cast<uint8_t>(data[0]);
    std::string text = data.substr(1);
    if (type == kFileNameType && level == 2) names->path = TextOfField(text);
    if (type == kDirectoryType) names->path = DirectoryPart(text) + names->path;
    if (type == kUtf16FileNameType) {
      names->unicodeName.clear();
      AppendUtf16Le(text, &names->unicodeName);
      names->unicodeName = TextOfField(names->unicodeName);
      names->hasUnicodeName = true;
    }
    if (!ReadSize16(source, &next)) return false;
  }
  return true;
}

}  // namespace

void ListLzhMembers(ArchiveWalk& walk) {
  ByteSource* source = &walk.source;
  LzhNames names;
  std::string& path = names.path;
  for (;;) {
    uint8_t base[kBaseSize];
    uint64_t headerStart = source->position;
    size_t got = ReadBytes(source, base, kBaseSize);
    if (got == 0 || base[kHeaderSize] == 0) return;  // the end of the archive
    if (got < kBaseSize) return;

    int level = base[kLevel];
    uint64_t dataSize = Le32(base + kCompressedSize);
    names = LzhNames{};
    if (level == 0 || level == 1) {
      uint8_t nameLength = 0;
      if (ReadBytes(source, &nameLength, 1) != 1) return;
      if (!ReadCount(source, &path, nameLength)) return;
      path = TextOfField(path);
      uint8_t tail[kExtendedTail];
      size_t tailLength = level == 0 ? 2 : kExtendedTail;
      if (ReadBytes(source, tail, tailLength) != tailLength) return;
      if (level == 0) {
        // Bytes after the CRC that the header size counts (a Unix extension area) lie
        // before the data: step over them too.
        size_t counted = base[kHeaderSize];
        if (counted > kLevel0Fixed + nameLength) {
          SkipForward(source, counted - kLevel0Fixed - nameLength);
        }
      } else if (!ReadExtendedHeaders(source, Le16(tail + kFirstExtendedSize), 1, &names,
                                      &dataSize)) {
        return;
      }
    } else if (level == 2) {
      uint8_t tail[kExtendedTail];
      if (ReadBytes(source, tail, kExtendedTail) != kExtendedTail) return;
      if (!ReadExtendedHeaders(source, Le16(tail + kFirstExtendedSize), 2, &names, &dataSize))
        return;
      // A total size beyond what was read is padding: the data starts after it.
      uint64_t total = Le16(base + kHeaderSize);
      uint64_t consumed = source->position - headerStart;
      if (total > consumed) SkipForward(source, total - consumed);
    } else {
      return;
    }
    if (base[kMethodStart] != '-' || base[kMethodEnd] != '-') return;

    // A symbolic link is stored as a directory entry named "link|target".
    bool directory = std::memcmp(base + kMethodStart, kDirectoryMethod, kMethodLength) == 0;
    if (directory) path = path.substr(0, path.find('|'));
    MemberRecord& member = *walk.member;
    if (names.hasUnicodeName) {
      std::string name = names.unicodeName;
      if (directory) name = name.substr(0, name.find('|'));
      member.name = Utf8NameText(BaseNameAfter(name, '\\'));
    } else {
      member.name = StoredNameText(BaseNameAfter(path, '\\'));
    }
    if (level == 2) {
      UnixTimeToMember(Le32(base + kUnixTime), &member);
    } else {
      member.date = Le16(base + kDate);
      member.time = Le16(base + kTime);
    }
    member.size = Le32(base + kOriginalSize);
    if (!OfferMember(walk, NameCase::kUpper)) return;
    if (!SkipForward(source, dataSize)) return;
  }
}
