// Patterns whose directory holds "." or "..": resolved against the current directory of
// the pattern's drive, written with "\" or with the host's "/", and listed as clean paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_run.h"

namespace {

class DotPattern : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.File("c/top.md", 1);
    tree.File("c/docs/x.md", 2);
    tree.File("c/other/b.md", 3);
    tree.File("c/proj/c.md", 4);
    tree.File("c/proj/docs/d.md", 5);
    tree.File("d/e.md", 6);
    tree.File("d/proj/f.md", 7);
  }
  // kob run in C:\PROJ, drives C and D both local; the names it lists, sorted.
  std::vector<std::string> Found(const std::vector<std::string>& arguments) {
    RunResult run = Run(arguments);
    std::vector<std::string> names = Names(run.out);
    std::sort(names.begin(), names.end());
    return names;
  }
  RunResult Run(const std::vector<std::string>& arguments) {
    const std::string drives = "C=" + tree.Path("c") + ";D=" + tree.Path("d");
    return RunKob(arguments, tree.Path("c/proj"), {{"KOB_DRIVES", drives}});
  }

  TempTree tree;
};

using List = std::vector<std::string>;

TEST_F(DotPattern, ResolvedAgainstTheCurrentDirectory) {
  const List here = {"C:\\PROJ\\C.MD", "C:\\PROJ\\DOCS\\D.MD"};
  const List wholeC = {"C:\\DOCS\\X.MD", "C:\\OTHER\\B.MD", "C:\\PROJ\\C.MD",
                       "C:\\PROJ\\DOCS\\D.MD", "C:\\TOP.MD"};
  struct Case {
    const char* pattern;
    List names;
  } cases[] = {
      {".\\*.MD", here},
      {"./*.md", here},
      {".", here},
      {".\\", here},
      {"C:.\\*.MD", here},
      {".\\DOCS\\*.MD", {"C:\\PROJ\\DOCS\\D.MD"}},
      {"./docs/*.md", {"C:\\PROJ\\DOCS\\D.MD"}},
      {"DOCS\\..\\*.MD", here},
      {"..\\*.MD", wholeC},
      {"../other/*.md", {"C:\\OTHER\\B.MD"}},
      {"C:\\PROJ\\..\\OTHER\\*.MD", {"C:\\OTHER\\B.MD"}},
      {"C:\\PROJ\\.\\DOCS\\*.MD", {"C:\\PROJ\\DOCS\\D.MD"}},
      // ".." above the root stays at the root
      {"..\\..\\..\\*.MD", wholeC},
      {"C:\\..\\..\\OTHER\\*.MD", {"C:\\OTHER\\B.MD"}},
      // another drive's "." is that drive's own current directory (here its root)
      {"D:.\\*.MD", {"D:\\E.MD", "D:\\PROJ\\F.MD"}},
      {"D:..\\PROJ\\*.MD", {"D:\\PROJ\\F.MD"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Found({c.pattern}), c.names) << c.pattern;
}

TEST_F(DotPattern, PatternsWithoutDotsStartAtTheRoot) {
  // a directory without "." is taken from the root of every drive searched
  EXPECT_EQ(Found({"DOCS\\*.MD"}), (List{"C:\\DOCS\\X.MD"}));
  EXPECT_EQ(Found({"PROJ\\*.MD"}),
            (List{"C:\\PROJ\\C.MD", "C:\\PROJ\\DOCS\\D.MD", "D:\\PROJ\\F.MD"}));
  EXPECT_EQ(Found({"\\PROJ\\..\\OTHER\\*.MD"}), (List{"C:\\OTHER\\B.MD"}));
  EXPECT_EQ(Found({"*.MD"}).size(), 7u);
}

TEST_F(DotPattern, EachPatternResolvesFromTheStartingDirectory) {
  // the walk of the first pattern does not move the directory the second one starts from
  EXPECT_EQ(Found({"C:\\OTHER\\*.MD", ".\\*.MD"}),
            (List{"C:\\OTHER\\B.MD", "C:\\PROJ\\C.MD", "C:\\PROJ\\DOCS\\D.MD"}));
  EXPECT_EQ(Found({"C:\\PROJ\\DOCS\\*.MD", "..\\OTHER\\*.MD"}),
            (List{"C:\\OTHER\\B.MD", "C:\\PROJ\\DOCS\\D.MD"}));
}

TEST_F(DotPattern, MissingDirectoryIsReported) {
  RunResult run = Run({".\\NOPE\\*.MD"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Invalid starting directory [C:\\PROJ\\NOPE]"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("No files found."), std::string::npos);
}

}  // namespace
