// End-to-end runs of kob in list mode: a temporary tree mapped as drives with
// KOB_DRIVES, the program run with standard input from /dev/null (or a given text) and
// its standard output and error read back whole.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/temp_tree.h"

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output: the list
  std::string err;  // standard error: the console messages
};

// Runs kob with the arguments in directory cwd; environment entries replace or add to
// the test's own, and an empty value removes the variable (TZ=UTC and
// KOB_TODAY=2026-12-12 are set unless given; KO is removed unless given).
RunResult RunKob(const std::vector<std::string>& arguments, const std::string& cwd,
                 const std::map<std::string, std::string>& environment,
                 const std::string& input = "");
// Runs any program of the build's bin directory (or at an absolute path) the same way.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& cwd, const std::map<std::string, std::string>& environment,
                     const std::string& input = "");

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// The last field of each list line (the full form of "$SZ $DT $TI $AT $CN").
std::vector<std::string> Names(const std::string& list);
