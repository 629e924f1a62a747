// The search's side of the archive readers: the member step that decides whether a
// member a lister offers is a hit, and the sink that stores the hits in the tables.
#pragma once

#include "archive/frame.h"

// The member step: upper-cases the member's name when its format asks, matches it
// against spec (the SearchSpec) case-blind whatever case it keeps (a pattern typed with
// characters code page 437 lacks: against the name the archive stores) and applies the
// member filters of gSearchOptions. True when the member is a hit; an empty name (a
// directory entry) may match but is never one.
bool MemberIsHit(MemberRecord* member, const char* spec, NameCase nameCase);

// The sink of a search: every hit goes to the tables through AddArchiveMember, and the
// walk ends once the file table is exceeded.
extern const MemberSink kTableSink;
