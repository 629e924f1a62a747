// ZIDID.COM, the outside text searcher, run as kob runs it.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

#include "cli_run.h"

namespace {

class Zidid : public ::testing::Test {
 protected:
  void SetUp() override { tree.Directory("c"); }
  // vectors: the KOB_ZIDID_SIMD setting ("" for the widest the processor has)
  RunResult Run(const std::vector<std::string>& arguments, const std::string& vectors = "") {
    std::map<std::string, std::string> environment{{"KOB_DRIVES", "C=" + tree.Path("c")}};
    if (!vectors.empty()) environment["KOB_ZIDID_SIMD"] = vectors;
    return RunProgram("zidid.com", arguments, tree.Path("c"), environment);
  }
  std::string Output() {
    std::ifstream in(tree.Path("c/zidid.out"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempTree tree;
};

TEST_F(Zidid, AnswersByExitCode) {
  tree.Text("c/doc/notes.txt", "first line\nThe Quick Brown fox\n");
  tree.Text("c/data.bin", std::string("\x00\x01needle\xff\x00", 10));
  tree.Text("c/empty.txt", "");
  struct Case {
    std::string text, path;
    int exitCode;
  } cases[] = {
      {"quick brown", "C:\\DOC\\NOTES.TXT", 1},    // plain text ignores case
      {"QUICK", tree.Path("c/doc/notes.txt"), 1},  // a host path is taken too
      {"slow", "C:\\DOC\\NOTES.TXT", 0},
      {"NEEDLE", "C:\\DATA.BIN", 1},  // binary files are searched as bytes
      {"x", "C:\\EMPTY.TXT", 0},
      {"x", "C:\\MISSING.TXT", 0},
      {"x", "C:\\DOC", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"-e", c.text, c.path}).exitCode, c.exitCode) << c.text << " in " << c.path;
  }
  EXPECT_EQ(Run({"-x"}).exitCode, 2);
}

TEST_F(Zidid, WritesFindingsOfAListFile) {
  tree.Text("c/a.txt", "alpha\nbeta gamma\nGamma ray\r\n");
  tree.Text("c/b.txt", "nothing here\n");
  tree.Text("c/arc.zip", "stored text with gamma inside");
  tree.Text("c/zidid.lst", "C:\\A.TXT\nC:\\B.TXT\nC:\\ARC.ZIP(MEMBER.TXT)\nC:\\GONE.TXT\n");
  EXPECT_EQ(Run({"-flox", "gamma", "@zidid.lst"}).exitCode, 0);
  EXPECT_EQ(Output(),
            "C:\\A.TXT\n"
            "       2: beta gamma\n"
            "       3: Gamma ray\n"
            "\n"
            "C:\\ARC.ZIP(MEMBER.TXT)\n"
            "       1: stored text with gamma inside\n"
            "\n");
  EXPECT_EQ(Run({"-floxr", "^[Gg]amma|^al", "@zidid.lst"}).exitCode, 0);
  EXPECT_EQ(Output(),
            "C:\\A.TXT\n"
            "       1: alpha\n"
            "       3: Gamma ray\n"
            "\n");
  Run({"-floxr", "(unclosed", "@zidid.lst"});
  EXPECT_NE(Output().find("Invalid regular expression (unclosed"), std::string::npos);
}

TEST_F(Zidid, FindsTextPastTheFirstSlice) {
  {
    std::ofstream big(tree.Path("c/big.log"), std::ios::binary);
    const std::string line(99, 'x');
    for (int i = 0; i < 180000; ++i) big << line << '\n';  // 18 MB
    big << "the last line holds the Needle\n";
  }
  EXPECT_EQ(Run({"-e", "needle", "C:\\BIG.LOG"}).exitCode, 1);
  tree.Text("c/zidid.lst", "C:\\BIG.LOG\n");
  Run({"-flox", "NEEDLE", "@zidid.lst"});
  EXPECT_EQ(Output(), "C:\\BIG.LOG\n  180001: the last line holds the Needle\n\n");
}

// The scan reads 16 to 128 bytes at a time from two places of the needle and counts
// lines in 16 KB windows: needles that straddle those edges, sit at the very end of the
// file or are longer than it, with every width of vectors.
TEST_F(Zidid, FindsTextAcrossTheEdgesOfTheScan) {
  std::string body(70000, '.');
  for (size_t i = 19; i < body.size(); i += 20) body[i] = '\n';  // line n starts at 20 (n - 1)
  for (size_t at : {30u, 16382u, 32765u, 65533u}) body.replace(at, 6, "NeEdLe");
  body.replace(body.size() - 5, 5, "zqXJV");  // the last bytes, no line end after them
  tree.Text("c/edges.txt", body);
  tree.Text("c/short.txt", "zqxj");
  tree.Text("c/near.txt", std::string(5000, 'z') + std::string(5000, 'q') + "zqxjw zqxj\n");
  tree.Text("c/zidid.lst", "C:\\EDGES.TXT\n");
  const std::string dots(19, '.');
  auto shown = [&](size_t at, const std::string& word) {
    std::string line = dots;
    line.replace(at % 20, word.size(), word);
    return line;
  };
  const std::string expected =
      "C:\\EDGES.TXT\n       2: " + shown(30, "NeEdLe") + "\n     820: " + shown(16382, "NeEdLe") +
      "\n    1639: " + shown(32765, "NeEdLe") + "\n    3277: " + shown(65533, "NeEdLe") + "\n\n";
  for (const std::string vectors : {"", "sse2", "none"}) {
    SCOPED_TRACE("vectors " + vectors);
    struct Case {
      std::string text, path;
      int exitCode;
    } cases[] = {
        {"needle", "C:\\EDGES.TXT", 1},
        {"ZQXJV", "C:\\EDGES.TXT", 1},   // the last bytes of the file
        {"zqxjv.", "C:\\EDGES.TXT", 0},  // would run past the end
        {"zqxjv", "C:\\SHORT.TXT", 0},   // longer than the file
        {"QXJ", "C:\\SHORT.TXT", 1},
        {"zqxjv", "C:\\NEAR.TXT", 0},  // rare bytes everywhere, never the text
        {"ZQXJ ", "C:\\NEAR.TXT", 0},
        {"W ZQXJ", "C:\\NEAR.TXT", 1},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(Run({"-e", c.text, c.path}, vectors).exitCode, c.exitCode)
          << c.text << " in " << c.path;
    }
    Run({"-flox", "NEEDLE", "@zidid.lst"}, vectors);
    EXPECT_EQ(Output(), expected);
    Run({"-floxr", "NeEd", "@zidid.lst"}, vectors);
    EXPECT_EQ(Output(), expected);
    Run({"-floxr", "zqX", "@zidid.lst"}, vectors);
    EXPECT_EQ(Output(), "C:\\EDGES.TXT\n    3500: " + dots.substr(0, 15) + "zqXJV\n\n");
  }
}

// A regular expression that needs a literal is tried only on the lines that hold it; the
// answers are those of the whole expression on the whole file.
TEST_F(Zidid, RegularExpressionsLedByALiteral) {
  tree.Text("c/a.txt",
            "alpha zq one\n"        // 1
            "beta zqxj\n"           // 2
            "zqxjjjv gamma\n"       // 3
            "ZQXJV caps\n"          // 4
            "end zq\n"              // 5
            "x zqxjv\n"             // 6
            "Gamma\n"               // 7
            "tail zq zqxv zqxjv");  // 8, no line end
  tree.Text("c/zidid.lst", "C:\\A.TXT\n");
  struct Case {
    std::string expression, lines;  // the line numbers found, space-separated
  } cases[] = {
      {"zq[x]j+v", "3 6 8"},
      {"^zq", "3"},        // anchored at the line start
      {"zq$", "5"},        // and at its end
      {"(?<=x )zq", "6"},  // looks behind the literal within the line
      {"zq\\b", "1 5 8"},  // a word boundary at a line end
      {"(?i)zqxjv", "4 6 8"},
      {"zq(?i)XJV", "6 8"},  // the literal keeps its case
      {"\\Aalpha", "1"},
      {"zqxjv\\z", "8"},        // the end of the file, not of a line
      {"caps\\nend", "4"},      // a match across a line end
      {"zq[^\\n]*gamma", "3"},  // no literal use when a class matches more
  };
  for (const Case& c : cases) {
    Run({"-floxr", c.expression, "@zidid.lst"});
    std::string found;
    for (const std::string& line : Lines(Output())) {
      const size_t colon = line.find(':');
      if (line.empty() || line[0] != ' ' || colon == std::string::npos) continue;
      found += (found.empty() ? "" : " ") + std::to_string(std::stoul(line.substr(0, colon)));
    }
    EXPECT_EQ(found, c.lines) << c.expression;
  }
}

// A literal on nearly every line without a match is given up for PCRE2 alone part way
// through; the lines found and their numbers stay the same.
TEST_F(Zidid, GivesUpALiteralThatIsTooCommon) {
  std::string text;
  for (int line = 1; line <= 3000; ++line) {
    text += line == 10 || line == 2999 ? "zq 7\n" : "zq no\n";
  }
  tree.Text("c/common.txt", text);
  tree.Text("c/zidid.lst", "C:\\COMMON.TXT\n");
  Run({"-floxr", "zq \\d", "@zidid.lst"});
  EXPECT_EQ(Output(), "C:\\COMMON.TXT\n      10: zq 7\n    2999: zq 7\n\n");
}

// Offsets past 2 GiB: a sparse file whose only text straddles the mark.
TEST_F(Zidid, FindsTextAcrossTheTwoGigabyteMark) {
  const off_t mark = off_t{1} << 31;
  {
    std::ofstream big(tree.Path("c/huge.bin"), std::ios::binary);
    big.seekp(mark - 3);
    big << "NEEDLE\nnext line";
  }
  EXPECT_EQ(Run({"-e", "needle", "C:\\HUGE.BIN"}).exitCode, 1);
  tree.Text("c/zidid.lst", "C:\\HUGE.BIN\n");
  // the line begins with 2 GiB of zero bytes, shown as dots up to the line's width
  const std::string expected = "C:\\HUGE.BIN\n       1: " + std::string(256, '.') + "...\n\n";
  Run({"-flox", "needle", "@zidid.lst"});
  EXPECT_EQ(Output(), expected);
}

// Esc ends the search with 27; Ctrl+C ends it through SIGINT (the caller sees
// Ctrl+Break); the terminal's modes come back either way.
TEST_F(Zidid, EscapeAndCtrlCStopTheSearch) {
  {
    std::ofstream big(tree.Path("c/big.log"), std::ios::binary);
    const std::string line(999, 'x');
    for (int i = 0; i < 16000; ++i) big << line << '\n';  // 16 MB, no match
  }
  {
    std::ofstream list(tree.Path("c/zidid.lst"));
    for (int i = 0; i < 2000; ++i) list << "C:\\BIG.LOG\n";  // long enough to be stopped
  }
  struct Case {
    const char* key;
    bool signalled;
    int code;  // exit code or signal
  } cases[] = {{"\x1b", false, 27}, {"\x03", true, SIGINT}};
  for (const Case& c : cases) {
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(tree.Path("c").c_str()) != 0) _exit(99);
      setenv("KOB_DRIVES", ("C=" + tree.Path("c")).c_str(), 1);
      const std::string program = std::string(KOB_BIN_DIR) + "/zidid.com";
      execl(program.c_str(), program.c_str(), "-flox", "needle", "@zidid.lst", nullptr);
      _exit(98);
    }
    usleep(300 * 1000);
    ASSERT_EQ(write(terminal, c.key, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    termios modes{};
    tcgetattr(terminal, &modes);
    close(terminal);
    ASSERT_EQ(WIFSIGNALED(status), c.signalled) << status;
    EXPECT_EQ(c.signalled ? WTERMSIG(status) : WEXITSTATUS(status), c.code);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
  }
}

}  // namespace
