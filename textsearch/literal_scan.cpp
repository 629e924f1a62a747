#include "textsearch/literal_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "textsearch/scan_bytes.h"
#ifdef ZIDID_X86
#include <cpuid.h>
#endif

namespace {

using scan_bytes::Byte;
using scan_bytes::Fold;

constexpr std::array<Byte, 256> kFold = [] {
  std::array<Byte, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = Fold(static_cast<Byte>(c));
  return table;
}();

constexpr Byte Upper(Byte c) {
  return c >= 'a' && c <= 'z' ? static_cast<Byte>(c - 'a' + 'A') : c;
}

// Rough frequencies of text, program source and binary data; letters by their share of
// English text. Only the order matters.
constexpr std::array<Byte, 256> kCommonness = [] {
  std::array<Byte, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = 40;  // bytes above 127
  for (int c = 1; c < 32; ++c) table[c] = 15;   // control bytes
  table[0] = 90;
  table[0xFF] = 70;
  table['\n'] = 220;
  table['\r'] = 150;
  table['\t'] = 150;
  table[' '] = 255;
  const char* punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  for (const char* p = punctuation; *p; ++p) table[static_cast<Byte>(*p)] = 100;
  for (const char* p = ",.-()=;:\"'/_"; *p; ++p) table[static_cast<Byte>(*p)] = 135;
  for (int c = '0'; c <= '9'; ++c) table[c] = 130;
  table['0'] = table['1'] = 150;
  // most common first: e t a o i n s r h l d c u m f p g w y b v k x j q z
  const char* letters = "etaoinsrhldcumfpgwybvkxjqz";
  for (int i = 0; letters[i]; ++i) {
    const Byte lower = static_cast<Byte>(letters[i]);
    table[lower] = static_cast<Byte>(250 - i * 7);
    table[Upper(lower)] = static_cast<Byte>(table[lower] - 20);
  }
  return table;
}();

// What one search needs, in the form the scanning loops read. A byte x is one of the
// needle's rare bytes when (x | fold) == byte: fold is 0x20 for a letter whose case is
// ignored, which makes both cases one.
struct Plan {
  const Byte* needle;  // folded when case is ignored
  size_t length;
  bool caseless;
  size_t rare1, rare2;  // positions in the needle
  Byte byte1, fold1, byte2, fold2;
  size_t reach;    // the farther of the two positions
  bool pairFirst;  // the rarest byte alone would give too many candidates
  size_t limit;    // candidates start before this offset
};

bool Matches(const Plan& plan, const Byte* at) {
  if (!plan.caseless) return std::memcmp(at, plan.needle, plan.length) == 0;
  for (size_t i = 0; i < plan.length; ++i) {
    if (kFold[at[i]] != plan.needle[i]) return false;
  }
  return true;
}

bool IsCandidate(const Plan& plan, const Byte* at) {
  return (at[plan.rare1] | plan.fold1) == plan.byte1 && (at[plan.rare2] | plan.fold2) == plan.byte2;
}

// Candidates one start offset at a time: the ends of the vector loops and the portable
// search.
size_t FindBytewise(const Plan& plan, const Byte* data, size_t size, size_t from) {
  if (size < plan.length) return LiteralScan::npos;
  for (size_t pos = from; pos <= size - plan.length && pos < plan.limit; ++pos) {
    if (IsCandidate(plan, data + pos) && Matches(plan, data + pos)) return pos;
  }
  return LiteralScan::npos;
}

// The candidates of a block: bit i set when start offset base + i is one.
template <typename Bits>
size_t CheckBits(const Plan& plan, const Byte* data, size_t size, size_t base, Bits bits) {
  while (bits) {
    const size_t pos = base + static_cast<size_t>(__builtin_ctzll(bits));
    if (pos < plan.limit && pos + plan.length <= size && IsCandidate(plan, data + pos) &&
        Matches(plan, data + pos)) {
      return pos;
    }
    bits &= bits - 1;
  }
  return LiteralScan::npos;
}

size_t FindPortable(const Plan& plan, const Byte* data, size_t size, size_t from) {
  // a rare byte without case is found by the C library's memchr
  if (size < plan.length) return LiteralScan::npos;
  if (plan.fold1 == 0) {
    const size_t end = std::min(plan.limit, size - plan.length + 1);
    while (from < end) {
      const void* hit = std::memchr(data + from + plan.rare1, plan.byte1, end - from);
      if (!hit) return LiteralScan::npos;
      const size_t pos = static_cast<size_t>(static_cast<const Byte*>(hit) - data) - plan.rare1;
      if (IsCandidate(plan, data + pos) && Matches(plan, data + pos)) return pos;
      from = pos + 1;
    }
    return LiteralScan::npos;
  }
  return FindBytewise(plan, data, size, from);
}

size_t CountPortable(const Byte* p, const Byte* end) {
  size_t count = 0;
  for (; p < end; ++p) count += *p == '\n';
  return count;
}

#ifdef ZIDID_X86

size_t FindSse2(const Plan& plan, const Byte* data, size_t size, size_t from) {
  const __m128i byte1 = _mm_set1_epi8(static_cast<char>(plan.byte1));
  const __m128i fold1 = _mm_set1_epi8(static_cast<char>(plan.fold1));
  const __m128i byte2 = _mm_set1_epi8(static_cast<char>(plan.byte2));
  const __m128i fold2 = _mm_set1_epi8(static_cast<char>(plan.fold2));
  auto rare = [&](const Byte* at, size_t offset, __m128i fold, __m128i byte) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset));
    return _mm_cmpeq_epi8(_mm_or_si128(x, fold), byte);
  };
  size_t pos = from;
  while (pos < plan.limit && pos + plan.reach + 32 <= size) {
    __m128i first = rare(data + pos, plan.rare1, fold1, byte1);
    __m128i second = rare(data + pos + 16, plan.rare1, fold1, byte1);
    if (plan.pairFirst || _mm_movemask_epi8(_mm_or_si128(first, second)) != 0) {
      first = _mm_and_si128(first, rare(data + pos, plan.rare2, fold2, byte2));
      second = _mm_and_si128(second, rare(data + pos + 16, plan.rare2, fold2, byte2));
      const uint32_t bits = static_cast<uint32_t>(_mm_movemask_epi8(first)) |
                            static_cast<uint32_t>(_mm_movemask_epi8(second)) << 16;
      if (bits) {
        const size_t found = CheckBits(plan, data, size, pos, bits);
        if (found != LiteralScan::npos) return found;
      }
    }
    pos += 32;
  }
  return FindBytewise(plan, data, size, pos);
}

__attribute__((target("avx2"))) size_t FindAvx2(const Plan& plan, const Byte* data, size_t size,
                                                size_t from) {
  const __m256i byte1 = _mm256_set1_epi8(static_cast<char>(plan.byte1));
  const __m256i fold1 = _mm256_set1_epi8(static_cast<char>(plan.fold1));
  const __m256i byte2 = _mm256_set1_epi8(static_cast<char>(plan.byte2));
  const __m256i fold2 = _mm256_set1_epi8(static_cast<char>(plan.fold2));
  auto rare = [&](const Byte* at, size_t offset, __m256i fold, __m256i byte)
      __attribute__((target("avx2"))) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + offset));
    return _mm256_cmpeq_epi8(_mm256_or_si256(x, fold), byte);
  };
  size_t pos = from;
  if (plan.pairFirst) {
    while (pos < plan.limit && pos + plan.reach + 64 <= size) {
      const __m256i first = _mm256_and_si256(rare(data + pos, plan.rare1, fold1, byte1),
                                             rare(data + pos, plan.rare2, fold2, byte2));
      const __m256i second = _mm256_and_si256(rare(data + pos + 32, plan.rare1, fold1, byte1),
                                              rare(data + pos + 32, plan.rare2, fold2, byte2));
      const __m256i any = _mm256_or_si256(first, second);
      if (!_mm256_testz_si256(any, any)) {
        const uint64_t bits =
            static_cast<uint32_t>(_mm256_movemask_epi8(first)) |
            static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(second))) << 32;
        const size_t found = CheckBits(plan, data, size, pos, bits);
        if (found != LiteralScan::npos) return found;
      }
      pos += 64;
    }
    return FindBytewise(plan, data, size, pos);
  }
  // the rare byte alone, 128 bytes at a time from an aligned address
  while (pos < plan.limit && (reinterpret_cast<uintptr_t>(data + pos + plan.rare1) & 31) != 0) {
    if (pos + plan.length > size) return LiteralScan::npos;
    if (IsCandidate(plan, data + pos) && Matches(plan, data + pos)) return pos;
    ++pos;
  }
  while (pos < plan.limit && pos + plan.reach + 128 <= size) {
    __m256i hits[4];
    for (int i = 0; i < 4; ++i) hits[i] = rare(data + pos + 32 * i, plan.rare1, fold1, byte1);
    const __m256i any =
        _mm256_or_si256(_mm256_or_si256(hits[0], hits[1]), _mm256_or_si256(hits[2], hits[3]));
    if (!_mm256_testz_si256(any, any)) {
      for (int i = 0; i < 4; ++i) {
        const size_t base = pos + 32 * static_cast<size_t>(i);
        const __m256i both = _mm256_and_si256(hits[i], rare(data + base, plan.rare2, fold2, byte2));
        const uint32_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(both));
        if (!bits) continue;
        const size_t found = CheckBits(plan, data, size, base, bits);
        if (found != LiteralScan::npos) return found;
      }
    }
    pos += 128;
  }
  return FindBytewise(plan, data, size, pos);
}

size_t CountSse2(const Byte* p, const Byte* end) {
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  size_t count = 0;
  while (end - p >= 16) {
    // each byte of sums counts up to 255 line ends before they are added up
    __m128i sums = zero;
    for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(x, newline));
    }
    const __m128i total = _mm_sad_epu8(sums, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si64(total)) +
             static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
  }
  return count + CountPortable(p, end);
}

__attribute__((target("avx2"))) size_t CountAvx2(const Byte* p, const Byte* end) {
  const __m256i newline = _mm256_set1_epi8('\n');
  const __m256i zero = _mm256_setzero_si256();
  size_t count = 0;
  while (end - p >= 64) {
    // each byte of the sums counts up to 255 line ends before they are added up
    __m256i sums1 = zero, sums2 = zero;
    for (int i = 0; i < 255 && end - p >= 64; ++i, p += 64) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
      sums1 = _mm256_sub_epi8(sums1, _mm256_cmpeq_epi8(x, newline));
      sums2 = _mm256_sub_epi8(sums2, _mm256_cmpeq_epi8(y, newline));
    }
    const __m256i total =
        _mm256_add_epi64(_mm256_sad_epu8(sums1, zero), _mm256_sad_epu8(sums2, zero));
    count += static_cast<size_t>(_mm256_extract_epi64(total, 0) + _mm256_extract_epi64(total, 1) +
                                 _mm256_extract_epi64(total, 2) + _mm256_extract_epi64(total, 3));
  }
  return count + CountPortable(p, end);
}

#endif  // ZIDID_X86

using FindFunction = size_t (*)(const Plan&, const Byte*, size_t, size_t);
using CountFunction = size_t (*)(const Byte*, const Byte*);

struct Engines {
  FindFunction find;
  CountFunction count;
};

#ifdef ZIDID_X86
// Whether the processor has AVX2 and the system keeps its registers across switches.
// Asked here, when a search first needs it, rather than through the compiler's processor
// survey, which runs at every start and costs a start dearly where each processor query
// traps to a hypervisor.
bool HasAvx2() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 0x6) != 0x6) return false;  // the XMM and YMM state
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
}
#endif

// The widest vectors the processor has; KOB_ZIDID_SIMD=sse2 or none asks for narrower
// ones, so that every path can be tried on one machine.
Engines ChooseEngines() {
  const char* asked = std::getenv("KOB_ZIDID_SIMD");
  const std::string wanted = asked ? asked : "";
  if (wanted == "none") return {FindPortable, CountPortable};
#ifdef ZIDID_X86
  if (wanted != "sse2" && HasAvx2()) {
    return {FindAvx2, CountAvx2};
  }
  return {FindSse2, CountSse2};
#else
  return {FindPortable, CountPortable};
#endif
}

const Engines& TheEngines() {
  static const Engines engines = ChooseEngines();
  return engines;
}

}  // namespace

unsigned ByteCommonness(unsigned char c) {
  return kCommonness[kFold[c]];
}

LiteralScan::LiteralScan(const std::string& text, bool caseless)
    : needle_(text), caseless_(caseless) {
  if (caseless_) {
    for (char& c : needle_) c = static_cast<char>(kFold[static_cast<Byte>(c)]);
  }
  const size_t m = needle_.size();
  if (m == 0) return;
  auto commonness = [&](size_t i) { return kCommonness[static_cast<Byte>(needle_[i])]; };
  for (size_t i = 1; i < m; ++i) {
    if (commonness(i) < commonness(rare1_)) rare1_ = i;
  }
  rare2_ = rare1_;
  for (size_t i = 0; i < m; ++i) {
    if (i == rare1_) continue;
    // a second byte of another value tells more than the same byte again
    const bool better = rare2_ == rare1_ || commonness(i) < commonness(rare2_) ||
                        (commonness(i) == commonness(rare2_) && needle_[rare2_] == needle_[rare1_]);
    if (better) rare2_ = i;
  }
}

size_t LiteralScan::Find(const unsigned char* data, size_t size, size_t from,
                         size_t* newlines) const {
  if (newlines) *newlines = 0;
  const size_t m = needle_.size();
  if (m == 0) return from <= size ? from : npos;
  if (from > size) return npos;
  const Byte* needle = reinterpret_cast<const Byte*>(needle_.data());
  auto foldOf = [&](Byte c) -> Byte { return caseless_ && c >= 'a' && c <= 'z' ? 0x20 : 0; };
  // a rare byte seen about once a line or less is looked for alone, its partner only in
  // the blocks where it turns up
  constexpr unsigned kRareAlone = 110;
  const Byte first = needle[rare1_], second = needle[rare2_];
  Plan plan{needle,
            m,
            caseless_,
            rare1_,
            rare2_,
            first,
            foldOf(first),
            second,
            foldOf(second),
            rare1_ > rare2_ ? rare1_ : rare2_,
            kCommonness[first] > kRareAlone,
            size};
  const Engines& engines = TheEngines();
  if (!newlines) return engines.find(plan, data, size, from);
  // Line ends are counted in windows that the scan has just brought into the cache. The
  // windows end where the rarest byte's loads stay aligned.
  constexpr size_t kWindow = 16u << 10;
  size_t count = 0;
  for (size_t start = from;;) {
    plan.limit = std::min(size, ((start + rare1_) / kWindow + 1) * kWindow - rare1_);
    const size_t found = engines.find(plan, data, size, start);
    if (found != npos) {
      *newlines = count + engines.count(data + start, data + found);
      return found;
    }
    count += engines.count(data + start, data + plan.limit);
    if (plan.limit >= size) break;
    start = plan.limit;
  }
  *newlines = count;
  return npos;
}

size_t CountNewlines(const char* begin, const char* end) {
  if (end <= begin) return 0;
  return TheEngines().count(reinterpret_cast<const Byte*>(begin),
                            reinterpret_cast<const Byte*>(end));
}

bool ScansUseAvx2() {
#ifdef ZIDID_X86
  return TheEngines().find == FindAvx2;
#else
  return false;
#endif
}
