// MemberRecord: the one record through which an archive reader hands a member to its
// sink (archive/frame.h), and the search stores it in the tables.
#pragma once

#include <cstdint>
#include <string>

// The name is the member's base name, whole whatever its length.
struct MemberRecord {
  std::string name;
  // The name as the archive stores it (UTF-8) when code page 437 lacks one of its
  // characters, so that "_" stands in name; empty otherwise. Set by OfferMember.
  std::string hostName;
  uint16_t date = 0;
  uint16_t time = 0;
  uint64_t size = 0;
};
