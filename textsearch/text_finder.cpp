#include "textsearch/text_finder.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "textsearch/literal_scan.h"
#include "textsearch/literal_set.h"
#include "textsearch/regex_literal.h"

namespace {

class PlainFinder : public TextFinder {
 public:
  explicit PlainFinder(const std::string& text)
      : scan_(text, true), withinLine_(text.find('\n') == std::string::npos) {}

  size_t Find(const char* data, size_t size, size_t from, size_t* length,
              size_t* newlines) override {
    *length = scan_.length();
    return scan_.Find(reinterpret_cast<const unsigned char*>(data), size, from, newlines);
  }
  bool StaysWithinLine() const override { return withinLine_; }
  size_t LongestMatch() const override { return scan_.length(); }

 private:
  LiteralScan scan_;
  bool withinLine_;
};

// True when the expression's matches stay within a line under the library's idea of a
// line end: '.' must not match '\n'.
bool RegexStaysWithinLine(const std::string& expression) {
  uint32_t newline = 0;
  pcre2_config(PCRE2_CONFIG_NEWLINE, &newline);
  const bool lineFeedEnds = newline == PCRE2_NEWLINE_LF || newline == PCRE2_NEWLINE_ANYCRLF ||
                            newline == PCRE2_NEWLINE_ANY;
  return lineFeedEnds && StaysWithinLine(expression);
}

// The texts a search for an expression whose matches stay within a line can look for
// first, so that only the lines holding one are given to PCRE2: the texts one of which
// every match holds, or else the one byte PCRE2 knows every match to hold, when that byte
// is rare. Null when there is none worth the trouble.
std::unique_ptr<LiteralSet> PrefilterOf(const std::string& expression, const pcre2_code* code) {
  constexpr size_t kMostTexts = 8;
  const std::vector<std::string> required = RequiredLiterals(expression);
  const bool usable =
      !required.empty() && required.size() <= kMostTexts &&
      std::all_of(required.begin(), required.end(), [](const auto& t) { return t.size() >= 2; });
  if (usable) return std::make_unique<LiteralSet>(required, MayIgnoreCase(expression));
  std::string literal = required.size() == 1 && required[0].size() == 1 ? required[0] : "";
  constexpr unsigned kRareEnough = 140;
  uint32_t type = 0, unit = 0;
  auto consider = [&](uint32_t candidate) {
    if (candidate >= 0x80) return;  // a byte of a character that may have other cases
    const auto byte = static_cast<unsigned char>(candidate);
    if (literal.empty() ||
        ByteCommonness(byte) < ByteCommonness(static_cast<unsigned char>(literal[0]))) {
      literal.assign(1, static_cast<char>(byte));
    }
  };
  if (pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1 &&
      pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &unit) == 0) {
    consider(unit);
  }
  if (pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1 &&
      pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &unit) == 0) {
    consider(unit);
  }
  if (literal.empty() || ByteCommonness(static_cast<unsigned char>(literal[0])) > kRareEnough) {
    return nullptr;
  }
  return std::make_unique<LiteralSet>(std::vector<std::string>{literal}, MayIgnoreCase(expression));
}

class RegexFinder : public TextFinder {
 public:
  RegexFinder(pcre2_code* code, bool withinLine, std::unique_ptr<LiteralSet> prefilter)
      : code_(code), withinLine_(withinLine), prefilter_(std::move(prefilter)) {
    jit_ = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
    match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~RegexFinder() override {
    pcre2_match_data_free(match_);
    pcre2_code_free(code_);
  }

  size_t Find(const char* data, size_t size, size_t from, size_t* length,
              size_t* newlines) override {
    if (newlines) *newlines = 0;
    if (from > size) return npos;
    if (!prefilter_) return MatchCounting(data, size, from, length, newlines);
    // Only lines that hold the literal can hold a match; each is tried on its own, as a
    // subject that ends after its line end, so that anchors and lookarounds see the same
    // bytes as in the whole slice.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t count = 0;
    while (from < size) {
      if (misses_ >= kMissesToJudge && misses_ * kBytesPerMiss > scanned_) {
        // the literal is too common to save work: PCRE2 searches alone from here on
        prefilter_.reset();
        const size_t at = MatchCounting(data, size, from, length, newlines);
        if (newlines) *newlines += count;
        return at;
      }
      size_t passed = 0;
      const size_t hit = prefilter_->Find(bytes, size, from, newlines ? &passed : nullptr);
      count += passed;
      if (hit == LiteralScan::npos) {
        scanned_ += size - from;
        break;
      }
      const void* before = memrchr(data + from, '\n', hit - from);
      const size_t lineStart =
          before ? static_cast<size_t>(static_cast<const char*>(before) - data) + 1 : from;
      const void* newline = std::memchr(data + hit, '\n', size - hit);
      const size_t lineEnd =
          newline ? static_cast<size_t>(static_cast<const char*>(newline) - data) + 1 : size;
      // A match found from a little before the literal proves the line as well as the
      // leftmost one would (the subject still starts at the slice, so anchors and
      // lookbehinds see the same bytes), and spares PCRE2 the start of a long line. Only
      // when there is none is the whole line searched.
      int rc = PCRE2_ERROR_NOMATCH;
      size_t at = npos;
      if (hit - lineStart > kNearBytes) at = Match(data, lineEnd, hit - kNearBytes, length, &rc);
      if (at == npos) at = Match(data, lineEnd, lineStart, length, &rc);
      if (at != npos) {  // on the line of hit, so no line end lies between them
        if (newlines) *newlines = count;
        return at;
      }
      if (rc != PCRE2_ERROR_NOMATCH) {  // the slice is given up, as a whole search would
        if (newlines) *newlines = count + CountNewlines(data + hit, data + size);
        return npos;
      }
      if (newline) ++count;
      scanned_ += lineEnd - from;
      ++misses_;
      from = lineEnd;
    }
    if (newlines) *newlines = count;
    return npos;
  }
  bool StaysWithinLine() const override { return withinLine_; }

 private:
  // Lines that hold the literal and no match, and the bytes the literal search covered:
  // more than one such line in kBytesPerMiss means the literal does not pay.
  static constexpr size_t kMissesToJudge = 64;
  static constexpr size_t kBytesPerMiss = 8192;
  // How far before the literal a match is first looked for.
  static constexpr size_t kNearBytes = 16;

  size_t MatchCounting(const char* data, size_t size, size_t from, size_t* length,
                       size_t* newlines) {
    const size_t at = Match(data, size, from, length);
    if (newlines) *newlines = CountNewlines(data + from, data + (at == npos ? size : at));
    return at;
  }

  size_t Match(const char* data, size_t size, size_t from, size_t* length, int* result = nullptr) {
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(data);
    const int rc = jit_ ? pcre2_jit_match(code_, subject, size, from, 0, match_, nullptr)
                        : pcre2_match(code_, subject, size, from, 0, match_, nullptr);
    if (result) *result = rc;
    if (rc < 0) return npos;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_);
    *length = ovector[1] - ovector[0];
    return ovector[0];
  }

  pcre2_code* code_;
  bool withinLine_;
  std::unique_ptr<LiteralSet> prefilter_;
  size_t misses_ = 0;
  size_t scanned_ = 0;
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
  if (!RegexStaysWithinLine(expression))
    return std::make_unique<RegexFinder>(compiled, false, nullptr);
  return std::make_unique<RegexFinder>(compiled, true, PrefilterOf(expression, compiled));
}
