// Line templates: a format such as "$SZ $DT $TI $AT $CN" expanded for one entry, for
// the list files, the printed list and the list on standard output.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The format with "$" read as "~", upper-cased, and the first occurrence of each
// variable replaced by its value for the entry at position (an OrderIndex slot):
// ~FF base.ext padded to 12, ~FN base, ~FX extension, ~N8 base padded to 8, ~X3
// extension padded to 3, ~DN directory string, ~DF the same padded to 80, ~CN the full
// form, ~SZ the size right-aligned in 8, ~DT the date, ~TI the time, ~AT the
// attributes, ~HP the host path (of the archive, for a member). A later occurrence of a variable
// stays as text, and a value is never expanded again: a file named A~SZ.TXT keeps its name.
std::string ExpandLineTemplate(int position, const std::string& format);
// A stretch of a line that holds host text: the host's own spelling of a path (UTF-8),
// to be written as it stands, not converted from code page 437.
struct HostTextSpan {
  size_t at;
  size_t length;
};

// The same line appended to *line, for a caller that writes many. With hostText, ~HP is
// the host's own spelling and its place is added there; without, ~HP is in code page
// 437, characters it lacks as "_".
void AppendLineTemplate(int position, const std::string& format, std::string* line,
                        std::vector<HostTextSpan>* hostText = nullptr);
