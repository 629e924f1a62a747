// RAR 5 (RAR's default since 2013): after the signature "Rar!" 1Ah 07h 01h 00h, a
// sequence of headers, each followed by its data area.
//
//   every header                                file header (type 2), after the sizes
//     0 4 CRC-32 of the rest of the header         v file flags: 1 a directory,
//     4 v header size: the bytes from the type       2 mtime follows, 4 CRC follows,
//         field to the end of the extra area         8 the unpacked size is unknown
//     . v header type: 1 main, 2 file, 3 service,  v unpacked size
//         4 archive encryption, 5 end of archive   v attributes
//     . v header flags: 1 an extra area ends the   4 mtime, Unix time (file flag 2)
//         header, 2 a data area follows it         4 data CRC-32 (file flag 4)
//     . v extra area size (header flag 1)          v compression information
//     . v data size (header flag 2)                v host OS
//     . type-specific fields, then the extra area  v name length n
//   then the data area: data size bytes            n name, UTF-8, "/" between parts
//
//   extra area records: v size (from the type on), v type, data; type 3 is the file
//   time: v flags (1 Unix time of 4 bytes, else Windows FILETIME of 8 bytes; 2 mtime
//   present), then mtime first.
//   v: a variable-length integer, 7 bits a byte, lowest first; a set high bit means
//   another byte follows; at most 10 bytes.
// Service headers (comments, ACLs, streams, the recovery record) are not members and
// directories are not listed. Encrypted headers hide the file headers: such an archive
// lists nothing. A header whose CRC does not match is damage and ends the walk.
#include <string>
#include <vector>

#include "archive/crc32.h"
#include "archive/listers.h"
#include "archive/member_names.h"

namespace {

constexpr size_t kCrcSize = 4;
// A fuzz build takes every header CRC as good, so that the fuzzer reaches the fields.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kCheckCrc = false;
#else
constexpr bool kCheckCrc = true;
#endif
constexpr size_t kLongestVint = 10;
// RAR writes the header size in at most 3 bytes: no header is larger than 2 MiB.
constexpr uint64_t kLargestHeader = 0x200000;

constexpr uint64_t kFileHeader = 2;
constexpr uint64_t kEncryptionHeader = 4;
constexpr uint64_t kEndHeader = 5;

constexpr uint64_t kHeaderHasExtra = 0x0001;
constexpr uint64_t kHeaderHasData = 0x0002;

constexpr uint64_t kFileIsDirectory = 0x0001;
constexpr uint64_t kFileHasTime = 0x0002;
constexpr uint64_t kFileHasCrc = 0x0004;
constexpr uint64_t kFileSizeUnknown = 0x0008;

constexpr uint64_t kFileTimeRecord = 3;
constexpr uint64_t kTimeIsUnix = 0x0001;
constexpr uint64_t kTimeHasMtime = 0x0002;

// FILETIME counts 100 ns from 1601; Unix seconds start 11,644,473,600 s later.
constexpr uint64_t kFileTimeTicks = 10000000;
constexpr int64_t kFileTimeToUnix = 11644473600;

// A bounded reader over one header in memory: every field read checks the bytes left,
// and the first short field marks the header damaged; later reads then deliver zeros.
struct Fields {
  const uint8_t* bytes;
  size_t size;
  size_t at = 0;
  bool damaged = false;
};

bool Take(Fields* f, size_t count) {
  if (f->damaged || count > f->size - f->at) {
    f->damaged = true;
    return false;
  }
  f->at += count;
  return true;
}

uint64_t Vint(Fields* f) {
  uint64_t value = 0;
  for (size_t i = 0; i < kLongestVint; ++i) {
    if (!Take(f, 1)) return 0;
    const uint8_t byte = f->bytes[f->at - 1];
    value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) return value;
  }
  f->damaged = true;
  return 0;
}

uint32_t Fixed32(Fields* f) {
  return Take(f, 4) ? Le32(f->bytes + f->at - 4) : 0;
}

uint64_t Fixed64(Fields* f) {
  return Take(f, 8) ? Le64(f->bytes + f->at - 8) : 0;
}

std::string_view Text(Fields* f, uint64_t length) {
  if (length > f->size - f->at || !Take(f, static_cast<size_t>(length))) {
    f->damaged = true;
    return {};
  }
  return {reinterpret_cast<const char*>(f->bytes + f->at - length), static_cast<size_t>(length)};
}

// One header read whole from the source: its type-specific fields and extra area, and
// the size of the data that follows it. False at the end of the archive or on damage.
struct Header {
  std::vector<uint8_t> bytes;  // from the type field to the end of the extra area
  Fields fields{nullptr, 0};   // positioned after the data size
  uint64_t type = 0;
  uint64_t extraSize = 0;
  uint64_t dataSize = 0;
};

bool ReadHeader(ByteSource* source, Header* header) {
  // The CRC covers the size field too: its bytes are kept with the header.
  uint8_t crc[kCrcSize];
  if (ReadBytes(source, crc, kCrcSize) != kCrcSize) return false;
  uint8_t sizeField[kLongestVint];
  size_t sizeLength = 0;
  uint64_t size = 0;
  for (;;) {
    if (sizeLength == 3 || ReadBytes(source, sizeField + sizeLength, 1) != 1) return false;
    const uint8_t byte = sizeField[sizeLength];
    size |= static_cast<uint64_t>(byte & 0x7F) << (7 * sizeLength);
    ++sizeLength;
    if (!(byte & 0x80)) break;
  }
  if (size == 0 || size > kLargestHeader) return false;
  header->bytes.assign(sizeField, sizeField + sizeLength);
  header->bytes.resize(sizeLength + size);
  if (ReadBytes(source, header->bytes.data() + sizeLength, size) != size) return false;
  if (kCheckCrc && Crc32(header->bytes.data(), header->bytes.size()) != Le32(crc)) return false;
  header->bytes.erase(header->bytes.begin(), header->bytes.begin() + sizeLength);

  Fields& f = header->fields;
  f = Fields{header->bytes.data(), header->bytes.size()};
  header->type = Vint(&f);
  const uint64_t flags = Vint(&f);
  header->extraSize = (flags & kHeaderHasExtra) ? Vint(&f) : 0;
  header->dataSize = (flags & kHeaderHasData) ? Vint(&f) : 0;
  return !f.damaged && header->extraSize <= f.size - f.at;
}

// The modification time from the file time record of the extra area, as Unix seconds;
// false when the area holds none.
bool ExtraAreaTime(Fields area, int64_t* unixSeconds) {
  while (area.at < area.size && !area.damaged) {
    const uint64_t recordSize = Vint(&area);
    if (area.damaged || recordSize > area.size - area.at) return false;
    Fields record{area.bytes + area.at, static_cast<size_t>(recordSize)};
    area.at += static_cast<size_t>(recordSize);
    if (Vint(&record) != kFileTimeRecord) continue;
    const uint64_t timeFlags = Vint(&record);
    if (!(timeFlags & kTimeHasMtime)) return false;
    if (timeFlags & kTimeIsUnix) {
      *unixSeconds = Fixed32(&record);
    } else {
      *unixSeconds = static_cast<int64_t>(Fixed64(&record) / kFileTimeTicks) - kFileTimeToUnix;
    }
    return !record.damaged;
  }
  return false;
}

// Fills the member from a file header; false when it is a directory or damaged.
bool TakeFileHeader(Header* header, MemberRecord* member) {
  Fields& f = header->fields;
  const size_t fieldsEnd = f.size - static_cast<size_t>(header->extraSize);
  Fields area{f.bytes + fieldsEnd, static_cast<size_t>(header->extraSize)};
  f.size = fieldsEnd;
  const uint64_t fileFlags = Vint(&f);
  const uint64_t unpacked = Vint(&f);
  Vint(&f);  // attributes
  int64_t unixSeconds = 0;
  bool hasTime = false;
  if (fileFlags & kFileHasTime) {
    unixSeconds = Fixed32(&f);
    hasTime = true;
  }
  if (fileFlags & kFileHasCrc) Fixed32(&f);
  Vint(&f);  // compression information
  Vint(&f);  // host OS
  const std::string_view name = Text(&f, Vint(&f));
  if (f.damaged || (fileFlags & kFileIsDirectory)) return false;
  if (!hasTime) hasTime = ExtraAreaTime(area, &unixSeconds);

  member->name = Utf8NameText(BaseNameAfter(name, '/'));
  member->size = (fileFlags & kFileSizeUnknown) ? 0 : unpacked;
  if (hasTime) {
    UnixTimeToMember(unixSeconds, member);
  } else {
    UndatedMember(member);
  }
  return true;
}

}  // namespace

void ListRar5Members(ArchiveWalk& walk) {
  ByteSource* source = &walk.source;
  Header header;
  for (;;) {
    if (!ReadHeader(source, &header)) return;
    if (header.type == kEncryptionHeader || header.type == kEndHeader) return;
    if (header.type == kFileHeader && TakeFileHeader(&header, walk.member)) {
      if (!OfferMember(walk, NameCase::kUpper)) return;
    } else if (header.type == kFileHeader && header.fields.damaged) {
      return;
    }
    if (!SkipForward(source, header.dataSize)) return;
  }
}
