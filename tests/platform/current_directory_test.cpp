// ChangeDirectory on a drive map of two temporary drives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/current_directory.h"
#include "platform/drives.h"
#include "support/temp_tree.h"

namespace {

// Creates c/WORK and d/TOOLS/BIN, moves the host into c/WORK and maps C and D, so the current
// drive starts as C in \WORK.
class ChangeDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.Directory("c/WORK");
    tree_.Directory("d/TOOLS/BIN");
    ASSERT_EQ(chdir(tree_.Path("c/WORK").c_str()), 0);
    drives_.Map("C=" + tree_.Path("c") + ";D=" + tree_.Path("d"));
  }
  static std::string Current() {
    std::string directory;
    DosGetCurrentDirectory(0, &directory);
    return directory;
  }
  TempTree tree_{"kob-chdir"};
  DriveMap drives_;
};

TEST_F(ChangeDirectoryTest, DriveAndTrailingBackslash) {
  ASSERT_EQ(Current(), "C:\\WORK");
  const char path[] = "D:\\TOOLS\\";
  // The path is passed as a const array, and the next check confirms the call leaves its trailing
  // backslash in place.
  EXPECT_EQ(ChangeDirectory(path), 0);
  EXPECT_STREQ(path, "D:\\TOOLS\\");
  EXPECT_EQ(DosGetCurrentDrive(), 'D');
  EXPECT_EQ(Current(), "D:\\TOOLS");

  // A lower-case drive letter is accepted, and the root stays "C:\" with its backslash.
  EXPECT_EQ(ChangeDirectory("c:\\"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');
  EXPECT_EQ(Current(), "C:\\");

  EXPECT_EQ(ChangeDirectory("WORK\\"), 0);
  EXPECT_EQ(Current(), "C:\\WORK");
  EXPECT_EQ(ChangeDirectory("\\"), 0);
  EXPECT_EQ(Current(), "C:\\");

  // A missing directory or an unmapped drive returns non-zero, and the current drive stays C.
  EXPECT_NE(ChangeDirectory("D:\\NOPE\\"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');  // a failed change keeps the drive
  EXPECT_NE(ChangeDirectory("Q:\\"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 'C');
}

}  // namespace
