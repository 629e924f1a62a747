/*
 * Converts the DOS paths from the command line into host paths, then starts a host tool on them.
 * It tries the tool of the first environment variable with a non-blank value first, then each
 * fallback in order. A tool that is not found passes to the next candidate. Any other start error,
 * a bad path, no files, or no candidate left ends with ReportFailure.
 */
#include "tools/companion/hand_over.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/process.h"
#include "tools/companion/failure.h"

namespace {

// A tool's own words: split at blanks, never through a shell.
std::vector<std::string> Words(const std::string& tool) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < tool.size()) {
    // Runs of blanks give no empty words: "less  -R" gives "less" and "-R".
    size_t end = tool.find(' ', at);
    if (end == std::string::npos) end = tool.size();
    if (end > at) words.push_back(tool.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace

int HandFilesToHostTool(int argc, char** argv, const char* const variables[], int count,
                        const char* const fallbacks[], const char* usage) {
  std::vector<std::string> files = DosSplitCommandTail(DosCommandLine(argc, argv));
  if (files.empty()) return ReportFailure(usage);
  std::vector<std::string> hostFiles;
  // Every path is converted before any tool starts, so one unknown path stops the run with nothing
  // opened.
  for (const std::string& file : files) {
    std::string host;
    if (!HostPathOf(file, &host)) return ReportFailure("Path not found - " + file);
    hostFiles.push_back(host);
  }
  std::vector<std::vector<std::string>> tools;
  for (int i = 0; i < count; ++i) {
    const char* value = getenv(variables[i]);
    std::vector<std::string> words = Words(value ? value : "");
    if (!words.empty()) {
      tools.push_back(words);
      // Only the first variable that yields words is used; later variables are not read.
      break;
    }
  }
  for (const char* const* fallback = fallbacks; *fallback != nullptr; ++fallback) {
    tools.push_back({*fallback});
  }
  for (const std::vector<std::string>& words : tools) {
    // words is never empty: a variable adds words only when it yields some, and a fallback adds
    // its one name. words[0] is the program and the rest are its options, placed before the files.
    std::vector<std::string> arguments(words.begin() + 1, words.end());
    // "--" ends the tool's options: a file name beginning with "-" stays a file name.
    arguments.push_back("--");
    arguments.insert(arguments.end(), hostFiles.begin(), hostFiles.end());
    DosExitStatus status;
    const int error = HostExecProgram(words[0], arguments, "", &status);
    if (error == kDosFileNotFound) continue;
    if (error != kDosOk) return ReportFailure("Cannot execute " + words[0]);
    // A tool that did not end normally (status type other than 0) gives 1.
    return status.type == 0 ? status.code : 1;
  }
  // Reached only when no candidate was found; the message names them all, the variable's tool
  // first.
  std::string names;
  for (const std::vector<std::string>& words : tools) {
    names += (names.empty() ? "" : ", ") + words[0];
  }
  return ReportFailure("None of these is installed: " + names);
}
