// Name tests: the SearchSpec match used by the per-file handler and the archive member
// step, the plain wildcard match used for the exclusion pattern, and
// the phonetic key of the /~ option. Names and patterns are compared exactly (callers
// upper-case both); long names split into base and extension at their last dot.
#pragma once

#include <string_view>

// The search-name test: true when the upper-case name matches the upper-case SearchSpec
// (such as READ*.*, *MAN*.* or *.TXT). With phonetic names on (/~) the name's base is
// compared by its sound with the key PrepareSearch computed, and the spec plays no part.
// The archive member step tests members with this.
bool MatchName(const char* name, const char* spec);

// The same wildcard test on host names (FoldedHostText of the name and of the spec, both
// case-folded): for patterns that hold a character code page 437 lacks.
bool MatchHostName(std::u32string_view name, std::u32string_view spec);

// The same test, but never phonetic: the exclusion pattern.
bool MatchWildcardName(const char* name, const char* pattern);

// One part (base or extension) against a wildcard part: "?" matches one character, "*"
// any run; a part after "*" that is never found still matches when it is one character
// at the wildcard's end (A*C matches ABD), as DOS did.
bool WildMatch(const char* text, const char* wildcard);

enum class PhoneticMode { kEncode, kCompare };

// The phonetic key (at most 4 letters) of the letters of word. Encode writes it into key
// (5 bytes) and returns true; compare returns true when word's key equals key. A word
// without letters has no key: nothing is written and the result is false.
bool PhoneticKey(const char* word, char* key, PhoneticMode mode);
