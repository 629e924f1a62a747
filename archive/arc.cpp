// ARC and PAK: a plain sequence of member headers, each followed by its compressed data.
//
//   offset size field
//     0     1   marker 1Ah
//     1     1   type: 0 end of archive; 1 old form without original size; 2-11 methods
//               (PAK adds 10 and 11)
//     2    13   name, NUL-terminated, 8.3 form without a path
//    15     4   compressed size (the data that follows the header)
//    19     2   DOS date
//    21     2   DOS time
//    23     2   CRC-16
//    25     4   original size (not in type 1)
// A header is 29 bytes, 25 for type 1.
#include "archive/listers.h"
#include "archive/member_names.h"

namespace {

constexpr uint8_t kMarker = 0x1A;
constexpr uint8_t kEndType = 0;
constexpr uint8_t kOldType = 1;
constexpr uint8_t kHighestType = 11;

// Offsets from the marker; the walk reads the marker and type first, then the rest.
constexpr size_t kName = 2;
constexpr size_t kNameField = 13;
constexpr size_t kCompressedSize = 15;
constexpr size_t kDate = 19;
constexpr size_t kTime = 21;
constexpr size_t kOriginalSize = 25;
constexpr size_t kHeaderSize = 29;
constexpr size_t kOldHeaderSize = 25;

}  // namespace

void ListArcMembers(ArchiveWalk& walk) {
  ByteSource* source = &walk.source;
  for (;;) {
    uint8_t header[kHeaderSize] = {};
    if (ReadBytes(source, header, 2) != 2 || header[0] != kMarker) return;
    uint8_t type = header[1];
    if (type == kEndType || type > kHighestType) return;
    size_t length = type == kOldType ? kOldHeaderSize : kHeaderSize;
    if (ReadBytes(source, header + 2, length - 2) != length - 2) return;

    uint32_t compressed = Le32(header + kCompressedSize);
    // The size is unsigned: a damaged size of 2^31 or more seeks forward past the end
    // rather than back, so the walk always advances.
    if (!SkipForward(source, compressed)) return;

    MemberRecord& member = *walk.member;
    // The name field may lack its NUL: it is never read past its 13 bytes.
    member.name = StoredNameText(TextOfField(header + kName, kNameField));
    member.date = Le16(header + kDate);
    member.time = Le16(header + kTime);
    member.size = type == kOldType ? compressed : Le32(header + kOriginalSize);
    if (!OfferMember(walk, NameCase::kUpper)) return;
  }
}
