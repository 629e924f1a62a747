/*
 * Tests names for the wildcards * and ?, takes the directory part off a pattern, and lists the
 * names the DOS find calls return for it.
 */
#include "tools/command/wildcards.h"

#include "platform/dos_types.h"
#include "platform/find.h"

bool HasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

std::string DirectoryPrefix(const std::string& path) {
  // The cut is after the last backslash or colon, so "B:*.BAS" gives "B:" and a bare "*.BAS" gives
  // "".
  size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

std::vector<std::string> Matches(const std::string& spec, uint8_t attributes) {
  std::vector<std::string> names;
  DosFindRecord record;
  for (int result = DosFindFirst(spec.c_str(), attributes, &record); result == kDosOk;
       result = DosFindNext(&record)) {
    // Directories and volume labels are left out whatever attributes were asked for.
    if (record.attributes & (kAttrDirectory | kAttrVolume)) continue;
    names.push_back(record.name);
  }
  return names;
}
