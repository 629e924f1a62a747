// An entry keeps naming the host file it was found as, while its directory changes
// behind the Browser's back.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "browser/entry_file.h"
#include "browser/fixture.h"
#include "platform/drives.h"
#include "platform/find.h"

namespace {

namespace fs = std::filesystem;

class EntryFile : public BrowserUnitTest {
 protected:
  void SetUp() override {
    BrowserUnitTest::SetUp();
    char name[] = "/tmp/kob-entry-XXXXXX";
    root_ = mkdtemp(name);
    setenv("KOB_DRIVES", ("C=" + root_.string()).c_str(), 1);
    InitDrives(true);
  }
  void TearDown() override {
    BrowserUnitTest::TearDown();
    fs::remove_all(root_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name) << text;
  }
  // Stores the file as the search does: from its find record.
  void Store(const std::string& dosName) {
    DosFindRecord found;
    ASSERT_EQ(DosFindFirst(("C:\\" + dosName).c_str(), 0, &found), kDosOk);
    ASSERT_EQ(found.name, dosName);
    Add("C:\\", found);
  }
  fs::path root_;
};

TEST_F(EntryFile, FollowsItsFileWhenTheNameTailMoves) {
  Write("Makefile", "first");
  Write("makefile", "second");
  Store("MAKEFILE~1");  // the second host file
  std::string path;
  EXPECT_EQ(EntryFilePath(0, &path), 0);
  EXPECT_EQ(path, "C:\\MAKEFILE~1");

  // the first file goes: the second one is MAKEFILE now, and the entry follows it
  fs::remove(root_ / "Makefile");
  EXPECT_EQ(EntryFilePath(0, &path), 0);
  EXPECT_EQ(path, "C:\\MAKEFILE");
}

TEST_F(EntryFile, AnotherFileUnderTheSameNameIsNotTheEntrysFile) {
  Write("Makefile", "first");
  Write("makefile", "second");
  Store("MAKEFILE~1");
  // a new file replaces the entry's file under its host name
  Write("replacement", "third");
  fs::rename(root_ / "replacement", root_ / "makefile");
  std::string path;
  EXPECT_EQ(EntryFilePath(0, &path), kDosFileNotFound);
  EXPECT_EQ(path, "C:\\MAKEFILE~1");

  Store("MAKEFILE");
  fs::remove(root_ / "Makefile");
  EXPECT_EQ(EntryFilePath(1, &path), kDosFileNotFound);
}

TEST_F(EntryFile, AMemberIsActedOnThroughItsArchive) {
  Write("TOOLS (1).ZIP", "not really a zip");
  DosFindRecord archive;
  ASSERT_EQ(DosFindFirst("C:\\TOOLS (1).ZIP", 0, &archive), kDosOk);
  SetSearchDirectory("C:\\");
  MemberRecord member;
  member.name = "README.TXT";
  AddArchiveMember(archive, member);
  std::string path;
  EXPECT_EQ(EntryFilePath(0, &path), 0);
  EXPECT_EQ(path, "C:\\TOOLS (1).ZIP");
  fs::remove(root_ / "TOOLS (1).ZIP");
  EXPECT_EQ(EntryFilePath(0, &path), kDosFileNotFound);
}

}  // namespace
