// RAR (the block format of versions 1.5 to 3.x): a marker block, the archive header,
// then blocks, each with a 7-byte head; file headers are followed by the packed data.
//
//   block head                                file header (type 74h), from the block start
//     0 2 head CRC                               7 4 packed size (the added size)
//     2 1 type: 74h a file header               11 4 unpacked size
//     3 2 flags; 8000h: an added size follows   20 4 DOS time (low), date (high)
//         100h (file header): 64-bit sizes      26 2 name size n
//         200h (file header): Unicode name      32 n name, "\" between parts
//     5 2 head size, all fields included             with flag 100h, 8 bytes of high size
//     7 4 added size (flag 8000h): the bytes         words come first and the name is at 40
//         that follow the head
//   name field with flag 200h: either UTF-8 throughout, or the name in single bytes, a
//   NUL, and the Unicode form encoded against those bytes:
//     0 1 high byte                      then groups: a flags byte, four 2-bit codes
//     0: one byte, the character         (highest bits first), each with its operands
//     1: one byte, plus high byte << 8
//     2: two bytes, the character little-endian
//     3: a length byte L; L < 80h: copy L + 2 single bytes of the name as they stand;
//        else a correction byte C follows: (L & 7Fh) + 2 characters, each the single
//        byte of the name at that position plus C (mod 256), plus high byte << 8
// An archive of the later format (signature "Rar!" 1Ah 07h 01h 00h) has its own lister
// (archive/rar5.cpp).
#include <cstring>
#include <string>

#include "archive/listers.h"
#include "archive/member_names.h"

namespace {

constexpr size_t kHeadSize = 7;
constexpr size_t kType = 2;
constexpr size_t kFlags = 3;
constexpr size_t kSize = 5;

constexpr uint8_t kFileHeader = 0x74;
constexpr uint16_t kFlagAddedSize = 0x8000;
constexpr uint16_t kFlagLargeSizes = 0x0100;
constexpr uint16_t kFlagUnicodeName = 0x0200;
constexpr size_t kAddedSizeField = 4;

// The file header's fixed fields after the head (offsets from the block start, less 7).
constexpr size_t kFileFixedSize = 25;
constexpr size_t kPackedSize = 7 - kHeadSize;
constexpr size_t kUnpackedSize = 11 - kHeadSize;
constexpr size_t kDateTime = 20 - kHeadSize;
constexpr size_t kNameSize = 26 - kHeadSize;
constexpr size_t kHighSizes = 8;  // high words of the packed and unpacked size

constexpr uint8_t kLaterFormatMarker[8] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x01, 0x00};

// The codes of the encoded Unicode name.
constexpr unsigned kCodeByte = 0;
constexpr unsigned kCodeHighByte = 1;
constexpr unsigned kCodeWord = 2;
constexpr uint8_t kRunCorrected = 0x80;
constexpr size_t kRunBase = 2;

bool ReadHead(ByteSource* source, uint8_t* head) {
  return ReadBytes(source, head, kHeadSize) == kHeadSize;
}

// The Unicode form of a name, in UTF-8, from the single-byte name and its encoding.
// Every read is bounded by the two fields; a code whose operands are missing ends the
// name there.
std::string DecodeUnicodeName(std::string_view single, std::string_view encoded) {
  const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(encoded[i]); };
  std::string utf16;  // little-endian units, handed to the common UTF-16 conversion
  const auto put = [&](unsigned unit) {
    utf16.push_back(static_cast<char>(unit & 0xFF));
    utf16.push_back(static_cast<char>((unit >> 8) & 0xFF));
  };
  size_t at = 0;
  if (at >= encoded.size()) return {};
  const unsigned high = byteAt(at++);
  unsigned flags = 0;
  int codesLeft = 0;
  while (at < encoded.size()) {
    if (codesLeft == 0) {
      flags = byteAt(at++);
      codesLeft = 4;
    }
    const unsigned code = (flags >> 6) & 3;
    flags <<= 2;
    --codesLeft;
    const size_t done = utf16.size() / 2;
    if (code == kCodeByte) {
      if (at >= encoded.size()) break;
      put(byteAt(at++));
    } else if (code == kCodeHighByte) {
      if (at >= encoded.size()) break;
      put(byteAt(at++) | (high << 8));
    } else if (code == kCodeWord) {
      if (at + 1 >= encoded.size()) break;
      put(byteAt(at) | (byteAt(at + 1) << 8));
      at += 2;
    } else {
      if (at >= encoded.size()) break;
      const unsigned length = byteAt(at++);
      unsigned correction = 0;
      const bool corrected = (length & kRunCorrected) != 0;
      if (corrected) {
        if (at >= encoded.size()) break;
        correction = byteAt(at++);
      }
      size_t count = (length & ~unsigned{kRunCorrected}) + kRunBase;
      for (size_t i = done; i < done + count && i < single.size(); ++i) {
        const unsigned c = static_cast<uint8_t>(single[i]);
        put(corrected ? ((c + correction) & 0xFF) | (high << 8) : c);
      }
    }
  }
  std::string utf8;
  AppendUtf16Le(utf16, &utf8);
  return utf8;
}

// The name as shown: flag 200h marks a Unicode name (UTF-8 when the field holds no NUL);
// any other name is taken as UTF-8 only when it reads as such.
std::string ShownName(const std::string& field, uint16_t flags) {
  const size_t nul = field.find('\0');
  if (!(flags & kFlagUnicodeName)) return StoredNameText(BaseNameAfter(field, '\\'));
  if (nul == std::string::npos) return Utf8NameText(BaseNameAfter(field, '\\'));
  std::string_view view(field);
  std::string unicode = DecodeUnicodeName(view.substr(0, nul), view.substr(nul + 1));
  // An encoding that yields nothing leaves the single-byte name.
  if (unicode.empty()) return StoredNameText(BaseNameAfter(view.substr(0, nul), '\\'));
  return Utf8NameText(BaseNameAfter(unicode, '\\'));
}

}  // namespace

void ListRarMembers(ArchiveWalk& walk) {
  ByteSource* source = &walk.source;
  uint8_t marker[sizeof kLaterFormatMarker];
  size_t got = ReadBytes(source, marker, sizeof marker);
  if (got == sizeof marker && std::memcmp(marker, kLaterFormatMarker, sizeof marker) == 0) {
    ListRar5Members(walk);
    return;
  }
  if (got < kHeadSize) return;  // the marker block
  SeekTo(source, kHeadSize);
  uint8_t head[kHeadSize];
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
    member.name = ShownName(name, flags);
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
