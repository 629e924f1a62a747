// Tar (plain, or compressed by gzip, bzip2, xz or zstd) and 7z, listed through the
// archive library: formats the program has no reader of its own for. The library reads
// through callbacks over the walk's byte source, so the archive is read as every other
// archive is, through the host layer.
//
//   tar: 512-byte header blocks, each followed by the member's data in 512-byte blocks;
//   two zero blocks end the archive. Of a header the listing uses
//       0 100 name     124 12 size (octal, or base-256)     136 12 mtime (octal)
//     156   1 type     345 155 prefix of the name (ustar)
//   and pax ("x") and GNU long-name ("L") members, which replace those fields for the
//   member after them. A compressed tar is one stream: to reach a header, everything
//   before it is decompressed.
//   7z: a 32-byte start header pointing to the header at the end of the file (often
//   itself compressed), which holds every member's name (UTF-16), size and times; no
//   member data is decompressed to list it.
//
// A compressed stream is decompressed no further than the listing needs, and never past
// a bound per archive: a small file that expands without end (a decompression bomb)
// stops at the bound, keeping the members before it. Damage or a cut ends the walk
// with the members read before it.
//
// The library is loaded the first time such an archive is met, not at start: a search
// that meets none never pays for it. When it cannot be loaded, those archives list
// nothing and are counted, and the search says so once (UnreadLibraryArchives).
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "archive/listers.h"
#include "archive/member_names.h"
#include "archive/readers.h"
#include "platform/shared_library.h"
#include "platform/text_locale.h"

namespace {

// The archive library of the host, by the name its ABI carries.
constexpr const char* kLibraryFile = "libarchive.so.13";

// Every call this reader makes into the library, named as the library names them.
#define KOB_LIBRARY_CALLS(CALL)           \
  CALL(archive_read_new)                  \
  CALL(archive_read_free)                 \
  CALL(archive_read_support_format_tar)   \
  CALL(archive_read_support_format_7zip)  \
  CALL(archive_read_support_filter_gzip)  \
  CALL(archive_read_support_filter_bzip2) \
  CALL(archive_read_support_filter_xz)    \
  CALL(archive_read_support_filter_zstd)  \
  CALL(archive_read_set_callback_data)    \
  CALL(archive_read_set_read_callback)    \
  CALL(archive_read_set_skip_callback)    \
  CALL(archive_read_set_seek_callback)    \
  CALL(archive_read_open1)                \
  CALL(archive_read_next_header)          \
  CALL(archive_filter_count)              \
  CALL(archive_filter_bytes)              \
  CALL(archive_entry_filetype)            \
  CALL(archive_entry_pathname)            \
  CALL(archive_entry_size_is_set)         \
  CALL(archive_entry_size)                \
  CALL(archive_entry_mtime_is_set)        \
  CALL(archive_entry_mtime)

struct LibraryCalls {
#define KOB_CALL_FIELD(name) decltype(&::name) name = nullptr;
  KOB_LIBRARY_CALLS(KOB_CALL_FIELD)
#undef KOB_CALL_FIELD
  bool loaded = false;
  std::string problem;  // why the library cannot be used, in the loader's words
};

// The archives not listed for want of the library, and why it was wanted in vain.
int unreadArchives = 0;
std::string unreadProblem;

// The calls, resolved the first time an archive needs them; `loaded` is false when the
// library or any of its calls is missing.
const LibraryCalls& Library() {
  static LibraryCalls calls = [] {
    LibraryCalls resolved;
    const SharedLibrary& library = LoadSharedLibrary(kLibraryFile);
    bool complete = true;
#define KOB_CALL_RESOLVE(name)                                   \
  if (complete) {                                                \
    resolved.name = reinterpret_cast<decltype(resolved.name)>(   \
        SharedLibrarySymbol(library, #name, &resolved.problem)); \
    complete = resolved.name != nullptr;                         \
  }
    KOB_LIBRARY_CALLS(KOB_CALL_RESOLVE)
#undef KOB_CALL_RESOLVE
    resolved.loaded = complete;
    return resolved;
  }();
  return calls;
}

// The bytes handed to the library per read.
constexpr size_t kReadBlock = 64 * 1024;

// The decompressed bytes an archive may cost: a floor that any ordinary archive of a
// size worth searching stays under, raised for large archives by a ratio that real
// data rarely reaches and a bomb always passes.
constexpr uint64_t kBoundFloor = uint64_t{1} << 30;
constexpr uint64_t kBoundRatio = 32;

struct LibraryInput {
  ByteSource* source;
  std::vector<uint8_t> block;
};

la_ssize_t ReadBlock(archive*, void* data, const void** buffer) {
  auto* input = static_cast<LibraryInput*>(data);
  *buffer = input->block.data();
  return static_cast<la_ssize_t>(ReadBytes(input->source, input->block.data(), kReadBlock));
}

// Skips over member data without reading it; never past the end of the archive, so
// that a member cut short is seen as such.
la_int64_t SkipBytes(archive*, void* data, la_int64_t request) {
  ByteSource* source = static_cast<LibraryInput*>(data)->source;
  if (request <= 0 || source->position >= source->size) return 0;
  const uint64_t skip =
      std::min<uint64_t>(static_cast<uint64_t>(request), source->size - source->position);
  SkipForward(source, skip);
  return static_cast<la_int64_t>(skip);
}

la_int64_t SeekBytes(archive*, void* data, la_int64_t offset, int whence) {
  ByteSource* source = static_cast<LibraryInput*>(data)->source;
  int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<int64_t>(source->position);
  if (whence == SEEK_END) base = static_cast<int64_t>(source->size);
  if ((offset < 0 && -offset > base) ||
      (offset > 0 && offset > static_cast<la_int64_t>(source->size) - base)) {
    return ARCHIVE_FATAL;
  }
  SeekTo(source, static_cast<uint64_t>(base + offset));
  return static_cast<la_int64_t>(source->position);
}

// The formats and the compressions read here: no other, so that no other content is
// taken for an archive, and only filters the library decompresses itself (a filter
// that would run an outside program is left off).
bool SetUpFormats(archive* reader) {
  const LibraryCalls& lib = Library();
  if (lib.archive_read_support_format_tar(reader) != ARCHIVE_OK) return false;
  if (lib.archive_read_support_format_7zip(reader) != ARCHIVE_OK) return false;
  lib.archive_read_support_filter_gzip(reader);
  lib.archive_read_support_filter_bzip2(reader);
  lib.archive_read_support_filter_xz(reader);
  lib.archive_read_support_filter_zstd(reader);
  return true;
}

// The entry's size; 0 when the archive records none.
uint64_t EntrySize(archive_entry* entry) {
  const LibraryCalls& lib = Library();
  const int64_t size = lib.archive_entry_size_is_set(entry) ? lib.archive_entry_size(entry) : 0;
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

// Fills the member from an entry of `size` bytes; false for a directory, which is not
// listed, and for a name the library could not give.
bool TakeEntry(archive_entry* entry, uint64_t size, MemberRecord* member) {
  const LibraryCalls& lib = Library();
  if (lib.archive_entry_filetype(entry) == AE_IFDIR) return false;
  const char* path = lib.archive_entry_pathname(entry);
  if (path == nullptr) return false;
  member->name = StoredNameText(BaseNameAfter(path, '/'));
  if (member->name.empty()) return false;
  member->size = size;
  if (lib.archive_entry_mtime_is_set(entry)) {
    UnixTimeToMember(lib.archive_entry_mtime(entry), member);
  } else {
    UndatedMember(member);
  }
  return true;
}

void WalkEntries(ArchiveWalk& walk, archive* reader, uint64_t bound) {
  const LibraryCalls& lib = Library();
  archive_entry* entry = nullptr;
  uint64_t pendingData = 0;  // the data the library decompresses to pass the last member
  for (;;) {
    // Only a compressed stream costs decompression to move on; tar data is skipped by
    // seeking, 7z data is not touched while listing.
    const bool compressed = lib.archive_filter_count(reader) > 1;
    const uint64_t decompressed = static_cast<uint64_t>(lib.archive_filter_bytes(reader, 0));
    if (compressed && (decompressed > bound || pendingData > bound - decompressed)) return;
    const int result = lib.archive_read_next_header(reader, &entry);
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) return;  // end, damage or a cut
    pendingData = EntrySize(entry);
    if (TakeEntry(entry, pendingData, walk.member) && !OfferMember(walk, NameCase::kUpper)) return;
  }
}

}  // namespace

uint64_t DecompressionBound(uint64_t archiveSize) {
  return std::max(kBoundFloor,
                  archiveSize > UINT64_MAX / kBoundRatio ? UINT64_MAX : archiveSize * kBoundRatio);
}

void ListBoundedLibraryMembers(ArchiveWalk& walk, uint64_t decompressedBound) {
  const LibraryCalls& lib = Library();
  if (!lib.loaded) {
    ++unreadArchives;
    unreadProblem = lib.problem;
    return;
  }
  archive* reader = lib.archive_read_new();
  if (reader == nullptr) return;
  LibraryInput input{&walk.source, std::vector<uint8_t>(kReadBlock)};
  const TextLocale text = EnterUtf8Text();
  if (SetUpFormats(reader) && lib.archive_read_set_callback_data(reader, &input) == ARCHIVE_OK &&
      lib.archive_read_set_read_callback(reader, ReadBlock) == ARCHIVE_OK &&
      lib.archive_read_set_skip_callback(reader, SkipBytes) == ARCHIVE_OK &&
      lib.archive_read_set_seek_callback(reader, SeekBytes) == ARCHIVE_OK &&
      lib.archive_read_open1(reader) == ARCHIVE_OK) {
    WalkEntries(walk, reader, decompressedBound);
  }
  lib.archive_read_free(reader);
  LeaveUtf8Text(text);
}

void ListLibraryMembers(ArchiveWalk& walk) {
  ListBoundedLibraryMembers(walk, DecompressionBound(walk.source.size));
}

int UnreadLibraryArchives(std::string* problem) {
  if (unreadArchives > 0) *problem = unreadProblem;
  return unreadArchives;
}
