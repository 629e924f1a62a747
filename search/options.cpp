/*
 * Keeps the program's one SearchOptions record behind the read-only gSearchOptions reference, and
 * offers its only writers: replacing it whole, setting the phonetic key, and adding the pattern
 * implied when none was given.
 */
#include "search/options.h"

#include <cstring>

namespace {

SearchOptions options;

}  // namespace

const SearchOptions& gSearchOptions = options;

void SetSearchOptions(const SearchOptions& newOptions) {
  options = newOptions;
}

void SetPhoneticKey(bool valid, const char (&key)[5]) {
  options.phoneticKeyValid = valid;
  // All five bytes of the key are copied.
  std::memcpy(options.phoneticKey, key, sizeof options.phoneticKey);
}

void AddImpliedPattern() {
  if (options.patternGiven) return;
  if (!options.descriptionText.empty()) {
    options.patterns.push_back("DESCRIPT.ION");
  } else if (options.filterCount > 0) {
    options.patterns.push_back("*.*");
    // Only the filter case marks a pattern as given; the description case leaves patternGiven
    // false.
    options.patternGiven = true;
  }
}
