// Small string utilities shared by every part of the program.
// Strings are zero-terminated byte strings edited in place in the caller's buffer. A
// function that can make a string longer takes the buffer's capacity (bytes, the zero
// included) and never writes past it; the array overloads take it from the array.
#pragma once

#include <cstddef>
#include <initializer_list>

// dest becomes the concatenation of parts, in order; its old content is not kept (a part
// may be dest itself only as the first part). A null part ends the list. The result is
// cut at the capacity. Returns dest.
char* JoinStrings(char* dest, size_t capacity, std::initializer_list<const char*> parts);

// Inserts text before the character at position. Nothing happens when text is empty,
// when position is not smaller than dest's length (text is never appended at the end),
// or when the result would not fit. Returns dest.
char* InsertAt(char* dest, size_t capacity, const char* text, size_t position);
// Inserts text at the start of dest (also of an empty dest), unless it would not fit.
char* InsertFront(char* dest, size_t capacity, const char* text);

// Appends blanks up to exactly length characters when the string is shorter (and the
// buffer holds them); a longer string is left as it is. Returns the string.
char* PadRight(char* text, size_t capacity, size_t length);

// Removes the leading blanks; the rest moves left.
void StripLeading(char* text);
// Removes the trailing blanks and returns the new length (0 for an empty string).
size_t StripTrailing(char* text);

void RemoveChar(char* text, char c);
void ReplaceChar(char* text, char from, char to);
int CountChar(const char* text, char c);

// The first place in text where pattern occurs, A-Z and a-z compared without regard to
// case; null when it does not occur. An empty pattern matches at the start of a
// non-empty text; an empty text never matches.
const char* FindNoCase(const char* text, const char* pattern);
char* FindNoCase(char* text, const char* pattern);

// Replaces the first occurrence of oldText (found with case) by newText and returns 0.
// Returns 1 and changes nothing when oldText does not occur, when the part of the string
// after it is longer than 255 characters, or when the result would not fit.
int ReplaceFirst(char* text, size_t capacity, const char* oldText, const char* newText);

// 0 for an empty string; otherwise the number of separators plus 1, except that a
// separator at the very end opens no further field.
int CountFields(const char* text, char separator);
// Copies field n (from 1) into output, at most maximum characters (output holds
// maximum + 1 bytes). Returns output, or null (output then empty) when the field is
// empty or missing.
char* GetField(const char* text, int n, char* output, char separator, size_t maximum);

template <size_t N>
char* JoinStrings(char (&dest)[N], std::initializer_list<const char*> parts) {
  return JoinStrings(dest, N, parts);
}
template <size_t N>
char* InsertAt(char (&dest)[N], const char* text, size_t position) {
  return InsertAt(dest, N, text, position);
}
template <size_t N>
char* InsertFront(char (&dest)[N], const char* text) {
  return InsertFront(dest, N, text);
}
template <size_t N>
char* PadRight(char (&text)[N], size_t length) {
  return PadRight(text, N, length);
}
template <size_t N>
int ReplaceFirst(char (&text)[N], const char* oldText, const char* newText) {
  return ReplaceFirst(text, N, oldText, newText);
}
