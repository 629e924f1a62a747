// kob on a terminal during a search: the progress line, what follows it, and Ctrl+C
// while the outside text searcher runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "config/config.h"
#include "support/pty_terminal.h"

namespace fs = std::filesystem;

namespace {

class SearchProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kob-progress-XXXXXX";
    root_ = mkdtemp(name);
    fs::create_directories(root_ / "c" / "sub");
    std::ofstream(root_ / "c" / "a.txt") << "alpha\n";
    std::ofstream(root_ / "c" / "sub" / "b.txt") << "beta\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  PtyOptions Options() const {
    PtyOptions options;
    options.directory = (root_ / "c").string();
    options.env = {"KOB_DRIVES=C=" + (root_ / "c").string(), "KOB_TODAY=2026-12-12", "TZ=UTC",
                   "TMPDIR=" + root_.string()};
    return options;
  }
  // The row that begins with text, or -1.
  static int RowStarting(const PtyTerminal& term, const std::string& text) {
    for (int row = 0; row < term.Rows(); ++row) {
      if (term.Row(row).rfind(text, 0) == 0) return row;
    }
    return -1;
  }

  fs::path root_;
};

// Before the first hit the count reads 0, and "No files found." stands on the line right
// below the progress line.
TEST_F(SearchProgress, CountIsZeroBeforeTheFirstHitAndNothingFoundFollowsDirectly) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob", "*.TXT", "/Tzzz"}, Options()));
  EXPECT_EQ(term.WaitExit(10000), 1);
  const int progress = RowStarting(term, "SEARCHING DRIVE C, FILES FOUND=");
  ASSERT_GE(progress, 0) << term.ScreenText();
  EXPECT_EQ(term.Row(progress).substr(0, 40), "SEARCHING DRIVE C, FILES FOUND= 0       ")
      << term.ScreenText();
  EXPECT_EQ(RowStarting(term, "Drives to be searched are:C"), progress - 1) << term.ScreenText();
  EXPECT_EQ(RowStarting(term, "No files found."), progress + 1) << term.ScreenText();
}

// Ctrl+C on the terminal while the searcher runs stops the search as Esc does: the
// program ends with 1 and the file the searcher was asked about is no hit.
TEST_F(SearchProgress, CtrlCDuringTheTextSearchStopsIt) {
  const fs::path searcher = root_ / "c" / "wait.com";
  std::ofstream(searcher) << "#!/bin/sh\n: > \"$0.started\"\nsleep 30\nexit 1\n";
  chmod(searcher.c_str(), 0755);
  ConfigBlock block;
  SetConfigDefaults(&block);
  SetConfigText(&block, kCfgTextSearcher, "C:\\WAIT.COM");
  std::ofstream(root_ / "c" / "KOB.CFG", std::ios::binary)
      .write(reinterpret_cast<const char*>(block.bytes), kConfigSize);
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob", "*.TXT", "/Tx"}, Options()));
  ASSERT_TRUE(term.WaitFor([&] { return fs::exists(root_ / "c" / "wait.com.started"); }, 10000));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(5000), 1) << term.ScreenText();
  EXPECT_FALSE(term.Contains("A.TXT")) << term.ScreenText();
  EXPECT_FALSE(term.Contains("No files found")) << term.ScreenText();
}

// The ZIDID.COM that comes with kob searches inside kob: a key pressed meanwhile stops
// the walk as it does between directories (the hits so far are shown), and Esc or
// Ctrl+C stops the search as the searcher's own stop does (the program ends with 1).
TEST_F(SearchProgress, KeysDuringTheSearchInsideKob) {
  std::ofstream(root_ / "c" / "a.txt") << "a needle\n";
  {
    // a large sparse file below, searched after the files of the start directory
    std::ofstream huge(root_ / "c" / "sub" / "huge.txt", std::ios::binary);
    huge.seekp((off_t{64} << 30) - 8);
    huge << "needle\n";
  }
  struct Case {
    const char* key;
    int exitCode;  // -2: still running, the Browser open
  } cases[] = {{"x", -2}, {"\x1b", 1}, {"\x03", 1}};
  for (const Case& c : cases) {
    PtyTerminal term;
    ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob", "*.TXT", "/Tneedle"}, Options()));
    ASSERT_TRUE(term.WaitFor([&] { return RowStarting(term, "SEARCHING DRIVE C,") >= 0; }, 10000))
        << term.ScreenText();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    term.Send(c.key);
    if (c.exitCode == 1) {
      EXPECT_EQ(term.WaitExit(10000), 1) << c.key << term.ScreenText();
      EXPECT_FALSE(term.Contains("No files found")) << term.ScreenText();
      continue;
    }
    ASSERT_TRUE(term.WaitFor([&] { return term.Row(0).find("[TOT=") != std::string::npos; }, 10000))
        << term.ScreenText();
    EXPECT_NE(term.Row(0).find("[TOT=9]"), std::string::npos) << term.ScreenText();  // A.TXT only
    EXPECT_FALSE(term.Contains("HUGE")) << term.ScreenText();
  }
}

}  // namespace
