/*
 * Decodes UTF-8 host text with DecodeUtf8, either to test it against code page 437 or to fold it
 * for case-blind matching. Upper-casing goes through a C.UTF-8 locale made on first use.
 */
#include "platform/unicode_names.h"

#include <locale.h>
#include <wctype.h>

#include "platform/cp437.h"

namespace {

// OR-ed with an undecodable byte, this places it in U+DC00 to U+DCFF. For example, byte C3h
// becomes U+DCC3.
constexpr char32_t kRawByte = 0xDC00;

// The UTF-8 locale of the case mapping, made once; null when the C library has none
// (ASCII letters are mapped by hand then).
locale_t CaseLocale() {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return utf8;
}

char32_t Upper(char32_t c) {
  // ASCII is mapped by hand, so these letters never depend on the locale.
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  const locale_t utf8 = CaseLocale();
  if (utf8 == static_cast<locale_t>(nullptr)) return c;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
}

}  // namespace

bool HoldsCharacterOutsideCp437(std::string_view utf8) {
  size_t at = 0;
  while (at < utf8.size()) {
    const int32_t c = DecodeUtf8(utf8, &at);
    // A negative result is a byte that is not UTF-8, and it does not count as a character.
    if (c >= 0 && UnicodeToCp437(static_cast<char32_t>(c)) < 0) return true;
  }
  return false;
}

std::u32string FoldedHostText(std::string_view utf8) {
  std::u32string folded;
  folded.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    const size_t start = at;
    const int32_t c = DecodeUtf8(utf8, &at);
    if (c < 0) {
      for (size_t i = start; i < at; ++i) {
        folded.push_back(kRawByte | static_cast<uint8_t>(utf8[i]));
      }
    } else {
      folded.push_back(Upper(static_cast<char32_t>(c)));
    }
  }
  return folded;
}
