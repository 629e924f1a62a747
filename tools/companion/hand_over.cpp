#include "tools/companion/hand_over.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/process.h"

int HandFilesToHostTool(int argc, char** argv, const char* const variables[], int count,
                        const char* fallback, const char* usage) {
  std::vector<std::string> files = DosSplitCommandTail(DosCommandLine(argc, argv));
  if (files.empty()) {
    ConsoleWrite(std::string(usage) + "\n");
    ConsoleFlush();
    return 1;
  }
  std::string tool = fallback;
  for (int i = 0; i < count; ++i) {
    const char* value = getenv(variables[i]);
    if (value && *value) {
      tool = value;
      break;
    }
  }
  // The tool's own words: split at blanks, never through a shell.
  std::vector<std::string> words;
  size_t at = 0;
  while (at < tool.size()) {
    size_t end = tool.find(' ', at);
    if (end == std::string::npos) end = tool.size();
    if (end > at) words.push_back(tool.substr(at, end - at));
    at = end + 1;
  }
  if (words.empty()) words.push_back(fallback);
  std::vector<std::string> arguments(words.begin() + 1, words.end());
  for (const std::string& file : files) {
    std::string host;
    if (!HostPathOf(file, &host)) {
      ConsoleWrite("Path not found - " + file + "\n");
      ConsoleFlush();
      return 1;
    }
    // "--" ends the tool's options: a file name beginning with "-" stays a file name.
    if (arguments.size() == words.size() - 1) arguments.push_back("--");
    arguments.push_back(host);
  }
  DosExitStatus status;
  if (HostExecProgram(words[0], arguments, "", &status) != kDosOk) {
    ConsoleWrite("Cannot execute " + words[0] + "\n");
    ConsoleFlush();
    return 1;
  }
  return status.type == 0 ? status.code : 1;
}
