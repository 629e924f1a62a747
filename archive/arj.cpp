// ARJ: after any leading program code (a self-extracting archive), the main header, then
// one header per member followed by its compressed data, until a header of size 0.
//
//   framing of every header
//     2  id 60h EAh
//     2  basic header size N (0: the end of the archive; at most 2169)
//     N  basic header
//     4  CRC-32 of the basic header
//     2  size of the first extended header; each is its data, a 4-byte CRC and the size
//        of the next, until a size of 0
//   basic header
//     0  1 first header size F (where the name starts)
//     3  1 host OS: 2 is UNIX, whose date-time field holds a Unix time
//     4  1 flags; bit 10h: the name separates its parts with "/" (as UNIX hosts do)
//     8  4 DOS time (low word) and date (high word)
//    12  4 compressed size   16 4 original size
//     F    name with its path, NUL-terminated; then a comment, NUL-terminated
// Names keep the case they are stored in.
#include <array>
#include <cstring>
#include <string>

#include "archive/crc32.h"
#include "archive/listers.h"
#include "archive/member_names.h"

namespace {

constexpr uint8_t kIdFirst = 0x60;
constexpr uint8_t kIdSecond = 0xEA;
constexpr size_t kLargestHeader = 2169;
constexpr uint64_t kSearchLimit = 25000;  // a header must start before this position

constexpr size_t kFirstHeaderSize = 0;
constexpr size_t kHostOs = 3;
constexpr size_t kFlags = 4;
constexpr size_t kDateTime = 8;
constexpr size_t kCompressedSize = 12;
constexpr size_t kOriginalSize = 16;

constexpr uint8_t kHostUnix = 2;
constexpr uint8_t kFlagSlashes = 0x10;
constexpr size_t kExtendedCrcSize = 4;

// The reader's state for one archive: its error state is set by a read at the end of the
// file, a wrong id, an oversized header or a CRC mismatch, and ends the walk.
struct ArjState {
  ByteSource* source;
  bool error = false;
  std::array<uint8_t, kLargestHeader> header{};
  size_t headerSize = 0;
};

uint8_t ReadByte(ArjState* state) {
  uint8_t byte = 0;
  if (ReadBytes(state->source, &byte, 1) != 1) state->error = true;
  return byte;
}

uint16_t ReadWord(ArjState* state) {
  uint8_t low = ReadByte(state);
  return static_cast<uint16_t>(low | (ReadByte(state) << 8));
}

uint32_t ReadLong(ArjState* state) {
  uint16_t low = ReadWord(state);
  return low | (static_cast<uint32_t>(ReadWord(state)) << 16);
}

// Reads N basic-header bytes and their CRC; true when they agree. Bytes the header does
// not hold read as zeros, so that a short header never shows an earlier one's fields.
bool ReadCheckedHeader(ArjState* state, size_t size) {
  state->header.fill(0);
  state->headerSize = size;
  if (ReadBytes(state->source, state->header.data(), size) != size) state->error = true;
  uint32_t stored = ReadLong(state);
  return !state->error && Crc32(state->header.data(), size) == stored;
}

// The first position at which a header with a good size and CRC starts, searched from
// the start of the file; false when none starts before the search limit.
bool FindFirstHeader(ArjState* state, uint64_t* start) {
  ByteSource* source = state->source;
  uint64_t p = 0;
  SeekTo(source, 0);
  for (;;) {
    uint8_t byte = 0;
    if (ReadBytes(source, &byte, 1) != 1) return false;
    if (byte != kIdFirst) {
      ++p;
      continue;
    }
    if (ReadBytes(source, &byte, 1) != 1) return false;
    if (byte != kIdSecond) {
      ++p;
      SeekTo(source, p);
      continue;
    }
    state->error = false;
    uint16_t size = ReadWord(state);
    if (!state->error && size >= 1 && size <= kLargestHeader && ReadCheckedHeader(state, size)) {
      *start = p;
      state->error = false;
      return true;
    }
    ++p;
    if (p >= kSearchLimit) return false;
    SeekTo(source, p);
  }
}

enum class HeaderResult { kRead, kEnd, kFailed };

HeaderResult ReadHeader(ArjState* state) {
  if (ReadWord(state) != (kIdFirst | (kIdSecond << 8)) || state->error) {
    state->error = true;
    return HeaderResult::kFailed;
  }
  uint16_t size = ReadWord(state);
  if (state->error) return HeaderResult::kFailed;
  if (size == 0) return HeaderResult::kEnd;
  if (size > kLargestHeader || !ReadCheckedHeader(state, size)) {
    state->error = true;
    return HeaderResult::kFailed;
  }
  for (uint16_t next = ReadWord(state); next != 0 && !state->error; next = ReadWord(state)) {
    SkipForward(state->source, next + kExtendedCrcSize);
  }
  return HeaderResult::kRead;
}

// The name of the header just read: from offset F to its NUL, within the header.
std::string StoredName(const ArjState& state) {
  size_t from = state.header[kFirstHeaderSize];
  if (from >= state.headerSize) return {};
  std::string name = TextOfField(state.header.data() + from, state.headerSize - from);
  if ((state.header[kFlags] & kFlagSlashes) || state.header[kHostOs] == kHostUnix) {
    for (char& c : name) {
      if (c == '/') c = '\\';
    }
  }
  return name;
}

}  // namespace

void ListArjMembers(ArchiveWalk& walk) {
  ArjState state{&walk.source};
  uint64_t start = 0;
  if (!FindFirstHeader(&state, &start)) return;
  SeekTo(state.source, start);
  if (ReadHeader(&state) != HeaderResult::kRead) return;  // the main header
  for (;;) {
    if (ReadHeader(&state) != HeaderResult::kRead) return;
    const uint8_t* header = state.header.data();
    MemberRecord& member = *walk.member;
    member.name = StoredNameText(BaseNameAfter(StoredName(state), '\\'));
    uint32_t stamp = Le32(header + kDateTime);
    if (header[kHostOs] == kHostUnix) {
      UnixTimeToMember(stamp, &member);
    } else {
      member.time = static_cast<uint16_t>(stamp & 0xFFFF);
      member.date = static_cast<uint16_t>(stamp >> 16);
    }
    member.size = Le32(header + kOriginalSize);
    if (!OfferMember(walk, NameCase::kAsStored) || state.error) return;
    if (!SkipForward(state.source, Le32(header + kCompressedSize))) return;
  }
}
