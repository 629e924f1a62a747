// The frame every archive reader shares: the common shape of a walk and the member step.
// A Read*Archive entry point calls RunArchiveWalk with its format's member lister; the
// lister reads headers from walk.source, fills *walk.member and calls OfferMember once
// per member, stopping when OfferMember says the walk is over. Members go to the tables
// (AddArchiveMember) unless a caller such as a fuzz target gives another sink.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/byte_source.h"
#include "platform/find.h"
#include "search/tables.h"

// Where offered members go. `add` receives every member that matched and passed the
// filters; `full` says whether the table can take no more (the walk then ends).
struct MemberSink {
  void (*add)(const DosFindRecord& archive, const MemberRecord& member);
  bool (*full)();
};

// The program's sink: AddArchiveMember and the file table exceeded flag. RunArchiveWalk
// uses it; a walk set up by hand names its own.
extern const MemberSink kTableSink;

struct ArchiveWalk {
  ByteSource source;
  MemberRecord* member = nullptr;
  const char* spec = nullptr;  // the SearchSpec, upper case
  const DosFindRecord* archive = nullptr;
  const MemberSink* sink = nullptr;
};

using MemberLister = void (*)(ArchiveWalk& walk);

// Whether the member step upper-cases the name (ARJ and SQZ keep it as stored).
enum class NameCase { kUpper, kAsStored };

// The common shape of a walk: nothing when the table is already full or the archive
// cannot be opened; otherwise the lister walks the members, and the archive is closed.
void RunArchiveWalk(const char* archivePath, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, MemberLister lister);

// The member step, for the member the lister has just put in *walk.member: upper-case
// the name when asked, match it against the SearchSpec, apply the member filters and
// add it. Returns false when the walk must end here (the file table is full after a
// matching member).
bool OfferMember(ArchiveWalk& walk, NameCase nameCase);

// The text after the last `separator` of a stored name, or the whole name; the name
// ends at its first NUL, as a stored C string does.
std::string BaseNameAfter(std::string_view stored, char separator);

// The text of a fixed-width name field: up to its first NUL, never past its width.
std::string TextOfField(const uint8_t* field, size_t width);
std::string TextOfField(std::string_view field);

// A Unix time stamp (seconds since 1970) as the DOS date and time of a member, in local
// time; the host layer clamps times outside the DOS range to its ends.
void UnixTimeToMember(uint32_t unixSeconds, MemberRecord* member);
