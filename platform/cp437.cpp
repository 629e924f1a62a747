/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8 text. Two fixed tables give
 * the character of each byte: kHigh for 80h-FFh and, for the screen only, kLow for 00h-1Fh plus
 * kHouse for 7Fh. Bytes below 80h otherwise stand for themselves. The reverse direction builds one
 * sorted table from those tables and kAliases on its first call, then searches it. Text conversion
 * runs DecodeUtf8 and AppendUtf8 over a string one character at a time and puts '_' in place of
 * what cannot be converted.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The PC's pictures for 00h-1Fh, the house for 7Fh, then 80h-FFh.
constexpr char16_t kLow[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};
constexpr char16_t kHouse = u'\u2302';
constexpr char16_t kHigh[128] = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

// Characters that other fonts use for the same code page 437 cell.
struct Alias {
  char16_t character;
  uint8_t byte;
};
constexpr Alias kAliases[] = {
    {u'\u03B2', 0xE1},  // beta for sharp s
    {u'\u03BC', 0xE6},  // Greek mu for micro sign
    {u'\u2205', 0xED},  // empty set for phi
    {u'\u03D5', 0xED},  // phi symbol
    {u'\u2208', 0xEE},  // element of for epsilon
    {u'\u2126', 0xEA},  // ohm sign for omega
    {u'\u2211', 0xE4},  // n-ary sum for sigma
    {u'\u220F', 0xE3},  // n-ary product for pi
    {u'\u00A6', 0x7C},  // broken bar
};

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  // Bytes below 80h are ASCII and the control codes, which have the same number in Unicode, so
  // only the upper half needs the table.
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

char32_t Cp437Glyph(uint8_t byte) {
  // Only the screen form differs; 20h-7Eh and 80h-FFh fall through to the text form.
  if (byte < 0x20) return kLow[byte];
  if (byte == 0x7F) return kHouse;
  return Cp437ToUnicode(byte);
}

int UnicodeToCp437(char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  // Built once and sorted: every character of both tables and the aliases.
  static const std::vector<std::pair<char32_t, uint8_t>> table = [] {
    std::vector<std::pair<char32_t, uint8_t>> map;
    for (int i = 0; i < 128; ++i) map.emplace_back(kHigh[i], static_cast<uint8_t>(0x80 + i));
    // Index 0 is left out because its entry is below 80h, and such characters return before the
    // table is searched.
    for (int i = 1; i < 32; ++i) map.emplace_back(kLow[i], static_cast<uint8_t>(i));
    map.emplace_back(kHouse, 0x7F);
    for (const Alias& alias : kAliases) map.emplace_back(alias.character, alias.byte);
    std::sort(map.begin(), map.end());
    return map;
  }();
  // Searching for (character, 0) lands on the first pair with that character, so when a character
  // appears more than once the lowest byte wins.
  const auto found =
      std::lower_bound(table.begin(), table.end(), std::make_pair(character, uint8_t{0}));
  if (found == table.end() || found->first != character) return -1;
  return found->second;
}

int32_t DecodeUtf8(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const size_t start = *at;
  const uint8_t lead = byte(start);
  *at = start + 1;
  // *at has already moved one byte past the lead, and this is also how a rejected lead byte counts
  // as one byte consumed.
  if (lead < 0x80) return lead;
  int length;
  int32_t value;
  // C0h and C1h are left out because they could only start an overlong two-byte form; continuation
  // bytes (80h-BFh) and F5h-FFh as a lead fall to the else branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return -1;
  }
  // A sequence cut off by the end of the text is rejected without reading past it.
  if (start + length > text.size()) return -1;
  for (int i = 1; i < length; ++i) {
    const uint8_t next = byte(start + i);
    if ((next & 0xC0) != 0x80) return -1;
    // Each continuation byte adds six bits: for C3h A9h the lead gives 03h and A9h adds 29h, so
    // value is (03h << 6) | 29h = E9h.
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong three- and four-byte forms, values past 10FFFFh and UTF-16 surrogates are rejected
  // here; two-byte overlongs were already excluded by the lead byte range.
  if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF))
    return -1;
  *at = start + length;
  return value;
}

// Writes the shortest form for the value: E9h becomes C3h (C0h | E9h >> 6), then A9h (80h | 29h).
void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Cp437ToUtf8(const std::string& text) {
  // Most text is ASCII, which stays as it is.
  const auto high = std::find_if(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Every byte is below 80h, so the text is already UTF-8 and is returned as a copy.
  if (high == text.end()) return text;
  std::string out;
  // Each high byte grows to two or three bytes, since every table entry is below 10000h; the extra
  // 16 is only a first guess, and the string still grows as needed.
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out.push_back(c);
    } else {
      AppendUtf8(&out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
  }
  return out;
}

std::string Utf8ToCp437(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const int32_t c = DecodeUtf8(text, &at);
    // A malformed sequence costs one byte and gives one '_'; a well-formed character the code page
    // lacks also gives one '_'.
    const int byte = c < 0 ? -1 : UnicodeToCp437(static_cast<char32_t>(c));
    out.push_back(byte < 0 ? '_' : static_cast<char>(byte));
  }
  return out;
}
