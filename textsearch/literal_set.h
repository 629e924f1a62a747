// Finding the first of a few texts in one pass over the subject: with AVX2, the first
// bytes of every text are looked for at once by their halves (each half picks, from a
// small table, the texts that have it there), and each candidate is then compared whole;
// without AVX2, or for more than eight texts, each text is scanned for on its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct LiteralSetPlan;

class LiteralSet {
 public:
  // caseless: ASCII letters match in either case.
  LiteralSet(const std::vector<std::string>& texts, bool caseless);
  ~LiteralSet();
  LiteralSet(const LiteralSet&) = delete;
  LiteralSet& operator=(const LiteralSet&) = delete;

  // The offset of the first occurrence of any of the texts that starts at or after from
  // and ends by size, or npos. newlines, when given, gets the number of line ends ('\n')
  // from `from` up to the occurrence, or up to size when there is none.
  size_t Find(const unsigned char* data, size_t size, size_t from, size_t* newlines = nullptr);

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  std::unique_ptr<LiteralSetPlan> plan_;
};
