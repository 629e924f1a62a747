// An entry keeps naming the host file it was found as, while its directory changes
// behind the Browser's back.
#include <sys/stat.h>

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

TEST_F(EntryFile, AFileChangedOrTakingTheInodeIsAnotherFile) {
  Write("report.txt", "the figures");
  Store("REPORT.TXT");
  std::string path;
  ASSERT_EQ(EntryFilePath(0, &path), 0);

  // the same inode with another content: not the file the search saw
  Write("report.txt", "precious text of another length");
  EXPECT_EQ(EntryFilePath(0, &path), kDosFileNotFound);
  EXPECT_EQ(path, "C:\\REPORT.TXT");

  // a record whose stamp differs from the file's, with its name, device and inode
  DosFindRecord found;
  ASSERT_EQ(DosFindFirst("C:\\REPORT.TXT", 0, &found), kDosOk);
  found.id.stamp ^= 1;
  Add("C:\\", found);
  EXPECT_EQ(EntryFilePath(1, &path), kDosFileNotFound);

  // the file deleted and others made until one takes its inode (ext4 and tmpfs give it
  // to the next file at once): under another name it is never the entry's file
  Store("REPORT.TXT");
  struct stat status;
  ASSERT_EQ(stat((root_ / "report.txt").c_str(), &status), 0);
  fs::remove(root_ / "report.txt");
  for (int i = 0; i < 20; ++i) {
    const fs::path next = root_ / ("new" + std::to_string(i) + ".doc");
    Write(next.filename(), "precious");
    struct stat now;
    ASSERT_EQ(stat(next.c_str(), &now), 0);
    if (now.st_ino == status.st_ino) break;
  }
  EXPECT_EQ(EntryFilePath(2, &path), kDosFileNotFound);
  EXPECT_EQ(path, "C:\\REPORT.TXT");
}

TEST_F(EntryFile, TheBrowsersOwnChangeRenewsTheIdentityOfEveryEntryOfTheFile) {
  // two members of one archive, stored with an identity the file no longer has (as after
  // an attribute change where the change time stands in for the birth time)
  Write("TOOLS.ZIP", "not really a zip");
  DosFindRecord archive;
  ASSERT_EQ(DosFindFirst("C:\\TOOLS.ZIP", 0, &archive), kDosOk);
  archive.id.stamp ^= 1;
  SetSearchDirectory("C:\\");
  for (const char* name : {"A.TXT", "B.TXT"}) {
    MemberRecord member;
    member.name = name;
    AddArchiveMember(archive, member);
  }
  std::string path;
  ASSERT_EQ(EntryFilePath(0, &path), kDosFileNotFound);
  RenewEntryIdentity(0, "C:\\TOOLS.ZIP");
  EXPECT_EQ(EntryFilePath(0, &path), 0);
  EXPECT_EQ(EntryFilePath(1, &path), 0);
  EXPECT_EQ(path, "C:\\TOOLS.ZIP");

  // another file at the path is not renewed into the entry's
  archive.id.inode ^= 1;
  Add("C:\\", archive);
  RenewEntryIdentity(2, "C:\\TOOLS.ZIP");
  EXPECT_EQ(EntryFilePath(2, &path), kDosFileNotFound);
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
