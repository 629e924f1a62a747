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

TEST_P(ShellFunction, GLeavesTheShellInTheEntrysDirectory) {
  const Shell& shell = GetParam();
  // scripts/packages.sh installs every shell the functions are written for
  ASSERT_EQ(access(shell.argv[0].c_str(), X_OK), 0) << shell.argv[0] << " is missing";
  PtyTerminal term;
  PtyOptions options;
  options.directory = (root_ / "c").string();
  options.env = {"KOB_DRIVES=C=" + (root_ / "c").string(),
                 "PATH=" KOB_BIN_DIR ":/usr/bin:/bin",
                 "HOME=" + (root_ / "home").string(),
                 "XDG_CONFIG_HOME=" + (root_ / "home").string(),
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
  term.Send(shell.function != nullptr ? "kob '*.TXT'\r" : "command kob '*.TXT'\r");
  ASSERT_TRUE(term.WaitForText("[TOT=", 8000)) << term.ScreenText();
  term.Send("G");
  ASSERT_TRUE(term.WaitFor([&] { return !term.AlternateScreen(); }, 5000));
  term.Settle(300);
  term.Send("pwd\r");
  const std::string expected =
      shell.function != nullptr ? (root_ / "c" / "SUB" / "DEEP").string() : (root_ / "c").string();
  EXPECT_TRUE(term.WaitFor([&] { return OnItsOwnRow(term, expected); }, 5000)) << term.ScreenText();
  EXPECT_FALSE(term.Contains("rror")) << term.ScreenText();
  EXPECT_FALSE(term.Contains("No such")) << term.ScreenText();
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
