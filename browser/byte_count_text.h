// Byte counts in a room of fixed width: the frame's total and the information screen's
// lines. A count is written whole, grouped in thousands, when it fits; otherwise in the
// smallest unit of 1,024 (K, M, G, T, P, E) in which it fits, rounded, with the unit
// shown, so that no number is ever cut in the middle.
#pragma once

#include <cstdint>
#include <string>

// "5,368,709,120" or "5,242,880K": the unit as one letter after the number.
std::string FittedCount(uint64_t bytes, int room);

// "5,368,709,120 bytes" or "5,242,880 KB": the unit as a word after a blank.
std::string FittedBytes(uint64_t bytes, int room);
