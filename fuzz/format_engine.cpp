// Any format text, with arguments of every kind, into a bounded buffer and a string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "screen/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string format(reinterpret_cast<const char*>(data), size);
  const std::string text = "KOB.CFG";
  // The arguments cover a negative int, an unsigned value beyond 32 bits, a C string, a
  // std::string, a char and a long.
  const FormatArg args[] = {FormatArg(-1),    FormatArg(uint64_t{1} << 40),
                            FormatArg("abc"), FormatArg(text),
                            FormatArg('x'),   FormatArg(-32768L)};
  char buffer[64];
  FormatToBufferArgs(buffer, sizeof buffer, format.c_str(), args);
  const std::string whole = FormatToStringArgs(format.c_str(), args);
  char check[64];
  const size_t stored = FormatToBufferArgs(check, sizeof check, format.c_str(), args);
  // The bounded output must be a prefix of the unbounded one: the characters FormatToBufferArgs
  // reports storing must match the start of FormatToStringArgs's result.
  if (whole.compare(0, stored, check, stored) != 0) __builtin_trap();
  return 0;
}
