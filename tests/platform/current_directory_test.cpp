// ChangeDirectory on a drive map of two temporary drives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/current_directory.h"
#include "platform/drives.h"

namespace fs = std::filesystem;

namespace {

class ChangeDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kob-chdir-XXXXXX";
    root_ = mkdtemp(name);
    fs::create_directories(root_ / "c" / "WORK");
    fs::create_directories(root_ / "d" / "TOOLS" / "BIN");
    fs::current_path(root_ / "c" / "WORK");
    setenv("KOB_DRIVES", ("C=" + (root_ / "c").string() + ";D=" + (root_ / "d").string()).c_str(),
           1);
    InitDrives(true);
  }
  void TearDown() override {
    fs::current_path("/");
    fs::remove_all(root_);
  }
  static std::string Current() {
    std::string directory;
    DosGetCurrentDirectory(0, &directory);
    return directory;
  }
  fs::path root_;
};

TEST_F(ChangeDirectoryTest, DriveAndTrailingBackslash) {
  ASSERT_EQ(Current(), "C:\\WORK");
  const char path[] = "D:\\TOOLS\\";
  EXPECT_EQ(ChangeDirectory(path), 0);
  EXPECT_STREQ(path, "D:\\TOOLS\\");
  EXPECT_EQ(DosGetCurrentDrive(), 'D');
  EXPECT_EQ(Current(), "D:\\TOOLS");

  EXPECT_EQ(ChangeDirectory("c:\\"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');
  EXPECT_EQ(Current(), "C:\\");

  EXPECT_EQ(ChangeDirectory("WORK\\"), 0);
  EXPECT_EQ(Current(), "C:\\WORK");
  EXPECT_EQ(ChangeDirectory("\\"), 0);
  EXPECT_EQ(Current(), "C:\\");

  EXPECT_NE(ChangeDirectory("D:\\NOPE\\"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');  // a failed change keeps the drive
  EXPECT_NE(ChangeDirectory("Q:\\"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');
}

}  // namespace
