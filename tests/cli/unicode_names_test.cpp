// Patterns typed with characters code page 437 lacks: such characters are "_" in the DOS
// names, so names collide; the pattern is matched against the names as the host holds
// them, case-blind for the letters that have case, and finds exactly those.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_run.h"

namespace {

class UnicodeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"日本語.txt", "中文字.txt", "😀語.txt", "a語b.md", "ПРИВЕТ.txt",
                             "привет.txt", "Ωmega.txt", "plain.txt", "__.txt"}) {
      tree.File(std::string("c/u/") + name, 1);
    }
  }
  // The names (without directory) of the host paths the pattern lists, sorted.
  std::vector<std::string> Found(const std::vector<std::string>& arguments, int* exitCode) {
    std::vector<std::string> command = {"--paths"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const RunResult run = RunKob(command, tree.Path("c"), {{"KOB_DRIVES", "C=" + tree.Path("c")}});
    *exitCode = run.exitCode;
    std::vector<std::string> names;
    for (const std::string& line : Lines(run.out))
      names.push_back(line.substr(line.rfind('/') + 1));
    std::sort(names.begin(), names.end());
    return names;
  }
  TempTree tree;
};

TEST_F(UnicodeNames, PatternsOutsideTheCodePageMatchTheHostNames) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> names;  // sorted
  } cases[] = {
      {{"日本語.txt"}, {"日本語.txt"}},
      {{"中文字.TXT"}, {"中文字.txt"}},
      {{"*語*"}, {"a語b.md", "日本語.txt", "😀語.txt"}},
      {{"😀*"}, {"😀語.txt"}},
      {{"*.md", "語*"}, {"a語b.md"}},  // a DOS pattern beside it keeps its own test
      // case-blind for letters with case, in both directions
      {{"привет.TXT"}, {"ПРИВЕТ.txt", "привет.txt"}},
      {{"ПрИвЕт.*"}, {"ПРИВЕТ.txt", "привет.txt"}},
      {{"ωMEGA.txt"}, {"Ωmega.txt"}},
      // a host directory in front of such a name
      {{tree.Path("c/u") + "/日本語.txt"}, {"日本語.txt"}},
      {{"./u/中文字.txt"}, {"中文字.txt"}},
  };
  for (const Case& c : cases) {
    int exitCode = -1;
    EXPECT_EQ(Found(c.arguments, &exitCode), c.names) << c.arguments[0];
    EXPECT_EQ(exitCode, 0) << c.arguments[0];
  }
  int exitCode = -1;
  EXPECT_TRUE(Found({"日本語中.txt"}, &exitCode).empty());
  EXPECT_EQ(exitCode, 1);  // nothing found
}

}  // namespace
