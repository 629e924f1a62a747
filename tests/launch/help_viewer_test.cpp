// rorevu.com on a terminal: full screen, scrolling, Esc; kob without arguments, and
// kob --help as plain text.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_terminal.h"

namespace {

PtyOptions Options() {
  PtyOptions options;
  options.env = {"KOB_DRIVES=C=/tmp"};
  return options;
}

TEST(HelpViewerTest, ShowsTheBrowserKeysInTheColourAskedScrollsAndLeavesWithEsc) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/rorevu.com", "2", "31"}, Options()));
  ASSERT_TRUE(term.WaitForText("KOB BROWSER KEYS"));
  EXPECT_TRUE(term.AlternateScreen());
  EXPECT_EQ(term.PcAttribute(1, 3), 31);
  EXPECT_FALSE(term.Contains("Alt+Q"));  // the last lines lie below the window
  term.Send(term_keys::kCtrlEnd);
  ASSERT_TRUE(term.WaitForText("Alt+Q"));
  EXPECT_FALSE(term.Contains("MOVING"));
  term.Send(term_keys::kHome);
  ASSERT_TRUE(term.WaitForText("MOVING"));
  term.Send(term_keys::kEsc);
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_FALSE(term.AlternateScreen());
}

TEST(HelpViewerTest, KobWithoutArgumentsShowsTheCommandLineHelpAndEndsWithOne) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob"}, Options()));
  ASSERT_TRUE(term.WaitForText("KOB COMMAND LINE"));
  // the title may come out before the rest of the page
  EXPECT_TRUE(term.WaitForText("PATTERNS"));
  term.Send(term_keys::kEsc);
  EXPECT_EQ(term.WaitExit(), 1);
}

TEST(HelpViewerTest, KobHelpPrintsPlainTextAlsoOnATerminal) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob", "--help"}, Options()));
  // the whole text, to its last line, with no key pressed
  EXPECT_TRUE(term.WaitForText("In the Browser, F1 shows its keys."));
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_FALSE(term.AlternateScreen());
}

}  // namespace
