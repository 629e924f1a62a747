/*
 * Edits zero-terminated strings in place in the caller's buffer: joining, inserting, padding,
 * stripping, searching and splitting into separator fields. Where a string can grow, capacity
 * counts the terminating zero, so a capacity of 8 leaves room for 7 characters.
 */
#include "platform/string_utilities.h"

#include <cstring>

#include "platform/ascii.h"

char* JoinStrings(char* dest, size_t capacity, std::initializer_list<const char*> parts) {
  if (dest == nullptr || capacity == 0) return dest;
  size_t length = 0;
  bool first = true;
  for (const char* part : parts) {
    if (part == nullptr) break;
    size_t n = std::strlen(part);
    // capacity - 1 - length is the room left before the zero, and once it runs out every later
    // part copies nothing; capacity 6 with "abc" and "defg" gives "abcde".
    if (n > capacity - 1 - length) n = capacity - 1 - length;
    if (first) {
      std::memmove(dest, part, n);  // the first part may be dest itself
    } else {
      std::memcpy(dest + length, part, n);
    }
    length += n;
    first = false;
  }
  dest[length] = '\0';
  return dest;
}

char* InsertAt(char* dest, size_t capacity, const char* text, size_t position) {
  const size_t insert = std::strlen(text);
  const size_t length = std::strlen(dest);
  // Because position must be below the length, an empty dest never takes text here; InsertFront
  // covers that case.
  if (insert == 0 || position >= length || length + insert + 1 > capacity) return dest;
  // The tail, zero included, moves first to open the gap; copying text first would overwrite the
  // tail.
  std::memmove(dest + position + insert, dest + position, length - position + 1);
  std::memcpy(dest + position, text, insert);
  return dest;
}

char* InsertFront(char* dest, size_t capacity, const char* text) {
  const size_t insert = std::strlen(text);
  const size_t length = std::strlen(dest);
  if (insert == 0 || length + insert + 1 > capacity) return dest;
  std::memmove(dest + insert, dest, length + 1);
  std::memcpy(dest, text, insert);
  return dest;
}

char* PadRight(char* text, size_t capacity, size_t length) {
  size_t n = std::strlen(text);
  if (capacity == 0) return text;
  // Clamping keeps the blanks and the zero inside the buffer; a string already at or past length
  // only gets its zero rewritten.
  if (length > capacity - 1) length = capacity - 1;
  while (n < length) text[n++] = ' ';
  text[n] = '\0';
  return text;
}

void StripLeading(char* text) {
  size_t skip = 0;
  while (text[skip] == ' ') ++skip;
  if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

size_t StripTrailing(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') --n;
  text[n] = '\0';
  return n;
}

void RemoveChar(char* text, char c) {
  char* out = text;
  // out never passes in, so each kept byte lands on a place already read.
  for (const char* in = text; *in != '\0'; ++in) {
    if (*in != c) *out++ = *in;
  }
  *out = '\0';
}

void ReplaceChar(char* text, char from, char to) {
  for (; *text != '\0'; ++text) {
    if (*text == from) *text = to;
  }
}

int CountChar(const char* text, char c) {
  int count = 0;
  for (; *text != '\0'; ++text) count += (*text == c);
  return count;
}

const char* FindNoCase(const char* text, const char* pattern) {
  // This check makes an empty text fail even for an empty pattern, which otherwise matches at once
  // because pattern[0] is the zero.
  if (*text == '\0') return nullptr;
  for (const char* start = text; *start != '\0'; ++start) {
    size_t i = 0;
    while (pattern[i] != '\0' && start[i] != '\0' &&
           AsciiLower(start[i]) == AsciiLower(pattern[i])) {
      ++i;
    }
    if (pattern[i] == '\0') return start;
    if (start[i] == '\0') return nullptr;  // the rest of text is shorter than pattern
  }
  return nullptr;
}

char* FindNoCase(char* text, const char* pattern) {
  return const_cast<char*>(FindNoCase(static_cast<const char*>(text), pattern));
}

int ReplaceFirst(char* text, size_t capacity, const char* oldText, const char* newText) {
  char* at = std::strstr(text, oldText);
  if (at == nullptr) return 1;
  const size_t oldLength = std::strlen(oldText);
  const size_t newLength = std::strlen(newText);
  const char* rest = at + oldLength;
  const size_t restLength = std::strlen(rest);
  if (restLength > 255) return 1;
  // Example: "abXYcd" with "XY" replaced by "123" needs 2 + 3 + 2 = 7 characters, so capacity must
  // be at least 8.
  const size_t total = static_cast<size_t>(at - text) + newLength + restLength;
  if (total + 1 > capacity) return 1;
  std::memmove(at + newLength, rest, restLength + 1);
  std::memcpy(at, newText, newLength);
  return 0;
}

int CountFields(const char* text, char separator) {
  if (*text == '\0') return 0;
  int count = 1;
  for (const char* p = text; *p != '\0'; ++p) {
    // "a,b," counts 2 fields, "a,,b" counts 3 (an empty inner field still counts), and "," counts
    // 1.
    if (*p == separator && p[1] != '\0') ++count;
  }
  return count;
}

char* GetField(const char* text, int n, char* output, char separator, size_t maximum) {
  output[0] = '\0';
  if (n < 1) return nullptr;
  const char* p = text;
  // Field n starts after n - 1 separators; for "a,b,c" and n = 2 the scan stops after the first
  // comma and copies "b".
  for (int field = 1; field < n; ++field) {
    p = std::strchr(p, separator);
    if (p == nullptr) return nullptr;
    ++p;
  }
  size_t length = 0;
  while (p[length] != '\0' && p[length] != separator && length < maximum) {
    output[length] = p[length];
    ++length;
  }
  output[length] = '\0';
  // A field that exists but is empty, as the middle one of "a,,b", also gives null.
  return length > 0 ? output : nullptr;
}
