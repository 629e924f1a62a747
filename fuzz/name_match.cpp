// Names against patterns (wildcards, contains tests, phonetic keys) and the option
// strings of the command line: the input is split at its first NUL into a name and a
// pattern. Every test must end without reading past its texts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "search/match.h"
#include "search/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string name = input.substr(0, split);
  const std::string pattern = split == std::string::npos ? "" : input.substr(split + 1);

  SetSearchOptions(SearchOptions());
  MatchName(name.c_str(), pattern.c_str());
  WildMatch(name.c_str(), pattern.c_str());
  char key[5] = {};
  const bool encoded = PhoneticKey(name.c_str(), key, PhoneticMode::kEncode);
  if (encoded &&
      (std::strlen(key) > 4 || !PhoneticKey(name.c_str(), key, PhoneticMode::kCompare))) {
    __builtin_trap();  // a word's key always equals itself
  }
  SearchOptions options;
  options.phoneticNames = true;
  SetSearchOptions(options);
  PreparedPattern prepared = PrepareSearch(pattern);
  MatchName(name.c_str(), prepared.searchSpec.c_str());
  for (int order = 0; order < 3; ++order) ParseOptionDate(pattern, order);
  SplitArgumentLine(input);
  return 0;
}
