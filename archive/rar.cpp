// RAR (the block format of versions 1.5 to 3.x): a marker block, the archive header,
// then blocks, each with a 7-byte head; file headers are followed by the packed data.
//
//   block head                                file header (type 74h), from the block start
//     0 2 head CRC                               7 4 packed size (the added size)
//     2 1 type: 74h a file header               11 4 unpacked size
//     3 2 flags; 8000h: an added size follows   20 4 DOS time (low), date (high)
//         100h (file header): 64-bit sizes      26 2 name size n
//     5 2 head size, all fields included        32 n name, "\" between parts, ended
//     7 4 added size (flag 8000h): the bytes         early by a NUL when a Unicode form
//         that follow the head                       follows it
//                                               with flag 100h, 8 bytes of high size
//                                               words come first and the name is at 40
// An archive of the later format (signature "Rar!" 1Ah 07h 01h) lists nothing: its
// blocks do not follow this layout.
#include <cstring>
#include <string>

#include "archive/listers.h"

namespace {

constexpr size_t kHeadSize = 7;
constexpr size_t kType = 2;
constexpr size_t kFlags = 3;
constexpr size_t kSize = 5;

constexpr uint8_t kFileHeader = 0x74;
constexpr uint16_t kFlagAddedSize = 0x8000;
constexpr uint16_t kFlagLargeSizes = 0x0100;
constexpr size_t kAddedSizeField = 4;

// The file header's fixed fields after the head (offsets from the block start, less 7).
constexpr size_t kFileFixedSize = 25;
constexpr size_t kPackedSize = 7 - kHeadSize;
constexpr size_t kUnpackedSize = 11 - kHeadSize;
constexpr size_t kDateTime = 20 - kHeadSize;
constexpr size_t kNameSize = 26 - kHeadSize;
constexpr size_t kHighSizes = 8;  // high words of the packed and unpacked size

constexpr uint8_t kLaterFormatMarker[7] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x01};

bool ReadHead(ByteSource* source, uint8_t* head) {
  return ReadBytes(source, head, kHeadSize) == kHeadSize;
}

}  // namespace

void ListRarMembers(ArchiveWalk& walk) {
  ByteSource* source = &walk.source;
  uint8_t head[kHeadSize];
  if (!ReadHead(source, head)) return;  // the marker block
  if (std::memcmp(head, kLaterFormatMarker, kHeadSize) == 0) return;
  if (!ReadHead(source, head)) return;  // the archive header
  uint16_t headSize = Le16(head + kSize);
  if (headSize > kHeadSize && !SkipForward(source, headSize - kHeadSize)) return;

  std::string name;
  for (;;) {
    if (!ReadHead(source, head)) return;  // normally the end of the file
    uint16_t flags = Le16(head + kFlags);
    headSize = Le16(head + kSize);
    if (head[kType] != kFileHeader) {
      int64_t rest = static_cast<int64_t>(headSize) - static_cast<int64_t>(kHeadSize);
      if (flags & kFlagAddedSize) {
        uint8_t added[kAddedSizeField];
        if (ReadBytes(source, added, kAddedSizeField) != kAddedSizeField) return;
        rest += static_cast<int64_t>(Le32(added)) - static_cast<int64_t>(kAddedSizeField);
      }
      if (rest >= 1 && !SkipForward(source, static_cast<uint64_t>(rest))) return;
      continue;
    }

    uint8_t fixed[kFileFixedSize];
    if (ReadBytes(source, fixed, kFileFixedSize) != kFileFixedSize) return;
    uint64_t packed = Le32(fixed + kPackedSize);
    uint64_t unpacked = Le32(fixed + kUnpackedSize);
    size_t read = kHeadSize + kFileFixedSize;
    if (flags & kFlagLargeSizes) {
      uint8_t high[kHighSizes];
      if (ReadBytes(source, high, kHighSizes) != kHighSizes) return;
      packed |= static_cast<uint64_t>(Le32(high)) << 32;
      unpacked |= static_cast<uint64_t>(Le32(high + 4)) << 32;
      read += kHighSizes;
    }
    name.resize(Le16(fixed + kNameSize));
    if (ReadBytes(source, name.data(), name.size()) != name.size()) return;
    read += name.size();

    MemberRecord& member = *walk.member;
    member.name = BaseNameAfter(name, '\\');
    uint32_t stamp = Le32(fixed + kDateTime);
    member.time = static_cast<uint16_t>(stamp & 0xFFFF);
    member.date = static_cast<uint16_t>(stamp >> 16);
    member.size = unpacked;
    if (!OfferMember(walk, NameCase::kUpper)) return;
    // A head smaller than the fields it holds is damaged: where its data lies is unknown.
    if (headSize < read) return;
    uint64_t rest = (headSize - read) + packed;
    if (rest >= 1 && !SkipForward(source, rest)) return;
  }
}
