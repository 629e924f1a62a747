// Test helpers of the archive readers: a byte writer for generated archives, and a
// listing of the members a lister offers from bytes in memory or a sample file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/listers.h"

struct Bytes {
  std::vector<uint8_t> data;

  Bytes& U8(unsigned value) {
    data.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  Bytes& U16(unsigned value) { return U8(value & 0xFF).U8((value >> 8) & 0xFF); }
  Bytes& U32(uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
  Bytes& Text(const std::string& text) {
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
  Bytes& Zeros(size_t count) {
    data.insert(data.end(), count, 0);
    return *this;
  }
  Bytes& Append(const Bytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
  }
  size_t size() const { return data.size(); }
};

struct Listed {
  std::string name;
  uint16_t date;
  uint16_t time;
  uint64_t size;
};

// The members the lister adds from `bytes` with the SearchSpec `spec`; with `capacity`
// the table counts as full once that many were added.
std::vector<Listed> ListMembers(MemberLister lister, const std::vector<uint8_t>& bytes,
                                const char* spec = "*.*", size_t capacity = SIZE_MAX);
// The names only, in order.
std::vector<std::string> ListNames(MemberLister lister, const std::vector<uint8_t>& bytes,
                                   const char* spec = "*.*");
// The bytes of a file of tests/fixtures/archive/.
std::vector<uint8_t> FixtureBytes(const std::string& name);

// DOS packed date and time in one value, for comparisons.
constexpr uint32_t Stamp(uint16_t date, uint16_t time) {
  return (static_cast<uint32_t>(date) << 16) | time;
}
