/*
 * Writes a byte count grouped in thousands, trying each larger unit of 1,024 until the text fits
 * the room; if none fits, the last unit's text is returned.
 */
#include "browser/byte_count_text.h"

#include <iterator>

#include "screen/format.h"

namespace {

// The count in units of 1,024^power, rounded to the nearest.
uint64_t Scaled(uint64_t bytes, int power) {
  if (power == 0) return bytes;
  // Shifting one bit short keeps the half bit for rounding up: 1,536 at power 1 gives 3, then 4,
  // then 2.
  return ((bytes >> (10 * power - 1)) + 1) >> 1;
}

template <size_t N>
std::string Fitted(uint64_t bytes, int room, const char* const (&units)[N]) {
  std::string text;
  for (size_t power = 0; power < N; ++power) {
    text = FormatToString("%,lu", Scaled(bytes, static_cast<int>(power))) + units[power];
    if (static_cast<int>(text.size()) <= room) break;
  }
  return text;
}

}  // namespace

std::string FittedCount(uint64_t bytes, int room) {
  static const char* const kUnits[] = {"", "K", "M", "G", "T", "P", "E"};
  return Fitted(bytes, room, kUnits);
}

std::string FittedBytes(uint64_t bytes, int room) {
  static const char* const kUnits[] = {" bytes", " KB", " MB", " GB", " TB", " PB", " EB"};
  return Fitted(bytes, room, kUnits);
}
