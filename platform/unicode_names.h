// Host names the code page cannot hold. A name with a character code page 437 lacks
// reaches the program as "_" in its place, so that such names collide (日本語.txt and
// 中文字.txt are both ___.TXT); a pattern typed with such a character is therefore
// matched against the names as the host holds them, case-blind as DOS names are.
#pragma once

#include <string>
#include <string_view>

// True when the UTF-8 text holds a character that code page 437 lacks (text that is not
// UTF-8 holds none: its bytes are no characters).
bool HoldsCharacterOutsideCp437(std::string_view utf8);

// The text ready for a case-blind comparison: each character upper-cased as the C
// library's UTF-8 locale maps it (letters without case stay as they are); a byte that is
// not UTF-8 becomes U+DC80 to U+DCFF, which no character decodes to, so it matches only
// itself.
std::u32string FoldedHostText(std::string_view utf8);
