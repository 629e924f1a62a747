#include "search/archive_members.h"

#include "platform/ascii.h"
#include "search/filters.h"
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
  // a name kept as stored is still matched case-blind, as disk names are
  const bool matched = nameCase == NameCase::kUpper
                           ? MatchName(member->name.c_str(), spec)
                           : MatchName(AsciiUpper(member->name).c_str(), spec);
  if (!matched) return false;
  return !member->name.empty() && MemberPasses(*member);
}
