// Command lines as the launcher takes them apart: the DOS argument split, the
// redirections and the "!" rule, on any text a user or a file name can bring.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browser/run_command.h"
#include "launch/launcher.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t cut = text.find('\n');
  std::string line = text.substr(0, cut);
  std::string path = cut == std::string::npos ? "C:\\X.TXT" : text.substr(cut + 1);

  for (const std::string& word : DosSplitCommandTail(line)) {
    if (word.find('"') != std::string::npos) abort();  // quotes never reach a word
  }
  size_t at = line.find_first_of("<>");
  if (at != std::string::npos) {
    std::string rest = line, names[3];
    if (ParseRedirections(&rest, at, names)) {
      if (rest.size() != at) abort();
      for (const std::string& name : names) {
        if (name.find_first_of(" \t<|\"") != std::string::npos) abort();
      }
    }
  }
  char command[204] = {};
  strncpy(command, line.c_str(), sizeof command - 1);
  std::string before = command;
  int result = ExpandBangRule(command, sizeof command, path.c_str());
  if (result != 0 && before != command) abort();  // a refused expansion changes nothing
  if (strlen(command) >= sizeof command) abort();
  return 0;
}
