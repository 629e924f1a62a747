/*
 * Finds the next occurrence of a text or a PCRE2 expression in a byte buffer behind TextFinder,
 * whose Find returns the start offset and sets the match length. The plain finder compares with
 * ASCII case folded and jumps ahead by a table built once from the pattern. The regex finder takes
 * ownership of compiled code, uses JIT matching when that compiles, and reuses one match block
 * across calls.
 */
#include "text_finder.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cstring>

namespace {

unsigned char Fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

class PlainFinder : public TextFinder {
 public:
  explicit PlainFinder(const std::string& text) : pattern_(text) {
    for (char& c : pattern_) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
    const size_t m = pattern_.size();
    // Each jump is the distance from a byte's last place in the pattern, final byte excluded, to
    // the end, so it is never zero: for "abc", a and A give 2, b and B give 1, all others 3.
    skip_.fill(m);
    for (size_t i = 0; i + 1 < m; ++i) {
      const unsigned char c = static_cast<unsigned char>(pattern_[i]);
      skip_[c] = m - 1 - i;
      // Text bytes index the table unfolded at the jump, so upper-case letters need their own
      // entries.
      if (c >= 'a' && c <= 'z') skip_[c - 'a' + 'A'] = m - 1 - i;
    }
  }

  size_t Find(const char* data, size_t size, size_t from, size_t* length) override {
    const size_t m = pattern_.size();
    *length = m;
    // An empty pattern matches at from, with length zero.
    if (m == 0) return from <= size ? from : npos;
    const auto* text = reinterpret_cast<const unsigned char*>(data);
    const auto* pattern = reinterpret_cast<const unsigned char*>(pattern_.data());
    const unsigned char last = pattern[m - 1];
    // The size >= m test keeps size - m from wrapping when the text is shorter than the pattern.
    for (size_t pos = from; size >= m && pos <= size - m;) {
      const unsigned char c = text[pos + m - 1];
      if (Fold(c) == last) {
        size_t i = 0;
        while (i + 1 < m && Fold(text[pos + i]) == pattern[i]) ++i;
        // The final byte was already matched above, so the first m - 1 matching is a full hit.
        if (i + 1 >= m) return pos;
      }
      pos += skip_[c];
    }
    return npos;
  }

 private:
  std::string pattern_;
  std::array<size_t, 256> skip_;
};

class RegexFinder : public TextFinder {
 public:
  RegexFinder(pcre2_code* code) : code_(code) {
    // A nonzero result leaves jit_ false and every search uses the interpreter.
    jit_ = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
    match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~RegexFinder() override {
    pcre2_match_data_free(match_);
    pcre2_code_free(code_);
  }

  size_t Find(const char* data, size_t size, size_t from, size_t* length) override {
    if (from > size) return npos;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(data);
    const int rc = jit_ ? pcre2_jit_match(code_, subject, size, from, 0, match_, nullptr)
                        : pcre2_match(code_, subject, size, from, 0, match_, nullptr);
    // No match and match errors both give npos, leaving length unchanged.
    if (rc < 0) return npos;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_);
    *length = ovector[1] - ovector[0];
    return ovector[0];
  }

 private:
  pcre2_code* code_;
  pcre2_match_data* match_;
  bool jit_ = false;
};

}  // namespace

std::unique_ptr<TextFinder> MakePlainFinder(const std::string& text) {
  return std::make_unique<PlainFinder>(text);
}

std::unique_ptr<TextFinder> MakeRegexFinder(const std::string& expression, std::string* error) {
  int code = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()),
                                       expression.size(), PCRE2_MULTILINE, &code, &offset, nullptr);
  if (!compiled) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(code, message, sizeof message);
    *error = std::string(reinterpret_cast<char*>(message)) + " at offset " + std::to_string(offset);
    return nullptr;
  }
  return std::make_unique<RegexFinder>(compiled);
}
