// The option filters of the command line, applied after the name test: the per-file
// handler calls FilePasses for disk files, the archive member step MemberPasses for
// members.
// Both read gSearchOptions and apply, in order: weekdays, the exclusion pattern, the
// from, to and on dates, days back, then the minimum and maximum size.
#pragma once

#include "platform/find.h"
#include "search/tables.h"

bool FilePasses(const DosFindRecord& found);
// True when FilePasses can fail for a file whose name passes: a date or size is tested.
bool FiltersReadDetails();
// The same tests on the member's name, date and size (the content search does not apply
// to members).
bool MemberPasses(const MemberRecord& member);
