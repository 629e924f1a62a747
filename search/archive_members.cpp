#include "search/archive_members.h"

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/unicode_names.h"
#include "search/filters.h"
#include "search/handler.h"
#include "search/match.h"
#include "search/tables.h"

namespace {

bool TableFull() {
  return FileTableExceeded();
}

bool StoreMember(ArchiveWalk& walk, NameCase nameCase) {
  if (MemberIsHit(walk.member, walk.spec, nameCase)) AddArchiveMember(*walk.archive, *walk.member);
  return !TableFull();
}

}  // namespace

const MemberSink kTableSink = {StoreMember, TableFull};

bool MemberIsHit(MemberRecord* member, const char* spec, NameCase nameCase) {
  if (nameCase == NameCase::kUpper) AsciiUpperInPlace(&member->name);
  // a name kept as stored is still matched case-blind, as disk names are; a pattern
  // typed with characters code page 437 lacks, against the name the archive stores
  const std::u32string& hostSpec = gCurrentPattern.hostSpec;
  bool matched = false;
  if (!hostSpec.empty()) {
    const std::string& stored =
        member->hostName.empty() ? Cp437ToUtf8(member->name) : member->hostName;
    matched = MatchHostName(FoldedHostText(stored), hostSpec);
  } else {
    matched = nameCase == NameCase::kUpper ? MatchName(member->name.c_str(), spec)
                                           : MatchName(AsciiUpper(member->name).c_str(), spec);
  }
  if (!matched) return false;
  return !member->name.empty() && MemberPasses(*member);
}
