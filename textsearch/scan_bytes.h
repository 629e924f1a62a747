// What the vector scans of the text search share: their byte type, the ASCII case fold
// of caseless searches, and whether x86 vector instructions may be named (ZIDID_X86).
#pragma once

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define ZIDID_X86 1
#include <immintrin.h>
#endif

namespace scan_bytes {

using Byte = unsigned char;

constexpr Byte Fold(Byte c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Byte>(c - 'A' + 'a') : c;
}

}  // namespace scan_bytes
