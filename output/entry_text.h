// The texts of an entry that the list lines, the list files and the list on standard
// output are made of: its name text in the column or full form, its date, time and
// attribute texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A name split at its last dot: the base before it and the extension after it (empty,
// and the base the whole name, when it has no dot). Views into the name.
struct EntryNameParts {
  std::string_view base;
  std::string_view extension;
};
EntryNameParts SplitEntryName(std::string_view name);

// The name text of the entry at position (an OrderIndex slot). The full form is the
// directory string and the name, a member's name in parentheses after its archive
// (C:\DL\TOOLS.ZIP(README.TXT)); the column form (the configured list view 1, unless
// full is set) is ' COMMAND  COM  C:\DOS\' or '(README   TXT) C:\DL\TOOLS.ZIP', long
// names kept whole.
std::string BuildEntryName(int position, bool full);
// The full form of the entry at position, appended to *text.
void AppendFullEntryName(int position, std::string* text);
// The same for an entry number.
void AppendEntryFullForm(int entry, std::string* text);

// "03/09/93" in the configured date order (a stored order outside 0 to 2 is read as 0;
// the configuration is left as it is), cut to width characters (at most 8).
std::string FormatDosDate(uint16_t date, int width);
// "13:05:42:00" cut to width characters (at most 11).
std::string FormatDosTime(uint16_t time, int width);
// "RHSA" with "-" for each bit that is clear: 'R--A'.
std::string AttributeText(uint8_t attributes);
