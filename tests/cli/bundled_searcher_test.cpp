// The searches kob runs in its own process for the ZIDID.COM that comes with it give the
// answers ZIDID.COM gives when it is started: one file's exit code, and the findings of a
// list, over a table of texts, files and options.
#include "search/bundled_searcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "cli_run.h"
#include "support/temp_tree.h"
#include "textsearch/file_search.h"

namespace {

class BundledSearcher : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Directory("c");
    drives.Map("C=" + tree.Path("c"));
    tree.Text("c/a.txt", "alpha\nThe Quick Brown fox\nbeta gamma\nGamma ray\r\ncaps\nend zq\n");
    tree.Text("c/data.bin", std::string("\x00\x01needle\xff\x00zqxjv", 13));
    tree.Text("c/words.txt", "singing along\nfoo bar\nmail me at joe@example.com\nno match\n");
    tree.Text("c/empty.txt", "");
    tree.Text("c/arc.zip", "stored text with gamma inside\n");
    ASSERT_EQ(mkfifo(tree.Path("c/fifo.txt").c_str(), 0644), 0);  // cannot be read as a file
    {
      // lines of 100 bytes up to past the first 1 MB slice, the needle on the line that
      // the slice's edge cuts, another one after it
      std::ofstream big(tree.Path("c/big.log"), std::ios::binary);
      for (int line = 0; line < 12000; ++line) {
        if (line == 10485) {
          big << std::string(40, 'y') << "NEEDLE over the edge" << std::string(39, 'y') << '\n';
        } else if (line == 11000) {
          big << "the Needle again, singing" << std::string(74, 'x') << '\n';
        } else {
          big << std::string(99, 'x') << '\n';
        }
      }
    }
  }
  // ZIDID.COM started as a program.
  RunResult Started(const std::vector<std::string>& arguments) {
    return RunProgram("zidid.com", arguments, tree.Path("c"),
                      {{"KOB_DRIVES", "C=" + tree.Path("c")}});
  }

  TempTree tree;
  DriveMap drives;
};

TEST_F(BundledSearcher, OneFileGivesTheSameAnswer) {
  {
    // 3 GB, sparse, the text in its last bytes
    std::ofstream huge(tree.Path("c/huge.bin"), std::ios::binary);
    huge.seekp((off_t{3} << 30) - 8);
    huge << "needle\n";
  }
  // one line of 6 MB, longer than a search goes between two stops: it is cut, and the
  // text across the cut (5 MB in) is found all the same
  tree.Text("c/long.txt", std::string((5u << 20) - 3, 'x') + "NEEDLE" + std::string(1u << 20, 'x'));
  // a file whose own name looks like an archive member's: unreadable, it is no hit, and
  // the archive its name begins with is not searched in its place
  ASSERT_EQ(mkfifo(tree.Path("c/arc.zip(fifo)").c_str(), 0644), 0);
  struct Case {
    std::string text, path;
    int exitCode;
  } cases[] = {
      {"needle", "C:\\LONG.TXT", 1},
      {"xneedlex", "C:\\LONG.TXT", 1},
      {"xxxxneedle", "C:\\LONG.TXT", 1},
      {"quick brown", "C:\\A.TXT", 1},  // either case
      {"QUICK", "C:\\A.TXT", 1},
      {"slow", "C:\\A.TXT", 0},
      {"NEEDLE", "C:\\DATA.BIN", 1},  // bytes, whatever they are
      {"needle over the edge", "C:\\BIG.LOG", 1},
      {"needle again", "C:\\BIG.LOG", 1},
      {"absent", "C:\\BIG.LOG", 0},
      {"x", "C:\\EMPTY.TXT", 0},
      {"x", "C:\\FIFO.TXT", 0},
      {"x", "C:\\GONE.TXT", 0},
      {"gamma", "C:\\ARC.ZIP(MEMBER.TXT)", 1},
      {"gamma", "C:\\ARC.ZIP(FIFO)", 0},
      {"NEEDLE", "C:\\HUGE.BIN", 1},
      {"needle!", "C:\\HUGE.BIN", 0},
  };
  for (const Case& c : cases) {
    const int here = RunBundledTextSearch(TextSearchCommand("ZIDID.COM", c.text, c.path), false);
    EXPECT_EQ(here, c.exitCode) << c.text << " in " << c.path;
    EXPECT_EQ(Started({"-e", c.text, c.path}).exitCode, here) << c.text << " in " << c.path;
  }
}

TEST_F(BundledSearcher, AListGivesTheSameFindings) {
  const std::vector<std::string> names = {
      "C:\\A.TXT",    "C:\\DATA.BIN", "C:\\WORDS.TXT", "C:\\EMPTY.TXT",           "C:\\FIFO.TXT",
      "C:\\GONE.TXT", "C:\\BIG.LOG",  "C:\\BIG.LOG",   "C:\\ARC.ZIP(MEMBER.TXT)",
  };
  {
    std::ofstream list(tree.Path("c/zidid.lst"), std::ios::binary);
    for (const std::string& name : names) list << name << '\n';
  }
  struct Case {
    std::string text;
    bool regex;
    int exitCode;
  } cases[] = {
      {"gamma", false, 0},
      {"NEEDLE", false, 0},
      {"", false, 0},
      {"^[Gg]amma|^al", true, 0},
      {"(?i)needle", true, 0},
      {"needle", true, 0},
      {"zq[x]j+v", true, 0},
      {"foo|bar|baz", true, 0},
      {".*needle", true, 0},
      {"[a-z]+ing\\b", true, 0},
      {"\\w+@\\w+\\.com", true, 0},
      {"ray\\r$", true, 0},
      {"caps\\nend", true, 0},  // across a line end
      {"(unclosed", true, kTextUsageError},
  };
  for (const Case& c : cases) {
    const int here = RunBundledListSearch(c.text, c.regex, names, "C:\\HERE.OUT");
    EXPECT_EQ(here, c.exitCode) << c.text;
    EXPECT_EQ(Started({c.regex ? "-floxr" : "-flox", c.text, "@zidid.lst"}).exitCode, here)
        << c.text;
    EXPECT_EQ(tree.Read("c/HERE.OUT"), tree.Read("c/zidid.out")) << c.text;
  }
  // a line cut for the stops is still counted once
  tree.Text("c/long.txt", "first\n" + std::string(6u << 20, 'x') + "\nsecond NEEDLE\n");
  EXPECT_EQ(RunBundledListSearch("needle", false, {"C:\\LONG.TXT"}, "C:\\HERE.OUT"), 0);
  EXPECT_EQ(tree.Read("c/HERE.OUT"), "C:\\LONG.TXT\n       3: second NEEDLE\n\n");
}

}  // namespace
