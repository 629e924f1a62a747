/*
 * Name tests of the search: a wildcard match on base and extension apart, a substring test for
 * *TEXT* patterns, and a phonetic key that compares a base name's sound with the key kept in
 * gSearchOptions. MatchWildParts is a template, so the same steps serve DOS names as bytes and
 * host names as UTF-32. MatchName picks the phonetic or wildcard test by the option;
 * MatchWildcardName always uses wildcards.
 */
#include "search/match.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "search/options.h"

namespace {

// Splits at the last dot: DATA.TAR.GZ gives DATA.TAR and GZ; no dot, an empty extension.
void SplitName(std::string_view name, std::string* base, std::string* extension) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    base->assign(name);
    extension->clear();
  } else {
    base->assign(name.substr(0, dot));
    extension->assign(name.substr(dot + 1));
  }
}

// Views into the name, valid only while the name itself lives.
template <typename View>
struct Parts {
  View base, extension;
};

// SplitName without copies.
template <typename View>
Parts<View> SplitView(View name) {
  const size_t dot = name.rfind('.');
  // An empty extension is matched only by an empty wildcard extension or by "*".
  if (dot == View::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// WildMatch on parts of names: the end of a part stands where WildMatch sees the NUL.
template <typename View>
bool WildMatchParts(View text, View wildcard) {
  using Char = typename View::value_type;
  // Past a part's end this reads 0, the NUL the C-string WildMatch would see, so both matchers
  // take the same steps.
  const auto at = [](View part, size_t i) { return i < part.size() ? part[i] : Char{0}; };
  size_t t = 0, w = 0;
  while (at(text, t)) {
    // A star skips text only up to the first occurrence of the wildcard's next character, with no
    // retry further on: with A*C against ABDC it skips B and D.
    if (at(wildcard, w) == '*') {
      ++w;
      if (at(wildcard, w) == 0) return true;
      const Char c = at(wildcard, w);
      while (at(text, t) && at(text, t) != c) ++t;
      // When the text ends before c is found, the result rests only on what follows c in the
      // wildcard: true when nothing does or a star does.
      if (at(text, t) == 0) return at(wildcard, w + 1) == 0 || at(wildcard, w + 1) == '*';
    }
    if (at(wildcard, w) != '?' && at(wildcard, w) != at(text, t)) return false;
    ++t;
    ++w;
  }
  // Once the text is used up, the wildcard must be used up too, or have one lone star left.
  return w >= wildcard.size() || (wildcard.size() == w + 1 && wildcard[w] == '*');
}

// The wildcard test of names and specs of one kind: "*.*" matches everything, "*TEXT*"
// a name holding TEXT, anything else part by part.
template <typename View>
bool MatchWildParts(View name, View pattern) {
  // The *.* pattern is taken before any split, so it also accepts names with no dot.
  if (pattern.size() == 3 && pattern[0] == '*' && pattern[1] == '.' && pattern[2] == '*') {
    return true;
  }
  const Parts<View> wanted = SplitView(pattern);
  // A base that starts and ends with a star, as in *ME*.TXT, becomes a search for ME anywhere in
  // the whole name, extension included; the pattern's extension is then not tested.
  if (wanted.base.size() > 2 && wanted.base.front() == '*' && wanted.base.back() == '*') {
    return name.find(wanted.base.substr(1, wanted.base.size() - 2)) != View::npos;
  }
  const Parts<View> parts = SplitView(name);
  // Each part must match on its own, so *.TXT takes README.TXT but not TXT.DOC.
  return WildMatchParts(parts.extension, wanted.extension) &&
         WildMatchParts(parts.base, wanted.base);
}

// Asked of every file of a walk: it copies nothing.
bool MatchParts(const char* name, const char* pattern, bool phonetic) {
  if (phonetic) {
    // Without a valid stored key the phonetic test takes no name.
    if (!gSearchOptions.phoneticKeyValid) return false;
    std::string base, extension;
    // Only the base is keyed; the extension plays no part.
    SplitName(name, &base, &extension);
    char key[5];
    // The stored key, up to four letters and its NUL, is copied into a writable buffer for
    // PhoneticKey.
    std::memcpy(key, gSearchOptions.phoneticKey, sizeof key);
    return PhoneticKey(base.c_str(), key, PhoneticMode::kCompare);
  }
  return MatchWildParts(std::string_view(name), std::string_view(pattern));
}

bool IsVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}
bool IsSoftener(char c) {
  return c == 'E' || c == 'I' || c == 'Y';
}
bool IsUnchanged(char c) {
  return c == 'F' || c == 'J' || c == 'L' || c == 'M' || c == 'N' || c == 'R';
}
bool AffectsH(char c) {
  return c == 'C' || c == 'G' || c == 'P' || c == 'S' || c == 'T';
}

// At most 29 letters of a word are read, and a key holds at most four.
constexpr size_t kMaxLetters = 29;
constexpr size_t kKeyLength = 4;

// Computes the key of word into key; false when word has no letter.
bool ComputeKey(const char* word, std::string* key) {
  char letters[kMaxLetters];
  size_t count = 0;
  // Non-letters are skipped, so letters on both sides of a digit count as neighbours: A1B reads as
  // AB.
  for (const char* p = word; *p && count < kMaxLetters; ++p) {
    const char c = AsciiUpper(*p);
    if (c >= 'A' && c <= 'Z') letters[count++] = c;
  }
  if (count == 0) return false;

  size_t first = 0;  // the first kept letter; a dropped one counts as no letter
  if (count >= 2) {
    const char a = letters[0], b = letters[1];
    // An initial AE, GN, KN, PN or WR drops its first letter; WH starts at the H, rewritten as W,
    // so WHITE gives WT.
    if ((a == 'A' && b == 'E') || (a == 'G' && b == 'N') || (a == 'K' && b == 'N') ||
        (a == 'P' && b == 'N') || (a == 'W' && b == 'R')) {
      first = 1;
    } else if (a == 'W' && b == 'H') {
      first = 1;
      letters[1] = 'W';
    }
  }
  if (letters[0] == 'X') letters[0] = 'S';

  // Outside the kept letters this gives 0, so a dropped first letter is never previous and never
  // counts as a double.
  auto at = [&](long i) -> char {
    return i >= static_cast<long>(first) && i < static_cast<long>(count) ? letters[i] : 0;
  };
  key->clear();
  for (long i = static_cast<long>(first); i < static_cast<long>(count); ++i) {
    if (key->size() >= kKeyLength) break;
    const char c = letters[i];
    const char previous = at(i - 1), next = at(i + 1), afterNext = at(i + 2);
    const bool isFirst = i == static_cast<long>(first);
    // A letter equal to the one before it adds nothing, except C: ACCENT codes both Cs and gives
    // AKSN.
    if (previous == c && c != 'C') continue;
    if (IsUnchanged(c)) {
      key->push_back(c);
      continue;
    }
    if (IsVowel(c)) {
      // Vowels are coded only as the first letter.
      if (isFirst) key->push_back(c);
      continue;
    }
    switch (c) {
      case 'B':
        // A final B after M is silent, as in DUMB.
        if (!(next == 0 && previous == 'M')) key->push_back('B');
        break;
      case 'C':
        if (previous == 'S' && IsSoftener(next)) {
        } else if (next == 'I' && afterNext == 'A') {
          key->push_back('X');
        } else if (IsSoftener(next)) {
          key->push_back('S');
        } else if (next == 'H') {
          if (isFirst && !IsVowel(afterNext)) {
            key->push_back('K');
          } else if (previous == 'S') {
            key->push_back('K');
          } else {
            key->push_back('X');
          }
        } else {
          key->push_back('K');
        }
        break;
      case 'D':
        key->push_back(next == 'G' && IsSoftener(afterNext) ? 'J' : 'T');
        break;
      case 'G': {
        // A silent GH still adds F unless B, D or H stood three back or H four back: LAUGH gives
        // LF.
        const bool silent = (next == 'H' && !IsVowel(afterNext)) ||
                            (next == 'N' && afterNext == 0) ||
                            (next == 'N' && afterNext == 'E' && at(i + 3) == 'D') ||
                            (previous == 'D' && IsSoftener(next));
        if (silent) {
          const char threeBack = at(i - 3), fourBack = at(i - 4);
          if (next == 'H' && threeBack != 'B' && threeBack != 'D' && threeBack != 'H' &&
              fourBack != 'H') {
            key->push_back('F');
          }
        } else if (IsSoftener(next) && afterNext != 'G') {
          key->push_back('J');
        } else {
          key->push_back('K');
        }
        break;
      }
      case 'H':
        // H is silent after C, G, P, S or T, and between a vowel and a non-vowel.
        if (AffectsH(previous)) break;
        if (IsVowel(previous) && !IsVowel(next)) break;
        key->push_back('H');
        break;
      case 'K':
        if (previous != 'C') key->push_back('K');
        break;
      case 'P':
        key->push_back(next == 'H' ? 'F' : 'P');
        break;
      case 'Q':
        key->push_back('K');
        break;
      case 'S':
        key->push_back(
            next == 'H' || (next == 'I' && (afterNext == 'O' || afterNext == 'A')) ? 'X' : 'S');
        break;
      case 'T':
        if (next == 'I' && (afterNext == 'O' || afterNext == 'A')) {
          key->push_back('X');
        } else if (next == 'H') {
          // TH adds the letter O, so THIN gives ON; T before CH adds nothing.
          key->push_back('O');
        } else if (!(next == 'C' && afterNext == 'H')) {
          key->push_back('T');
        }
        break;
      case 'V':
        key->push_back('F');
        break;
      case 'W':
      case 'Y':
        // W and Y are coded only before a vowel.
        if (IsVowel(next)) key->push_back(c);
        break;
      case 'X':
        if (isFirst) {
          key->push_back('S');
        } else {
          key->push_back('K');
          // the letter after the X is added as it stands, without its own rule
          if (next != 0) {
            // The size check keeps the key at four letters when the K filled the fourth place.
            if (key->size() < kKeyLength) key->push_back(next);
            ++i;
          }
        }
        break;
      case 'Z':
        key->push_back('S');
        break;
      default:
        break;
    }
  }
  // True even when every letter was silent: W alone gives an empty key.
  return true;
}

}  // namespace

// The same spec is keyed or wildcarded depending on the phonetic option.
bool MatchName(const char* name, const char* spec) {
  return MatchParts(name, spec, gSearchOptions.phoneticNames);
}

bool MatchWildcardName(const char* name, const char* pattern) {
  return MatchParts(name, pattern, false);
}

// The same steps as WildMatchParts on whole NUL-ended strings, with no split at the dot, so a dot
// in the wildcard must meet a dot in the text.
bool WildMatch(const char* text, const char* wildcard) {
  const char* t = text;
  const char* w = wildcard;
  while (*t) {
    if (*w == '*') {
      ++w;
      if (*w == 0) return true;
      const char c = *w;
      while (*t && *t != c) ++t;
      if (*t == 0) return w[1] == 0 || w[1] == '*';
    }
    if (*w != '?' && *w != *t) return false;
    ++t;
    ++w;
  }
  return *w == 0 || std::strcmp(w, "*") == 0;
}

bool PhoneticKey(const char* word, char* key, PhoneticMode mode) {
  std::string computed;
  if (!ComputeKey(word, &computed)) return false;
  if (mode == PhoneticMode::kEncode) {
    // Encode copies the key with its NUL, up to five bytes, so key must hold five.
    std::memcpy(key, computed.c_str(), computed.size() + 1);
    return true;
  }
  // Compare is true only for an exact match, length included.
  return computed == key;
}

// Host names get the same part-wise wildcard test as DOS names, on UTF-32 text, and never the
// phonetic test.
bool MatchHostName(std::u32string_view name, std::u32string_view spec) {
  return MatchWildParts(name, spec);
}
