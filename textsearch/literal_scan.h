// Finding a text, with or without regard to ASCII case, at the speed of memory: the text's
// rarest byte (in both cases where case is ignored), and its second rarest at their
// distance apart, pick out candidates many bytes at a time with vector instructions (AVX2
// when the processor has it, SSE2 on every x86-64, plain bytes elsewhere), and each
// candidate is then compared whole.
#pragma once

#include <cstddef>
#include <string>

class LiteralScan {
 public:
  // caseless: ASCII letters match in either case.
  LiteralScan(const std::string& text, bool caseless);

  // The offset of the first occurrence that starts at or after from and ends by size, or
  // npos. An empty text is found at from. newlines, when given, gets the number of line
  // ends ('\n') from `from` up to the occurrence, or up to size when there is none.
  size_t Find(const unsigned char* data, size_t size, size_t from,
              size_t* newlines = nullptr) const;
  size_t length() const { return needle_.size(); }

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  std::string needle_;  // A-Z taken as a-z when case is ignored
  bool caseless_;
  size_t rare1_ = 0;
  size_t rare2_ = 0;
};

// How common a byte is in everyday files (0 rare, 255 most common), a letter counted in
// both cases; a guide for choosing the bytes to look for.
unsigned ByteCommonness(unsigned char c);

// The number of line ends ('\n') in [begin, end).
size_t CountNewlines(const char* begin, const char* end);

// True when the scans use AVX2: the processor has it and KOB_ZIDID_SIMD asks for no less.
bool ScansUseAvx2();
