// The option filters applied to found files and archive members.
#pragma once

#include "search/tables.h"

// Day of week, exclusion pattern, date bounds, age and size bounds for an archive
// member (the content search does not apply to members).
bool MemberPasses(const MemberRecord& member);
