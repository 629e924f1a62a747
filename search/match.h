// Name tests: the SearchSpec wildcard match used by the walker, the handler and the
// archive readers.
#pragma once

// True when the upper-case name matches the upper-case SearchSpec (such as *.TXT).
bool MatchName(const char* name, const char* spec);
