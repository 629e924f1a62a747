// kob on a terminal: the display is checked before the search, and the list reaches the
// terminal; with standard output redirected the terminal is no display and never refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/pty_terminal.h"

namespace fs = std::filesystem;

namespace {

// Fixture for each test: a fresh temporary tree holding one file, C:\DOCS\A.TXT, which TearDown
// removes with everything under it.
class DriverScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the template must be a writable array, not a
    // string literal.
    char name[] = "/tmp/kob-screen-XXXXXX";
    root_ = mkdtemp(name);
    fs::create_directories(root_ / "c" / "DOCS");
    std::ofstream(root_ / "c" / "DOCS" / "A.TXT") << "text";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Sets the terminal size, and maps drive C to root_/c, which is also the working directory; the
  // date and time zone are fixed.
  PtyOptions Options(int rows, int columns) const {
    PtyOptions options;
    options.rows = rows;
    options.columns = columns;
    options.directory = (root_ / "c").string();
    options.env = {"KOB_DRIVES=C=" + (root_ / "c").string(), "KOB_TODAY=2026-12-12",
                   "KOB_EMS=", "TZ=UTC"};
    return options;
  }

  fs::path root_;
};

TEST_F(DriverScreen, NarrowOrLowTerminalIsRefusedBeforeTheSearch) {
  PtyTerminal term;
  // Both 70 columns and 24 rows fall short of the 80x25 minimum.
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob", "*.TXT"}, Options(24, 70)));
  EXPECT_EQ(term.WaitExit(), 1);
  // the message is wider than this terminal: it wraps
  EXPECT_TRUE(term.Contains("KOB needs a terminal of at least 80 columns and 25 rows"))
      << term.ScreenText();
  EXPECT_TRUE(term.Contains("70x24)."));
  // The refusal comes before anything of the search, so none of its output may appear.
  EXPECT_FALSE(term.Contains("Drives to be searched are:"));
  EXPECT_FALSE(term.Contains("SEARCHING"));
  EXPECT_FALSE(term.Contains("A.TXT"));
}

TEST_F(DriverScreen, FullSizeTerminalSearchesAndBrowsesTheHits) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob", "*.TXT"}, Options(25, 80)));
  ASSERT_TRUE(term.WaitForText("C:\\DOCS\\")) << term.ScreenText();
  EXPECT_TRUE(term.AlternateScreen());
  term.Send(term_keys::kEsc);
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_TRUE(term.Contains("Drives to be searched are:C")) << term.ScreenText();
  EXPECT_FALSE(term.AlternateScreen());
  EXPECT_TRUE(term.CursorVisible());
}

TEST_F(DriverScreen, RedirectedListIsWrittenWhateverTheTerminalsSize) {
  PtyTerminal term;
  const std::string list = (root_ / "list").string();
  PtyOptions options = Options(24, 70);
  options.env.push_back("MONO=1");
  // In sh -c, "$0" is the kob binary and "$1" is the list path; exec puts kob in the shell's
  // place, so WaitExit sees kob's own exit code. The quotes around *.TXT stop the shell from
  // expanding the pattern.
  ASSERT_TRUE(term.Start(
      {"/bin/sh", "-c", "exec \"$0\" '*.TXT' > \"$1\"", KOB_BIN_DIR "/kob", list}, options));
  EXPECT_EQ(term.WaitExit(), 0);
  // With standard output going to the file, the drives line still reaches the terminal.
  EXPECT_TRUE(term.Contains("Drives to be searched are:C")) << term.ScreenText();
  EXPECT_FALSE(term.Contains("KOB needs a terminal"));
  std::ostringstream text;
  text << std::ifstream(list).rdbuf();
  EXPECT_NE(text.str().find("C:\\DOCS\\A.TXT\n"), std::string::npos) << text.str();
}

}  // namespace
