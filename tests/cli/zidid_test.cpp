// ZIDID.COM, the outside text searcher, run as kob runs it.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "cli_run.h"

namespace {

class Zidid : public ::testing::Test {
 protected:
  void SetUp() override { tree.Directory("c"); }
  RunResult Run(const std::vector<std::string>& arguments) {
    return RunProgram("zidid.com", arguments, tree.Path("c"),
                      {{"KOB_DRIVES", "C=" + tree.Path("c")}});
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
