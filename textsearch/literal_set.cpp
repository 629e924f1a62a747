#include "textsearch/literal_set.h"

#include <algorithm>
#include <cstdint>

#include "textsearch/literal_scan.h"

#include "textsearch/scan_bytes.h"

namespace {

using scan_bytes::Byte;
using scan_bytes::Fold;

// The one-pass search reads this many first bytes of every text, at most.
constexpr size_t kMostFingerprintBytes = 3;
constexpr size_t kMostFingerprintTexts = 8;

}  // namespace

struct LiteralSetPlan {
  std::vector<std::string> texts;  // folded when case is ignored
  bool caseless = false;

  // The one-pass search, when there is one: for the fingerprint's byte i, the texts
  // (one bit each) whose byte i has a given low half, and those with a given high half;
  // each table twice over, once per half of an AVX2 register.
  bool onePass = false;
  size_t width = 0;  // fingerprint bytes: the shortest text's length, at most 3
  alignas(32) Byte low[kMostFingerprintBytes][32] = {};
  alignas(32) Byte high[kMostFingerprintBytes][32] = {};

  // Without it: each text scanned for on its own, and the next occurrence of each kept
  // until the search passes it, so that every text is looked for once over the subject.
  struct Text {
    LiteralScan scan;
    bool known = false;  // next is the first occurrence at or after from, up to scannedTo
    size_t next = LiteralScan::npos;
    size_t scannedTo = 0;
  };
  std::vector<Text> scans;
  const Byte* data = nullptr;
  size_t from = 0;

  // True when text t is at pos, whole before size.
  bool TextAt(size_t t, const Byte* subject, size_t size, size_t pos) const {
    const std::string& text = texts[t];
    if (size - pos < text.size()) return false;
    const Byte* at = subject + pos;
    for (size_t i = 0; i < text.size(); ++i) {
      const Byte c = caseless ? Fold(at[i]) : at[i];
      if (c != static_cast<Byte>(text[i])) return false;
    }
    return true;
  }

  size_t FindSeparately(const Byte* subject, size_t size, size_t start, size_t* newlines);
};

namespace {

// The first offset in [pos, end) where a text starts, checked one offset at a time.
size_t FindBytewise(const LiteralSetPlan& plan, const Byte* data, size_t size, size_t pos,
                    size_t end) {
  for (; pos < end; ++pos) {
    for (size_t t = 0; t < plan.texts.size(); ++t) {
      if (plan.TextAt(t, data, size, pos)) return pos;
    }
  }
  return LiteralSet::npos;
}

#ifdef ZIDID_X86

// The first offset in [from, limit) where a text starts, or npos.
__attribute__((target("avx2"))) size_t FindOnePass(const LiteralSetPlan& plan, const Byte* data,
                                                   size_t size, size_t from, size_t limit) {
  const __m256i halves = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  __m256i low[kMostFingerprintBytes], high[kMostFingerprintBytes];
  for (size_t i = 0; i < plan.width; ++i) {
    low[i] = _mm256_load_si256(reinterpret_cast<const __m256i*>(plan.low[i]));
    high[i] = _mm256_load_si256(reinterpret_cast<const __m256i*>(plan.high[i]));
  }
  size_t pos = from;
  while (pos < limit && pos + 32 + plan.width - 1 <= size) {
    __m256i texts = _mm256_set1_epi8(-1);
    for (size_t i = 0; i < plan.width; ++i) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + pos + i));
      const __m256i byLow = _mm256_shuffle_epi8(low[i], _mm256_and_si256(x, halves));
      const __m256i byHigh =
          _mm256_shuffle_epi8(high[i], _mm256_and_si256(_mm256_srli_epi16(x, 4), halves));
      texts = _mm256_and_si256(texts, _mm256_and_si256(byLow, byHigh));
    }
    if (!_mm256_testz_si256(texts, texts)) {
      alignas(32) Byte perOffset[32];
      _mm256_store_si256(reinterpret_cast<__m256i*>(perOffset), texts);
      uint32_t offsets =
          ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(texts, zero)));
      while (offsets) {
        const size_t at = pos + static_cast<size_t>(__builtin_ctz(offsets));
        if (at >= limit) return LiteralSet::npos;
        for (unsigned bits = perOffset[at - pos]; bits; bits &= bits - 1) {
          if (plan.TextAt(static_cast<size_t>(__builtin_ctz(bits)), data, size, at)) return at;
        }
        offsets &= offsets - 1;
      }
    }
    pos += 32;
  }
  return FindBytewise(plan, data, size, pos, std::min(limit, size));
}

#endif  // ZIDID_X86

}  // namespace

size_t LiteralSetPlan::FindSeparately(const Byte* subject, size_t size, size_t start,
                                      size_t* newlines) {
  if (scans.size() == 1) return scans[0].scan.Find(subject, size, start, newlines);
  // what is known of one subject stays known while the search moves forward and the
  // subject grows
  if (subject != data || start < from) {
    for (Text& text : scans) text.known = false;
  }
  data = subject;
  from = start;
  size_t first = LiteralScan::npos;
  for (Text& text : scans) {
    const size_t length = text.scan.length();
    const bool valid = text.known && (text.next == LiteralScan::npos
                                          ? text.scannedTo >= size
                                          : text.next >= start && text.next + length <= size);
    if (!valid) {
      // a text not found up to the old end is looked for only past what was seen
      size_t begin = start;
      if (text.known && text.next == LiteralScan::npos && text.scannedTo < size &&
          text.scannedTo >= start + length) {
        begin = text.scannedTo - length + 1;
      }
      text.next = text.scan.Find(subject, size, begin);
      text.scannedTo = size;
      text.known = true;
    }
    first = std::min(first, text.next);
  }
  if (newlines) {
    const size_t upTo = first == LiteralScan::npos ? size : first;
    *newlines = CountNewlines(reinterpret_cast<const char*>(subject + start),
                              reinterpret_cast<const char*>(subject + upTo));
  }
  return first;
}

LiteralSet::LiteralSet(const std::vector<std::string>& texts, bool caseless)
    : plan_(std::make_unique<LiteralSetPlan>()) {
  LiteralSetPlan& plan = *plan_;
  plan.caseless = caseless;
  plan.texts = texts;
  if (caseless) {
    for (std::string& text : plan.texts) {
      for (char& c : text) c = static_cast<char>(Fold(static_cast<Byte>(c)));
    }
  }
  const bool noneEmpty =
      std::none_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); });
  plan.onePass =
      ScansUseAvx2() && texts.size() >= 2 && texts.size() <= kMostFingerprintTexts && noneEmpty;
  if (!plan.onePass) {
    for (const std::string& text : texts) plan.scans.push_back({LiteralScan(text, caseless)});
    return;
  }
  plan.width = kMostFingerprintBytes;
  for (const std::string& text : texts) plan.width = std::min(plan.width, text.size());
  for (size_t t = 0; t < plan.texts.size(); ++t) {
    const Byte bit = static_cast<Byte>(1u << t);
    for (size_t i = 0; i < plan.width; ++i) {
      const Byte c = static_cast<Byte>(plan.texts[t][i]);
      const bool bothCases = caseless && c >= 'a' && c <= 'z';
      for (int lane = 0; lane < 2; ++lane) {
        plan.low[i][lane * 16 + (c & 15)] |= bit;
        plan.high[i][lane * 16 + (c >> 4)] |= bit;
        // an upper-case letter differs from its lower case in the high half alone
        if (bothCases) plan.high[i][lane * 16 + ((c - 0x20) >> 4)] |= bit;
      }
    }
  }
}

LiteralSet::~LiteralSet() = default;

size_t LiteralSet::Find(const unsigned char* data, size_t size, size_t from, size_t* newlines) {
  if (newlines) *newlines = 0;
  if (from > size) return npos;
  LiteralSetPlan& plan = *plan_;
  if (!plan.onePass) return plan.FindSeparately(data, size, from, newlines);
#ifdef ZIDID_X86
  if (!newlines) return FindOnePass(plan, data, size, from, size);
  // Line ends are counted in windows that the search has just brought into the cache.
  constexpr size_t kWindow = 16u << 10;
  size_t count = 0;
  for (size_t start = from;;) {
    const size_t limit = std::min(size, (start / kWindow + 1) * kWindow);
    const size_t found = FindOnePass(plan, data, size, start, limit);
    const char* begin = reinterpret_cast<const char*>(data + start);
    if (found != npos) {
      *newlines = count + CountNewlines(begin, reinterpret_cast<const char*>(data + found));
      return found;
    }
    count += CountNewlines(begin, reinterpret_cast<const char*>(data + limit));
    if (limit >= size) break;
    start = limit;
  }
  *newlines = count;
  return npos;
#else
  return npos;
#endif
}
