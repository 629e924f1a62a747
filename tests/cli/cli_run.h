// End-to-end runs of kob in list mode: a temporary tree mapped as drives with
// KOB_DRIVES, the program run with standard input from /dev/null (or a given text) and
// its standard output and error read back whole.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output: the list
  std::string err;  // standard error: the console messages
};

// A temporary directory with helpers to fill it; removed when the object goes.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  // Creates the file (and its directories) with size bytes of content or the given
  // text, dated at the local (UTC, as the runs set TZ) time given.
  void File(const std::string& relative, size_t size, int year = 1995, int month = 6, int day = 15,
            int hour = 12, int minute = 0, int second = 0);
  void Text(const std::string& relative, const std::string& text, int year = 1995, int month = 6,
            int day = 15);
  void Directory(const std::string& relative);

 private:
  std::string root_;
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
