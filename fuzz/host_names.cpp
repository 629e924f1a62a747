// Host names and find specs from outside: any bytes must give a DOS name without a path
// separator, text conversion must keep code page 437 exact, and the wildcard test must
// agree with itself on an upper-cased spec.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/find.h"
#include "platform/name_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string name = input.substr(0, split);
  const std::string spec = split == std::string::npos ? "*.*" : input.substr(split + 1);

  const std::string dos = NaturalDosName(name);
  for (char c : dos)
    if (c == '\\' || c == '/' || c == '\0' || (c >= 'a' && c <= 'z')) abort();
  // A DOS name written back as a host name gives the same DOS name.
  if (NaturalDosName(HostNameOfDosName(dos)) != dos) abort();
  if (Utf8ToCp437(Cp437ToUtf8(input)) != input) abort();
  const bool matches = MatchesFindSpec(spec, dos);
  if (MatchesFindSpec(AsciiUpper(spec), dos) != matches) abort();
  if (!MatchesFindSpec("*.*", dos) && !dos.empty()) abort();
  return 0;
}
