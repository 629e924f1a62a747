// The frame every archive reader shares: the common shape of a walk and the hand-over of
// each member. A walk runs its format's member lister (FindMemberLister,
// archive/readers.h) with the caller's sink, on an archive file (RunArchiveWalk) or on
// archive bytes in memory (RunMemoryWalk); the lister reads headers from walk.source, fills
// *walk.member and calls OfferMember once per member, stopping when OfferMember says the
// walk is over. What happens to a member (the name test, the filters, the tables) is
// the sink's business: a search gives kTableSink (search/archive_members.h), a fuzz
// target or a benchmark its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/byte_source.h"
#include "archive/member.h"
#include "platform/find.h"

struct ArchiveWalk;

// Whether a member's name is to be upper-cased before it is tested (ARJ and SQZ keep it
// as stored).
enum class NameCase { kUpper, kAsStored };

// Where offered members go. `offer` receives each member as the lister filled it
// (*walk.member, its name as stored) with its format's case rule, and returns false when
// the walk must end here; `full` is true when the sink can take nothing more, and a walk
// then does not start.
struct MemberSink {
  bool (*offer)(ArchiveWalk& walk, NameCase nameCase);
  bool (*full)();
};

struct ArchiveWalk {
  ByteSource source;
  MemberRecord* member = nullptr;
  const char* spec = nullptr;  // the SearchSpec, upper case
  const DosFindRecord* archive = nullptr;
  const MemberSink* sink = nullptr;
};

using MemberLister = void (*)(ArchiveWalk& walk);

// The common shape of a walk: nothing when the sink is already full or the archive
// cannot be opened; otherwise the lister walks the members into the sink, and the
// archive is closed.
void RunArchiveWalk(const char* archivePath, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink, MemberLister lister);
// The same walk over the `size` archive bytes at `data`, which stay unchanged and must
// outlive the walk (the tests and the fuzz targets list archives this way).
void RunMemoryWalk(const uint8_t* data, size_t size, MemberRecord* member, const char* spec,
                   const DosFindRecord& archive, const MemberSink& sink, MemberLister lister);

// Hands the member the lister has just put in *walk.member to the walk's sink. Returns
// false when the walk must end here (the sink is full after this member).
bool OfferMember(ArchiveWalk& walk, NameCase nameCase);

// The text after the last `separator` of a stored name, or the whole name; the name
// ends at its first NUL, as a stored C string does.
std::string BaseNameAfter(std::string_view stored, char separator);

// The text of a fixed-width name field: up to its first NUL, never past its width.
std::string TextOfField(const uint8_t* field, size_t width);
std::string TextOfField(std::string_view field);

// A Unix time stamp (seconds since 1970) as the DOS date and time of a member, in local
// time; the host layer clamps times outside the DOS range to its ends.
void UnixTimeToMember(int64_t unixSeconds, MemberRecord* member);
// The time of a member whose archive records none: the first moment of the DOS range.
void UndatedMember(MemberRecord* member);
