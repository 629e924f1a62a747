// The readers on real files of a temporary drive, storing into the program's tables.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "archive/readers.h"
#include "member_list.h"
#include "platform/drives.h"
#include "search/archive_members.h"
#include "search/tables.h"

namespace {

// Each test gets a temporary directory as drive C. InitDrives(true) rereads KOB_DRIVES, and
// TearDown repeats it after unsetting the variable so later tests no longer see that drive.
class ArchiveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kob-archive-XXXXXX";
    base_ = mkdtemp(pattern);
    setenv("KOB_DRIVES", ("C=" + base_).c_str(), 1);
    InitDrives(true);
  }
  void TearDown() override {
    FreeTables();
    system(("rm -rf '" + base_ + "'").c_str());
    unsetenv("KOB_DRIVES");
    InitDrives(true);
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(base_ + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Hands the archive C:\<name> to its reader as the dispatch does.
  void Read(const std::string& name, const char* spec = "*.*") {
    // This is the find record a directory scan would give. Its attributes reach each stored
    // member, with kAttrMember added.
    DosFindRecord found;
    found.name = name;
    found.attributes = kAttrArchive | kAttrReadOnly;
    MemberLister lister = FindMemberLister(name.c_str());
    ASSERT_NE(lister, nullptr) << name;
    MemberRecord member;
    // Members reach the program's tables through kTableSink, and spec is the pattern they must
    // match.
    RunArchiveWalk(("C:\\" + name).c_str(), &member, spec, found, kTableSink, lister);
  }
  // Each stored entry is shown as its directory, which for a member is the archive's path, with
  // the name in brackets.
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (int i = 0; i < Tables().storedCount; ++i) {
      entries.push_back(std::string(EntryDirectory(i)) + "(" + EntryName(i) + ")");
    }
    return entries;
  }

  std::string base_;
};

TEST_F(ArchiveFiles, ChoosesTheReaderByTheLastExtension) {
  EXPECT_EQ(FindMemberLister("TOOLS.ZIP"), ListZipMembers);
  EXPECT_EQ(FindMemberLister("OLD.PAK"), ListArcMembers);
  EXPECT_EQ(FindMemberLister("OLD.ARC"), ListArcMembers);
  EXPECT_EQ(FindMemberLister("A.LZH"), ListLzhMembers);
  EXPECT_EQ(FindMemberLister("A.ZOO"), ListZooMembers);
  EXPECT_EQ(FindMemberLister("LIST.ARJ"), ListArjMembers);
  EXPECT_EQ(FindMemberLister("A.SQZ"), ListSqzMembers);
  EXPECT_EQ(FindMemberLister("A.RAR"), ListRarMembers);
  // Only the last extension counts: BACKUP.2024.ZIP is a zip, while A.ZIP.TXT and a bare ZIP get
  // no reader.
  EXPECT_EQ(FindMemberLister("BACKUP.2024.ZIP"), ListZipMembers);
  EXPECT_EQ(FindMemberLister("ZIP"), nullptr);
  EXPECT_EQ(FindMemberLister("A.ZIP.TXT"), nullptr);
  for (const char* name :
       {"SRC.TAR", "SRC.TGZ", "SRC.TAR.GZ", "SRC.TBZ", "SRC.TAR.BZ2", "SRC.TBZ2", "SRC.TXZ",
        "SRC.TAR.XZ", "SRC.TZST", "SRC.TAR.ZST", "NOTES.TXT.GZ", "PHOTOS.7Z"}) {
    // Tar forms, single compressed files and 7z all go to the library reader. A further extension
    // such as .PART, or a longer one such as .GZIP, gets no reader.
    EXPECT_EQ(FindMemberLister(name), ListLibraryMembers) << name;
  }
  EXPECT_EQ(FindMemberLister("SRC.TAR.GZ.PART"), nullptr);
  EXPECT_EQ(FindMemberLister("A.GZIP"), nullptr);
}

TEST_F(ArchiveFiles, DamageNeverStopsTheNextArchive) {
  ASSERT_TRUE(SetUpTables(100, 20));
  SetSearchDirectory("C:\\");
  std::vector<uint8_t> arj = FixtureBytes("arj_cc_bla.arj");
  // The third header (the second member's) gets a flipped byte: its CRC fails.
  std::vector<uint8_t> broken = arj;
  size_t third = 0;
  // The first 60h EAh is the main header at offset 0. So third stays 0 only if fewer than three
  // ids exist, and the assert catches that.
  for (size_t i = 0, seen = 0; i + 1 < arj.size() && third == 0; ++i) {
    if (arj[i] == 0x60 && arj[i + 1] == 0xEA && ++seen == 3) third = i;
  }
  ASSERT_NE(third, 0u);
  broken[third + 12] ^= 0x40;
  Write("BROKEN.ARJ", broken);
  Write("README.ZIP", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
  Write("GOOD.ZOO", FixtureBytes("zoo_patool_t.zoo"));
  // The broken ARJ, the missing RAR and the false ZIP do not stop the ZOO. The ARJ keeps its first
  // member, and the ZOO gives both of its members.
  Read("BROKEN.ARJ");
  Read("MISSING.RAR");
  Read("README.ZIP");
  Read("GOOD.ZOO");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"C:\\BROKEN.ARJ(test1.xml)", "C:\\GOOD.ZOO(T.TXT)",
                                                 "C:\\GOOD.ZOO(T2.TXT)"}));
  // EntryAt(1) is T.TXT of GOOD.ZOO.
  EXPECT_EQ(EntryAt(1).attributes, kAttrArchive | kAttrReadOnly | kAttrMember);
  EXPECT_EQ(EntryAt(1).size, 2u);
  EXPECT_EQ(Tables().membersFound, 3);
}

TEST_F(ArchiveFiles, AFullTableEndsTheWalkAndStopsLaterReaders) {
  // There is room for two files. The third member of MANY.ZOO overflows, and the flag keeps
  // MORE.LZH from adding any.
  ASSERT_TRUE(SetUpTables(2, 20));
  SetSearchDirectory("C:\\");
  Write("MANY.ZOO", FixtureBytes("zoo_mc3696_cyrillic.zoo"));
  Write("MORE.LZH", FixtureBytes("lzh_lha32_l0.lzh"));
  Read("MANY.ZOO");
  EXPECT_TRUE(Tables().fileTableExceeded);
  EXPECT_EQ(Tables().storedCount, 2);
  EXPECT_EQ(Tables().filesFound, 3);  // the member that overflowed counts, unstored
  Read("MORE.LZH");
  EXPECT_EQ(Tables().filesFound, 3);
}

TEST_F(ArchiveFiles, ReadsLargeFilesInBlocksForwardAndBack) {
  std::vector<uint8_t> bytes(300000);
  // Each byte depends on its position, so a read from a wrong offset shows as a mismatch.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  Write("BIG.BIN", bytes);
  ByteSource source;
  ASSERT_TRUE(OpenFileSource("C:\\BIG.BIN", &source));
  EXPECT_EQ(source.size, bytes.size());
  // The offsets go forward and back. At 299990 only 10 bytes are left, and 262140 reads across
  // 262144, twice 131072.
  for (uint64_t at : {299990ull, 131000ull, 5ull, 262140ull, 131072ull}) {
    SeekTo(&source, at);
    uint8_t got[20] = {};
    size_t expected = std::min<size_t>(20, bytes.size() - at);
    ASSERT_EQ(ReadBytes(&source, got, 20), expected) << at;
    EXPECT_TRUE(std::equal(got, got + expected, bytes.begin() + at)) << at;
  }
  SeekTo(&source, 400000);
  uint8_t byte = 0;
  EXPECT_EQ(ReadBytes(&source, &byte, 1), 0u);
  EXPECT_FALSE(SkipForward(&source, ~0ull));
  CloseSource(&source);
  EXPECT_FALSE(OpenFileSource("C:\\NONE.BIN", &source));
}

}  // namespace
