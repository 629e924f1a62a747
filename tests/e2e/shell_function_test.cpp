// The shell functions of tools/shell: in bash, zsh and fish, kob then G leaves the
// user's own shell in the entry's directory; without the function nothing changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/pty_terminal.h"

namespace {

namespace fs = std::filesystem;

struct Shell {
  const char* name;
  std::vector<std::string> argv;
  const char* function;  // tools/shell/..., or null: kob without the function
};

class ShellFunction : public ::testing::TestWithParam<Shell> {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kob-shell-XXXXXX";
    root_ = mkdtemp(name);
    fs::create_directories(root_ / "c" / "SUB" / "DEEP");
    fs::create_directories(root_ / "home");
    std::ofstream(root_ / "c" / "SUB" / "DEEP" / "A.TXT") << "a";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

bool OnItsOwnRow(const PtyTerminal& term, const std::string& text) {
  for (int row = 0; row < term.Rows(); ++row) {
    std::string line = term.Row(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (line == text) return true;
  }
  return false;
}

// Starts the shell in drive C's root, sources the function (when there is one), runs
// kob with the pattern and leaves the Browser with G on the first entry.
void LeaveWithG(PtyTerminal& term, const Shell& shell, const fs::path& root,
                const std::string& pattern) {
  // scripts/packages.sh installs every shell the functions are written for
  ASSERT_EQ(access(shell.argv[0].c_str(), X_OK), 0) << shell.argv[0] << " is missing";
  PtyOptions options;
  options.directory = (root / "c").string();
  options.env = {"KOB_DRIVES=C=" + (root / "c").string(),
                 "PATH=" KOB_BIN_DIR ":/usr/bin:/bin",
                 "HOME=" + (root / "home").string(),
                 "XDG_CONFIG_HOME=" + (root / "home").string(),
                 "KOB_EMS=",
                 "PS1=$ ",
                 "PROMPT=$ ",
                 "ENV=",
                 "TZ=UTC"};
  ASSERT_TRUE(term.Start(shell.argv, options));
  term.Settle(300);
  if (shell.function != nullptr) {
    term.Send(std::string("source " KOB_SOURCE_DIR "/tools/shell/") + shell.function + "\r");
    term.Settle(300);
  }
  term.Send((shell.function != nullptr ? "kob '" : "command kob '") + pattern + "'\r");
  ASSERT_TRUE(term.WaitForText("[TOT=", 8000)) << term.ScreenText();
  term.Send("G");
  ASSERT_TRUE(term.WaitFor([&] { return !term.AlternateScreen(); }, 5000));
  term.Settle(300);
}

TEST_P(ShellFunction, GLeavesTheShellInTheEntrysDirectory) {
  const Shell& shell = GetParam();
  PtyTerminal term;
  LeaveWithG(term, shell, root_, "*.TXT");
  if (HasFatalFailure()) return;
  term.Send("pwd\r");
  const std::string expected =
      shell.function != nullptr ? (root_ / "c" / "SUB" / "DEEP").string() : (root_ / "c").string();
  EXPECT_TRUE(term.WaitFor([&] { return OnItsOwnRow(term, expected); }, 5000)) << term.ScreenText();
  EXPECT_FALSE(term.Contains("rror")) << term.ScreenText();
  EXPECT_FALSE(term.Contains("No such")) << term.ScreenText();
  term.Send("exit\r");
  term.WaitExit(5000);
}

// Every byte of the directory's name reaches the shell: beside "dir", the directory
// "dir<line feed>x" (DIR_X to kob) is where the shell ends up, not "dir".
TEST_P(ShellFunction, GLeavesTheShellInADirectoryWhoseNameHoldsALineEnd) {
  const Shell& shell = GetParam();
  if (shell.function == nullptr) GTEST_SKIP() << "without the function the shell stays";
  for (const char* name : {"dir", "dir\nx"}) {
    fs::create_directories(root_ / "c" / name);
    std::ofstream(root_ / "c" / name / "F.DAT") << "f";
  }
  PtyTerminal term;
  LeaveWithG(term, shell, root_, "DIR_X\\*.DAT");
  if (HasFatalFailure()) return;
  // "$PWD" in double quotes is the directory, line feed included, in all three shells.
  term.Send("echo \"[$PWD]\"\r");
  const std::string first = "[" + (root_ / "c" / "dir").string();
  EXPECT_TRUE(
      term.WaitFor([&] { return OnItsOwnRow(term, first) && OnItsOwnRow(term, "x]"); }, 5000))
      << term.ScreenText();
  EXPECT_FALSE(OnItsOwnRow(term, first + "]")) << term.ScreenText();
  term.Send("exit\r");
  term.WaitExit(5000);
}

INSTANTIATE_TEST_SUITE_P(
    Shells, ShellFunction,
    ::testing::Values(
        Shell{"Bash", {"/bin/bash", "--norc", "--noprofile", "-i"}, "kob.bash"},
        Shell{"Zsh", {"/usr/bin/zsh", "-f", "-i"}, "kob.zsh"},
        Shell{"Fish", {"/usr/bin/fish", "--no-config", "-i"}, "kob.fish"},
        Shell{"BashWithoutTheFunction", {"/bin/bash", "--norc", "--noprofile", "-i"}, nullptr}),
    [](const ::testing::TestParamInfo<Shell>& test) { return std::string(test.param.name); });

}  // namespace
