// The two searches of the text searcher: a plain text, found without regard to ASCII
// case, and a PCRE2 regular expression (JIT-compiled where the library can, and led by a
// search for a literal it needs where it has one). Both work on bytes, so binary files
// are searched as they are.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class TextFinder {
 public:
  virtual ~TextFinder() = default;
  // The offset of a match on the first line at or after from that holds one (the first
  // match itself unless a later one on its line was quicker to find), or npos; *length
  // gets its length. newlines, when given, gets the number of line ends ('\n') from
  // `from` up to the match, or up to size when there is none.
  virtual size_t Find(const char* data, size_t size, size_t from, size_t* length,
                      size_t* newlines = nullptr) = 0;
  // True when no match can hold a line end: a subject cut after any line end then gives
  // the same matches before the cut.
  virtual bool StaysWithinLine() const = 0;
  // The length of the longest match there can be, or npos when there is no bound.
  virtual size_t LongestMatch() const { return npos; }
  static constexpr size_t npos = static_cast<size_t>(-1);
};

std::unique_ptr<TextFinder> MakePlainFinder(const std::string& text);
// Null when the expression does not compile; *error then says why and where.
std::unique_ptr<TextFinder> MakeRegexFinder(const std::string& expression, std::string* error);
