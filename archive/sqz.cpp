// SQZ: an 8-byte archive header ("HLSQZ" and three bytes), then blocks, each introduced
// by a type byte T: 0 ends the archive, 1 to 18 are blocks the listing steps over, and
// a T above 18 is a file header of that length.
//
//   file header, offsets after T          other blocks: fields read after T, then skipped
//     2  4 compressed size                  1     word, L, byte, 4 bytes     L
//     6  4 original size                    2     L, byte                    L - 1
//    10  4 DOS time (low), date (high)      3     L                          L
//    19  T-18 name, "\" between parts       4     L, word, word              L - 2
//                                           5     L, 4 bytes, byte, 4 bytes  L - 9
//                                           6     L, byte, 4 bytes, byte     L - 6
//                                           7     L, word, byte, 4 bytes     L - 7
//                                           8-18  L                          L
// Every skip moves forward: a block whose L is smaller than the fields it counts ends the
// walk. Names keep the case they are stored in.
#include <cstring>
#include <string>

#include "archive/listers.h"
#include "archive/member_names.h"

namespace {

constexpr char kSignature[] = "HLSQZ";
constexpr size_t kSignatureLength = 5;
constexpr size_t kArchiveHeaderSize = 8;

constexpr uint8_t kEndType = 0;
constexpr uint8_t kLastBlockType = 18;

constexpr size_t kFileFixedSize = 19;
constexpr size_t kCompressedSize = 2;
constexpr size_t kOriginalSize = 6;
constexpr size_t kDateTime = 10;

// For the block types 1 to 18: the bytes read before L, the bytes read after it, and
// how many of those L already counts (the skip is L minus that).
struct BlockLayout {
  size_t before;
  size_t after;
  size_t counted;
};

constexpr BlockLayout kBlockLayouts[kLastBlockType + 1] = {
    {0, 0, 0},                                              // (type 0 is the end)
    {2, 5, 0}, {0, 1, 1}, {0, 0, 0}, {0, 4, 2}, {0, 9, 9},  // types 1-5
    {0, 6, 6}, {0, 7, 7},                                   // types 6-7
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},  // types 8-12
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},  // types 13-17
    {0, 0, 0},                                              // type 18
};

// Steps over a block of type 1 to 18; false when it cannot be read or would not move
// the walk forward.
bool SkipBlock(ByteSource* source, uint8_t type) {
  const BlockLayout& layout = kBlockLayouts[type];
  uint8_t fields[16];
  if (ReadBytes(source, fields, layout.before + 2 + layout.after) !=
      layout.before + 2 + layout.after) {
    return false;
  }
  uint16_t length = Le16(fields + layout.before);
  if (length < layout.counted) return false;
  return SkipForward(source, length - layout.counted);
}

}  // namespace

void ListSqzMembers(ArchiveWalk& walk) {
  ByteSource* source = &walk.source;
  uint8_t header[kArchiveHeaderSize];
  if (ReadBytes(source, header, kArchiveHeaderSize) != kArchiveHeaderSize) return;
  if (std::memcmp(header, kSignature, kSignatureLength) != 0) return;
  std::string name;
  for (;;) {
    uint8_t type = 0;
    if (ReadBytes(source, &type, 1) != 1 || type == kEndType) return;
    if (type <= kLastBlockType) {
      if (!SkipBlock(source, type)) return;
      continue;
    }
    uint8_t fixed[kFileFixedSize];
    if (ReadBytes(source, fixed, kFileFixedSize) != kFileFixedSize) return;
    name.resize(type - kLastBlockType);
    if (ReadBytes(source, name.data(), name.size()) != name.size()) return;

    MemberRecord& member = *walk.member;
    member.name = StoredNameText(BaseNameAfter(name, '\\'));
    uint32_t stamp = Le32(fixed + kDateTime);
    member.time = static_cast<uint16_t>(stamp & 0xFFFF);
    member.date = static_cast<uint16_t>(stamp >> 16);
    member.size = Le32(fixed + kOriginalSize);
    if (!OfferMember(walk, NameCase::kAsStored)) return;
    if (!SkipForward(source, Le32(fixed + kCompressedSize))) return;
  }
}
