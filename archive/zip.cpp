// ZIP: the members come from the central directory, found through the end record.
//
//   end of central directory (22 bytes, found by scanning back from the end)
//     0  4  signature 50 4B 05 06
//    16  4  offset of the central directory            -> where the walk begins
//   Zip64 locator, the 20 bytes right before the end record (only when that offset is
//   FFFFFFFFh)
//     0  4  signature 50 4B 06 07
//     8  8  offset of the Zip64 end record; at its offset 48, the 8-byte offset of the
//           central directory
//   central file header, one per member
//     0  4  signature 50 4B 01 02
//     8  2  flags; bit 11: the name is UTF-8
//    12  2  DOS time  14 2 DOS date  24 4 uncompressed size
//    28  2  name length n  30 2 extra length e  32 2 comment length c
//    46  n  name, directory parts separated by "/"
//    46+n e extra field: blocks of 2-byte id, 2-byte size; id 1 (Zip64) holds the
//           8-byte uncompressed size when the size field reads FFFFFFFFh
//           id 7075h (Info-ZIP Unicode path): 0 1 version (1)
//                                             1 4 CRC-32 of the name field above
//                                             5 .. the name in UTF-8
//    then c bytes of comment
// Only the central directory is read; local headers and member data never are.
#include <cstring>

#include "archive/crc32.h"
#include "archive/listers.h"
#include "archive/member_names.h"

namespace {

constexpr uint8_t kEndSignature[4] = {0x50, 0x4B, 0x05, 0x06};
constexpr uint32_t kEndSignatureValue = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;

constexpr size_t kEndRecordSize = 22;
constexpr size_t kEndCentralOffset = 16;

constexpr size_t kLocatorSize = 20;
constexpr size_t kLocatorEndOffset = 8;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kZip64EndCentralOffset = 48;

constexpr size_t kCentralFixedSize = 42;  // after the signature; offsets below count it
constexpr size_t kFlags = 8 - 4;
constexpr size_t kTime = 12 - 4;
constexpr size_t kDate = 14 - 4;
constexpr size_t kSize = 24 - 4;
constexpr size_t kNameLength = 28 - 4;
constexpr size_t kExtraLength = 30 - 4;
constexpr size_t kCommentLength = 32 - 4;
constexpr uint16_t kFlagUtf8Name = 0x0800;

constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;

constexpr uint16_t kUnicodePathId = 0x7075;
constexpr size_t kUnicodePathVersion = 0;
constexpr size_t kUnicodePathCrc = 1;
constexpr size_t kUnicodePathName = 5;
constexpr uint8_t kUnicodePathVersion1 = 1;

// The end-record scan: windows of 200 bytes from the end backwards, 5 bytes carried so
// that a signature across two windows is found, no deeper than about 65,200 bytes.
constexpr uint64_t kWindowStep = 200;
constexpr uint64_t kCarried = 5;
constexpr uint64_t kDeepestWindow = 65000;

bool FindEndRecord(ByteSource* source, uint64_t* at) {
  uint64_t fileSize = source->size;
  uint64_t window = fileSize < kWindowStep ? fileSize : kWindowStep;
  uint64_t last = fileSize < kWindowStep + 1 ? fileSize : kWindowStep + 1;
  uint8_t scan[kWindowStep + kCarried] = {};
  for (;;) {
    std::memcpy(scan + kWindowStep, scan, kCarried);
    SeekTo(source, fileSize - window);
    ReadBytes(source, scan, kWindowStep);
    for (uint64_t i = 0; i <= last && i + 4 <= sizeof scan; ++i) {
      if (std::memcmp(scan + i, kEndSignature, 4) == 0) {
        *at = fileSize - window + i;
        return true;
      }
    }
    if (window == fileSize || window > kDeepestWindow) return false;
    window += kWindowStep;
    if (window > fileSize) window = fileSize;
  }
}

// The central directory's offset from a Zip64 end record, when the plain end record
// leaves it to one.
bool Zip64CentralOffset(ByteSource* source, uint64_t endAt, uint64_t* offset) {
  if (endAt < kLocatorSize) return false;
  uint8_t locator[kLocatorSize];
  SeekTo(source, endAt - kLocatorSize);
  if (ReadBytes(source, locator, kLocatorSize) != kLocatorSize) return false;
  if (Le32(locator) != kZip64LocatorSignature) return false;
  uint8_t record[kZip64EndSize];
  SeekTo(source, Le64(locator + kLocatorEndOffset));
  if (ReadBytes(source, record, kZip64EndSize) != kZip64EndSize) return false;
  if (Le32(record) != kZip64EndSignature) return false;
  *offset = Le64(record + kZip64EndCentralOffset);
  return true;
}

bool ReadSignature(ByteSource* source, uint32_t* signature) {
  uint8_t bytes[4];
  if (ReadBytes(source, bytes, 4) != 4) return false;
  *signature = Le32(bytes);
  return true;
}

// The data of the first extra block with `id`; false when the field holds none whole.
bool FindExtraBlock(const std::string& extra, uint16_t id, std::string_view* data) {
  const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
  size_t at = 0;
  while (at + 4 <= extra.size()) {
    uint16_t blockId = Le16(p + at);
    uint16_t length = Le16(p + at + 2);
    if (at + 4 + length > extra.size()) return false;
    if (blockId == id) {
      *data = std::string_view(extra).substr(at + 4, length);
      return true;
    }
    at += 4 + length;
  }
  return false;
}

// The Zip64 uncompressed size from the extra field, when the header holds one.
void TakeZip64Size(const std::string& extra, uint64_t* size) {
  std::string_view block;
  if (FindExtraBlock(extra, kZip64ExtraId, &block) && block.size() >= 8) {
    *size = Le64(reinterpret_cast<const uint8_t*>(block.data()));
  }
}

// The name to show: the Unicode path of the extra field when it was written for this
// very name field (a tool unaware of it may have renamed the member since), else the
// name field, as UTF-8 when flag bit 11 says so.
std::string ShownName(const std::string& name, const std::string& extra, uint16_t flags) {
  std::string_view block;
  if (FindExtraBlock(extra, kUnicodePathId, &block) && block.size() >= kUnicodePathName) {
    const auto* p = reinterpret_cast<const uint8_t*>(block.data());
    const auto* field = reinterpret_cast<const uint8_t*>(name.data());
    if (p[kUnicodePathVersion] == kUnicodePathVersion1 &&
        Le32(p + kUnicodePathCrc) == Crc32(field, name.size())) {
      return Utf8NameText(BaseNameAfter(block.substr(kUnicodePathName), '/'));
    }
  }
  std::string base = BaseNameAfter(name, '/');
  return (flags & kFlagUtf8Name) ? Utf8NameText(base) : StoredNameText(base);
}

}  // namespace

void ListZipMembers(ArchiveWalk& walk) {
  ByteSource* source = &walk.source;
  uint64_t endAt = 0;
  if (!FindEndRecord(source, &endAt)) return;
  uint8_t end[kEndRecordSize];
  SeekTo(source, endAt);
  if (ReadBytes(source, end, kEndRecordSize) != kEndRecordSize) return;
  uint64_t central = Le32(end + kEndCentralOffset);
  if (central == kZip64Marker && !Zip64CentralOffset(source, endAt, &central)) return;
  if (central > source->size) return;
  SeekTo(source, central);

  uint32_t signature = 0;
  if (!ReadSignature(source, &signature) || signature != kCentralSignature) return;
  std::string name;
  std::string extra;
  for (;;) {
    uint8_t header[kCentralFixedSize];
    if (ReadBytes(source, header, kCentralFixedSize) != kCentralFixedSize) return;
    // The name length is a 16-bit field: a long stored path is read whole.
    name.resize(Le16(header + kNameLength));
    if (ReadBytes(source, name.data(), name.size()) != name.size()) return;
    // The extra field is read (not skipped) so that a Zip64 size can be taken from it.
    extra.resize(Le16(header + kExtraLength));
    if (ReadBytes(source, extra.data(), extra.size()) != extra.size()) return;

    MemberRecord& member = *walk.member;
    member.name = ShownName(name, extra, Le16(header + kFlags));
    member.date = Le16(header + kDate);
    member.time = Le16(header + kTime);
    member.size = Le32(header + kSize);
    if (member.size == kZip64Marker) TakeZip64Size(extra, &member.size);
    if (!OfferMember(walk, NameCase::kUpper)) return;

    if (!SkipForward(source, Le16(header + kCommentLength))) return;
    if (!ReadSignature(source, &signature)) return;
    if (signature == kEndSignatureValue || signature == kZip64EndSignature) return;
    if (signature != kCentralSignature) return;
  }
}
