// ZOO: an archive header points to the first directory entry, every entry to the next.
//
//   archive header, 34 bytes          directory entry, 51 bytes read
//     0 20 banner                        0  4 tag FDC4A7DCh
//    20  4 tag FDC4A7DCh                 4  1 entry type (2: a variable part follows)
//    24  4 position of the first entry   6  4 position of the next entry
//                                       10  4 position of the data; 0 ends the chain
//                                       14  2 DOS date   16 2 DOS time
//                                       20  4 original size
//                                       30  1 deleted flag (nonzero: passed over)
//                                       38 13 name, NUL-terminated, 8.3 form
//   variable part of a type-2 entry, after the 51 bytes
//    51  2 its length   53 1 time zone   54 2 CRC   56 1 long name length l
//    57  1 directory name length         58 l long name (the member's whole name)
// A long name in UTF-8 (ZOO on Unix) is shown in code page 437; one holding a character
// the code page lacks gives way to the 8.3 field, which the archiver made readable.
// The chain must lead forward through the file: a next position at or before the entry
// that names it ends the walk, so a damaged chain cannot loop.
#include <string>

#include "archive/listers.h"
#include "archive/member_names.h"

namespace {

constexpr uint32_t kTag = 0xFDC4A7DC;

constexpr size_t kArchiveHeaderSize = 34;
constexpr size_t kArchiveTag = 20;
constexpr size_t kFirstEntry = 24;

constexpr size_t kEntrySize = 51;
constexpr size_t kEntryTag = 0;
constexpr size_t kEntryType = 4;
constexpr size_t kNextEntry = 6;
constexpr size_t kDataPosition = 10;
constexpr size_t kDate = 14;
constexpr size_t kTime = 16;
constexpr size_t kOriginalSize = 20;
constexpr size_t kDeleted = 30;
constexpr size_t kName = 38;
constexpr size_t kNameField = 13;

constexpr uint8_t kTypeWithVariablePart = 2;
constexpr size_t kVariableSize = 7;  // length, time zone, CRC, long name and dir lengths
constexpr size_t kVariableLength = 0;
constexpr size_t kLongNameLength = 5;

// The long name of a type-2 entry, read from the variable part that follows the fixed
// 51 bytes; empty when the entry has none.
std::string LongName(ByteSource* source) {
  uint8_t variable[kVariableSize];
  if (ReadBytes(source, variable, kVariableSize) != kVariableSize) return {};
  size_t length = variable[kLongNameLength];
  // The variable part counts from the two length bytes on: the long name must lie in it.
  if (length == 0 || length + 2 > Le16(variable + kVariableLength)) return {};
  std::string name(length, '\0');
  if (ReadBytes(source, name.data(), length) != length) return {};
  return TextOfField(name);
}

// The long name as shown, or empty when the 8.3 field is to be shown instead.
std::string ShownLongName(ByteSource* source) {
  std::string name = LongName(source);
  if (!IsMultiByteUtf8(name)) return name;
  std::string text;
  return ExactUtf8NameText(name, &text) ? text : std::string();
}

}  // namespace

void ListZooMembers(ArchiveWalk& walk) {
  ByteSource* source = &walk.source;
  uint8_t header[kArchiveHeaderSize];
  if (ReadBytes(source, header, kArchiveHeaderSize) != kArchiveHeaderSize) return;
  if (Le32(header + kArchiveTag) != kTag) return;
  uint64_t at = Le32(header + kFirstEntry);
  for (;;) {
    SeekTo(source, at);
    uint8_t entry[kEntrySize];
    if (ReadBytes(source, entry, kEntrySize) != kEntrySize) return;
    if (Le32(entry + kEntryTag) != kTag) return;
    if (Le32(entry + kDataPosition) == 0) return;  // the end of the chain
    uint64_t next = Le32(entry + kNextEntry);
    bool chainGoesOn = next > at;
    at = next;
    if (entry[kDeleted] != 0) {
      if (!chainGoesOn) return;
      continue;
    }

    MemberRecord& member = *walk.member;
    member.name.clear();
    if (entry[kEntryType] == kTypeWithVariablePart) member.name = ShownLongName(source);
    if (member.name.empty()) member.name = StoredNameText(TextOfField(entry + kName, kNameField));
    member.date = Le16(entry + kDate);
    member.time = Le16(entry + kTime);
    member.size = Le32(entry + kOriginalSize);
    if (!OfferMember(walk, NameCase::kUpper) || !chainGoesOn) return;
  }
}
