// A program run to its end by a test: started with exactly the arguments, environment and
// working directory given, its standard input fed from a text (or /dev/null) and its
// output read back whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ProcessRun {
  std::string path;                      // the program; also its argv[0]
  std::vector<std::string> arguments;    // after argv[0]
  std::vector<std::string> environment;  // "NAME=value" entries: the whole environment
  std::string directory;                 // where it starts
  std::optional<std::string> input;      // standard input; none: /dev/null
  bool errorsWithOutput = false;         // standard error goes into `out` as well
};

struct ProcessResult {
  bool started = false;  // false: the program could not be started
  int exitCode = -1;     // a signal's end is 128 + its number
  std::string out;
  std::string err;  // empty when errorsWithOutput
};

ProcessResult RunProcess(const ProcessRun& run);

// The entries of `given` first, then each of `defaults` whose name none of them sets.
std::vector<std::string> WithDefaults(const std::vector<std::string>& given,
                                      const std::vector<std::string>& defaults);
