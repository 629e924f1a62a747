// Member names as the program shows them: code page 437. Archivers on Unix store names
// in UTF-8, some formats mark a Unicode form of the name; such names are converted as
// host names are (a character code page 437 lacks becomes "_"). Every other name keeps
// its bytes, so DOS archives list exactly as their archivers wrote them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whether the text is well-formed UTF-8 holding at least one multi-byte character.
bool IsMultiByteUtf8(std::string_view text);

// A stored name that is well-formed UTF-8 holding at least one multi-byte character,
// converted to code page 437; any other name unchanged.
std::string StoredNameText(std::string_view stored);

// A name the format marks as UTF-8, converted to code page 437.
std::string Utf8NameText(std::string_view utf8);

// As Utf8NameText, but true only when every character has a code page 437 form; *text
// is then the converted name. False leaves *text alone.
bool ExactUtf8NameText(std::string_view stored, std::string* text);

// The UTF-8 name whose conversion above (on this thread) last lost a character code page
// 437 lacks, when `converted` is what it became; empty otherwise.
std::string LossyNameOf(const std::string& converted);

// Appends one UTF-16 code unit sequence, read little-endian from `bytes`, to *utf8; an
// unpaired surrogate becomes U+FFFD, which no code page holds.
void AppendUtf16Le(std::string_view bytes, std::string* utf8);
