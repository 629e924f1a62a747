// The exit handler's own steps: the "No files found." line, the resources given back and
// the directory the Browser asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/search_stage.h"
#include "ems/expanded_memory.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "search/tables.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary tree with drives C and D mapped onto it, starts in C:\WORK, and
// has run memory set up with the exit handler armed, so the handler has resources to give back.
class ExitHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kob-exit-XXXXXX";
    root_ = mkdtemp(name);
    fs::create_directories(root_ / "c" / "WORK");
    fs::create_directories(root_ / "d" / "TOOLS");
    fs::current_path(root_ / "c" / "WORK");
    setenv("KOB_DRIVES", ("C=" + (root_ / "c").string() + ";D=" + (root_ / "d").string()).c_str(),
           1);
    InitDrives(true);
    gRun = RunValues{};
    gRun.maxFiles = 10;
    gRun.maxDirectories = 10;
    // Without run memory, the checks that tables and screen buffers are null afterwards would
    // prove nothing.
    ASSERT_TRUE(SetUpRunMemory());
    gRun.exitHandlerArmed = true;
  }
  void TearDown() override {
    gRun = RunValues{};
    // The tree can only be removed after leaving it, since the tests make a directory inside it
    // current.
    fs::current_path("/");
    fs::remove_all(root_);
  }
  std::string Run(int exitCode, int* code) {
    ::testing::internal::CaptureStdout();
    *code = RunExitHandler(exitCode);
    // The console is flushed before the capture ends, so that buffered output counts.
    ConsoleFlush();
    return ::testing::internal::GetCapturedStdout();
  }
  fs::path root_;
};

TEST_F(ExitHandler, NothingFoundIsReportedAndEverythingGivenBack) {
  gRun.noFilesFound = true;
  int code = 0;
  EXPECT_EQ(Run(1, &code), "\nNo files found.\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Tables().entries, nullptr);
  EXPECT_EQ(gScreenBuffers.first, nullptr);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');
}

TEST_F(ExitHandler, GoLeavesTheUserInTheChosenDirectory) {
  gRun.exitRequest.key = 'G';
  gRun.exitRequest.directory = "D:\\TOOLS\\";
  int code = 1;
  EXPECT_EQ(Run(0, &code), "");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(DosGetCurrentDrive(), 'D');
  std::string directory;
  DosGetCurrentDirectory(0, &directory);
  // The requested directory is entered without its trailing backslash.
  EXPECT_EQ(directory, "D:\\TOOLS");
}

TEST_F(ExitHandler, OtherKeysChangeNothing) {
  // Escape, like any key but 'G', leaves the start drive current.
  gRun.exitRequest.key = 0x1B;
  gRun.exitRequest.directory = "D:\\TOOLS\\";
  int code = 1;
  Run(0, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');
}

TEST_F(ExitHandler, NoDuplicatesEndsAtOnceWithOne) {
  gRun.noDuplicatesFound = true;
  gRun.exitRequest.key = 'G';
  gRun.exitRequest.directory = "D:\\TOOLS\\";
  int code = 0;
  EXPECT_EQ(Run(0, &code), "\nNo duplicates found.\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');
  EXPECT_EQ(Tables().entries, nullptr);
  // once run, it does nothing more
  EXPECT_EQ(Run(0, &code), "");
  EXPECT_EQ(code, 0);
}

}  // namespace
