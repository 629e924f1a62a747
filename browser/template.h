// Line templates: a format such as "$SZ $DT $TI $AT $CN" expanded for one entry, for
// the list files, the printed list and the list on standard output.
#pragma once

#include <string>

// The format with "$" read as "~", upper-cased, and the first occurrence of each
// variable replaced by its value for the entry at position (an OrderIndex slot):
// ~FF base.ext padded to 12, ~FN base, ~FX extension, ~N8 base padded to 8, ~X3
// extension padded to 3, ~DN directory string, ~DF the same padded to 80, ~CN the full
// form, ~SZ the size right-aligned in 8, ~DT the date, ~TI the time, ~AT the
// attributes. A later occurrence of a variable stays as text, and a value is never
// expanded again: a file named A~SZ.TXT keeps its name.
std::string ExpandLineTemplate(int position, const std::string& format);
// The same line appended to *line, for a caller that writes many.
void AppendLineTemplate(int position, const std::string& format, std::string* line);
