/*
 * Tests for the found-file table: SetUpTables sizes fixed tables, or SetUpGrowingTables makes ones
 * without a limit, then AddFoundFile and AddArchiveMember append entries. A run of consecutive
 * entries from one directory shares a single directory string, and an archive member's directory
 * ends in the archive's name. Each add also updates filesFound, membersFound, bytesFound and
 * diskBytesFound, and sets fileTableExceeded or directoryTableExceeded once a limit or the name
 * pool runs out. After that, the search stops. The tests also check the order index, ShortenTable,
 * and run memory set up without an expanded-memory manager.
 */
#include "search/tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/search_stage.h"
#include "ems/expanded_memory.h"
#include "search/progress.h"

namespace {

// The date and time are fixed so that tests can compare an entry's stored fields against them.
DosFindRecord Found(const std::string& name, uint64_t size = 100,
                    uint8_t attributes = kAttrArchive) {
  DosFindRecord record;
  record.name = name;
  record.size = size;
  record.attributes = attributes;
  record.date = PackDosDate(1996, 3, 14);
  record.time = PackDosTime(12, 30, 10);
  return record;
}

MemberRecord Member(const std::string& name, uint64_t size = 10) {
  MemberRecord member;
  member.name = name;
  member.size = size;
  member.date = PackDosDate(1995, 12, 31);
  return member;
}

// Every test starts with 3000 files and 300 directories, and Make replaces the tables when a test
// needs other limits. TearDown also clears the progress callback so that none is left behind for
// the next test.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(3000, 300); }
  void TearDown() override {
    FreeTables();
    SetProgressCountRefresh(nullptr);
  }
  void Make(int maxFiles, int maxDirectories) {
    ASSERT_TRUE(SetUpTables(maxFiles, maxDirectories));
  }
};

// With room for one file, the second hit sets fileTableExceeded and is still counted. Every later
// add is then ignored, so filesFound stays at 2.
TEST_F(TablesTest, OneFileTableKeepsTheFirstHitOnly) {
  Make(1, 300);
  SetSearchDirectory("C:\\");
  AddFoundFile(Found("A.TXT", 5), false);
  EXPECT_FALSE(Tables().fileTableExceeded);
  AddFoundFile(Found("B.TXT", 7), false);
  EXPECT_TRUE(Tables().fileTableExceeded);
  EXPECT_EQ(Tables().storedCount, 1);
  EXPECT_EQ(Tables().filesFound, 2);  // the overflowing hit is counted, not listed
  EXPECT_STREQ(EntryName(0), "A.TXT");
  AddFoundFile(Found("C.TXT"), false);  // the search has stopped: nothing more moves
  EXPECT_EQ(Tables().filesFound, 2);
}

TEST_F(TablesTest, ArchiveBetweenFilesOfOneDirectoryGivesThreeDirEntries) {
  SetSearchDirectory("C:\\X\\");
  AddFoundFile(Found("ONE.TXT", 1000), false);
  AddFoundFile(Found("TWO.TXT", 2000), true);
  AddArchiveMember(Found("A.ZIP", 500, kAttrReadOnly), Member("README.TXT", 300));
  AddArchiveMember(Found("A.ZIP", 500, kAttrReadOnly), Member(""));
  AddFoundFile(Found("THREE.TXT", 4000), false);

  const FileTable& t = Tables();
  ASSERT_EQ(t.storedCount, 4);
  EXPECT_EQ(t.lastDirectory, 2);
  const char* expected[] = {"C:\\X\\", "C:\\X\\", "C:\\X\\A.ZIP", "C:\\X\\"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(EntryDirectory(i), expected[i]) << i;
  EXPECT_EQ(t.names[0].directory, t.names[1].directory);
  EXPECT_NE(t.names[1].directory, t.names[3].directory);

  // The member takes its own size and date, not the archive's 500 bytes.
  EXPECT_EQ(EntryAt(2).attributes, 0x41);  // a member of a read-only archive
  EXPECT_EQ(EntryAt(2).size, 300u);
  EXPECT_EQ(EntryAt(2).date, PackDosDate(1995, 12, 31));
  EXPECT_EQ(EntryAt(1).flags, kFlagDescription);
  EXPECT_EQ(EntryAt(0).flags, 0);
  EXPECT_EQ(EntryAt(0).attributes, kAttrArchive);
  EXPECT_EQ(EntryAt(0).time, PackDosTime(12, 30, 10));

  EXPECT_EQ(t.filesFound, 4);
  EXPECT_EQ(t.membersFound, 1);
  EXPECT_EQ(t.bytesFound, 7300u);
  EXPECT_EQ(t.diskBytesFound, 7000u);
  // Each add puts its own index into the next order slot, so the order starts out as the identity.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(OrderIndex()[i], i);
}

// The name is 240 + 7 = 247 characters and the size is above 32 bits. Both must come back
// unchanged.
TEST_F(TablesTest, RootAndLongNamesAndSizesStayWhole) {
  SetSearchDirectory("D:\\");
  const std::string longName = std::string(240, 'N') + ".TAR.GZ";
  AddFoundFile(Found(longName, 6000000000ull), false);
  EXPECT_STREQ(EntryDirectory(0), "D:\\");
  EXPECT_EQ(EntryName(0), longName);
  EXPECT_EQ(EntryAt(0).size, 6000000000ull);
  EXPECT_EQ(Tables().bytesFound, 6000000000ull);
}

// A limit of 300 directories stores indices 0 to 300. Only the 302nd directory (d == 301) is
// refused, and its file is dropped with it.
TEST_F(TablesTest, ThreeHundredDirectoriesHoldThreeHundredAndOneStrings) {
  for (int d = 0; d < 302; ++d) {
    SetSearchDirectory("C:\\D" + std::to_string(d) + "\\");
    AddFoundFile(Found("F.TXT"), false);
    EXPECT_EQ(Tables().directoryTableExceeded, d == 301) << d;
  }
  EXPECT_EQ(Tables().lastDirectory, 300);
  EXPECT_EQ(Tables().storedCount, 301);  // no entry without its directory
  EXPECT_STREQ(EntryDirectory(300), "C:\\D300\\");
  // a further file of the newest stored directory still has its place
  SetSearchDirectory("C:\\D300\\");
  AddFoundFile(Found("G.TXT"), false);
  EXPECT_EQ(Tables().storedCount, 302);
  EXPECT_STREQ(EntryDirectory(301), "C:\\D300\\");
}

// The callback sees every hit, including the third one that overflows a two-file table.
TEST_F(TablesTest, ProgressCountFollowsFilesFound) {
  static std::vector<int> shown;
  shown.clear();
  SetProgressCountRefresh([](int filesFound) { shown.push_back(filesFound); });
  Make(2, 300);
  SetSearchDirectory("C:\\");
  for (const char* name : {"A", "B", "C"}) AddFoundFile(Found(name), false);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
}

// ShortenTable(2) keeps the entries named by the first two order slots, C and A. So bytesFound
// becomes 100 + 1 = 101.
TEST_F(TablesTest, DuplicateFinderShortensToTheFrontOfTheOrder) {
  SetSearchDirectory("C:\\");
  AddFoundFile(Found("A", 1), false);
  AddFoundFile(Found("B", 10), false);
  AddFoundFile(Found("C", 100), false);
  OrderIndex()[0] = 2;
  OrderIndex()[1] = 0;
  ShortenTable(2);
  EXPECT_EQ(Tables().storedCount, 2);
  EXPECT_EQ(Tables().bytesFound, 101u);
}

TEST_F(TablesTest, FullNamePoolStopsTheTableCleanly) {
  // Ten directories of a thousand characters take more of the pool than its budget for
  // them, so long names then run into the pool's limit before max files is reached.
  Make(100, 10);
  for (int d = 0; d < 10; ++d) {
    SetSearchDirectory("C:\\" + std::string(996, static_cast<char>('A' + d)) + "\\");
    AddFoundFile(Found("F.TXT"), false);
  }
  const std::string longName(250, 'N');
  int added = 0;
  while (!Tables().fileTableExceeded && added < 100) {
    AddFoundFile(Found(longName + std::to_string(added % 10) + ".TXT"), false);
    ++added;
  }
  // filesFound counts every offered hit, both the 10 first files and all the long names, stored or
  // not.
  EXPECT_TRUE(Tables().fileTableExceeded);
  EXPECT_LT(Tables().storedCount, 100);
  EXPECT_EQ(Tables().filesFound, 10 + added);
  const int last = Tables().storedCount - 1;
  EXPECT_EQ(std::string(EntryName(last)).substr(0, 250), longName);
  // The last stored entry lies in the tenth directory: 3 + 996 + 1 = 1000 characters.
  EXPECT_EQ(std::string(EntryDirectory(last)).size(), 1000u);
}

TEST_F(TablesTest, DirectoryThatDoesNotFitThePoolIsRefused) {
  Make(10, 10);  // a pool of 11 * 256 + 11 * 320 bytes
  SetSearchDirectory("C:\\" + std::string(7000, 'D') + "\\");
  AddFoundFile(Found("F.TXT"), false);
  // Refusing a directory stores neither the directory nor its file, so lastDirectory keeps its
  // empty value of -1.
  EXPECT_TRUE(Tables().directoryTableExceeded);
  EXPECT_EQ(Tables().storedCount, 0);
  EXPECT_EQ(Tables().lastDirectory, -1);
  SetSearchDirectory("C:\\");
  AddFoundFile(Found("G.TXT"), false);  // a short one still has room
  EXPECT_EQ(Tables().storedCount, 1);
  EXPECT_STREQ(EntryDirectory(0), "C:\\");
}

// A negative limit fails and leaves no entries allocated. Zero limits are accepted, but the first
// file already overflows.
TEST(TablesSetUp, NegativeLimitsAreRefused) {
  EXPECT_FALSE(SetUpTables(-1, 300));
  EXPECT_FALSE(SetUpTables(10, -5));
  EXPECT_EQ(Tables().entries, nullptr);
  ASSERT_TRUE(SetUpTables(0, 0));
  SetSearchDirectory("C:\\");
  AddFoundFile(Found("A"), false);
  EXPECT_TRUE(Tables().fileTableExceeded);
  EXPECT_EQ(Tables().storedCount, 0);
  FreeTables();
}

}  // namespace

namespace {

// No expanded-memory manager in this program.
const int kNoManager = unsetenv("KOB_EMS");

// Without a manager, both screen buffers are ordinary blocks that can be written from end to end.
// With maxDirectories 2, directories 0 to 2 fit and the fourth one is refused.
TEST(WorkMemoryWithoutManager, ScreenBuffersAreFarBlocksAndTheConfigurationBoundsDirectories) {
  ASSERT_EQ(kNoManager, 0);
  gRun.maxFiles = 5;
  gRun.maxDirectories = 2;
  ASSERT_TRUE(SetUpRunMemory());
  EXPECT_FALSE(gExpandedMemory.inUse);
  EXPECT_EQ(gRun.maxDirectories, 2);
  ASSERT_NE(gScreenBuffers.first, nullptr);
  ASSERT_NE(gScreenBuffers.second, nullptr);
  std::memset(gScreenBuffers.first, 1, kScreenBufferSize);
  std::memset(gScreenBuffers.second, 2, kScreenBufferSize);
  EXPECT_EQ(gScreenBuffers.first[kScreenBufferSize - 1], 1);
  for (const char* d : {"C:\\A\\", "C:\\B\\", "C:\\C\\", "C:\\D\\"}) {
    SetSearchDirectory(d);
    AddFoundFile(Found("F"), false);
  }
  EXPECT_TRUE(Tables().directoryTableExceeded);
  EXPECT_EQ(Tables().lastDirectory, 2);
  FreeTables();
  ReleaseExpandedMemory();
  // ReleaseExpandedMemory also frees the screen buffers and sets them back to null.
  EXPECT_EQ(gScreenBuffers.first, nullptr);
}

}  // namespace

namespace {

// Without KOB.CFG: more entries and directories than 16 bits count, names in more than
// one block of the pool.
TEST(GrowingTables, HoldEveryHitBeyondSixteenBits) {
  // 70000 entries and directories pass the 16-bit limit. Every seventh index, starting at 0, is an
  // archive member, which gives (70000 + 6) / 7 = 10000 members.
  ASSERT_TRUE(SetUpGrowingTables());
  constexpr int kCount = 70000;
  for (int i = 0; i < kCount; ++i) {
    SetSearchDirectory("C:\\D" + std::to_string(i) + "\\");
    if (i % 7 == 0) {
      AddArchiveMember(Found("A.ZIP"), Member("M" + std::to_string(i), i));
    } else {
      AddFoundFile(Found("FILE" + std::to_string(i) + ".TXT", i), false);
    }
  }
  const FileTable& t = Tables();
  EXPECT_FALSE(t.fileTableExceeded);
  EXPECT_FALSE(t.directoryTableExceeded);
  EXPECT_EQ(t.storedCount, kCount);
  EXPECT_EQ(t.lastDirectory, kCount - 1);
  EXPECT_EQ(t.membersFound, (kCount + 6) / 7);
  // Indices 65535 and 65536 sit on either side of the 16-bit boundary.
  for (int i : {0, 1, 65535, 65536, kCount - 1}) {
    EXPECT_EQ(OrderIndex()[i], static_cast<OrderSlot>(i));
    EXPECT_EQ(EntryAt(i).size, static_cast<uint64_t>(i));
    const bool member = i % 7 == 0;
    EXPECT_EQ(std::string(EntryName(i)),
              (member ? "M" : "FILE") + std::to_string(i) + (member ? "" : ".TXT"));
    EXPECT_EQ(std::string(EntryDirectory(i)),
              "C:\\D" + std::to_string(i) + (member ? "\\A.ZIP" : "\\"));
  }
  FreeTables();
  // a configured limit binds again afterwards
  ASSERT_TRUE(SetUpTables(1, 1));
  EXPECT_FALSE(Tables().growing);
  SetSearchDirectory("C:\\");
  AddFoundFile(Found("A"), false);
  AddFoundFile(Found("B"), false);
  EXPECT_TRUE(Tables().fileTableExceeded);
  FreeTables();
}

}  // namespace
