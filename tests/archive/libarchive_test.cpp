#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "member_list.h"
#include "platform/dos_types.h"

namespace {

class LibraryReader : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

// A tar compressed by gzip, written in memory by the archive library: `count` members
// of `size` zero bytes each.
std::vector<uint8_t> ZeroTarGz(int count, size_t size) {
  std::vector<uint8_t> out(64 * 1024 * 1024);
  size_t used = 0;
  archive* writer = archive_write_new();
  archive_write_set_format_pax_restricted(writer);
  archive_write_add_filter_gzip(writer);
  archive_write_open_memory(writer, out.data(), out.size(), &used);
  std::vector<char> zeros(size);
  for (int i = 0; i < count; ++i) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, ("zero" + std::to_string(i) + ".dat").c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(size));
    archive_write_header(writer, entry);
    archive_write_data(writer, zeros.data(), zeros.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  out.resize(used);
  return out;
}

TEST_F(LibraryReader, ListsTarCompressedTarAnd7z) {
  const std::vector<std::string> names = {"A VERY LONG MEMBER NAME.TEXT",
                                          "GR\x81\xE1"
                                          "E.TXT",
                                          "README.TXT"};
  for (const char* file : {"tar_gnu_tree.tar", "tar_pax_tree.tar.gz", "tar_tree.tar.xz",
                           "tar_tree.tar.bz2", "tar_tree.tar.zst", "7z_tree.7z"}) {
    auto listed = ListMembers(ListLibraryMembers, FixtureBytes(file));
    std::vector<std::string> got;
    for (const Listed& m : listed) got.push_back(m.name);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, names) << file;
    for (const Listed& m : listed) {
      EXPECT_EQ(Stamp(m.date, m.time), Stamp(PackDosDate(2021, 3, 4), PackDosTime(5, 6, 8)))
          << file << " " << m.name;
      EXPECT_EQ(m.size, m.name == "README.TXT" ? 12u : m.name[0] == 'A' ? 3000u : 6u) << file;
    }
  }
  EXPECT_EQ(ListNames(ListLibraryMembers, FixtureBytes("7z_tree.7z"), "R*.*"),
            std::vector<std::string>{"README.TXT"});
  // A full table ends the walk right after the member that filled it.
  EXPECT_EQ(ListMembers(ListLibraryMembers, FixtureBytes("tar_many.tar.gz"), "*.*", 5).size(), 5u);
}

TEST_F(LibraryReader, ListsWhatCameBeforeDamage) {
  // A cut .tar.gz: the members of the stream before the cut are listed. (The library
  // decompresses in blocks of 64 KiB; members in the block the cut falls in are lost.)
  std::vector<uint8_t> tarGz = FixtureBytes("tar_many.tar.gz");
  std::vector<std::string> whole = ListNames(ListLibraryMembers, tarGz);
  ASSERT_EQ(whole.size(), 30u);
  EXPECT_EQ(whole[0], "MEMBER01.TXT");
  std::vector<uint8_t> cut = tarGz;
  cut.resize(6000);
  auto names = ListNames(ListLibraryMembers, cut);
  EXPECT_GE(names.size(), 10u);
  EXPECT_LT(names.size(), 30u);
  EXPECT_EQ(names, std::vector<std::string>(whole.begin(), whole.begin() + names.size()));
  std::vector<uint8_t> tar = FixtureBytes("tar_gnu_tree.tar");
  tar[512 + 148] ^= 1;  // the second member's header fails its checksum
  EXPECT_TRUE(ListNames(ListLibraryMembers, tar).empty());  // the first is a directory
  std::vector<uint8_t> sevenZip = FixtureBytes("7z_tree.7z");
  sevenZip.resize(sevenZip.size() - 10);  // the header at the end is cut
  EXPECT_TRUE(ListNames(ListLibraryMembers, sevenZip).empty());

  // Content that is no tar: a single compressed file, text, nothing.
  const std::vector<uint8_t> gzipOfText = {0x1F, 0x8B, 8,    0,    0,    0,    0,    0, 0,
                                           3,    0xCB, 0x48, 0xCD, 0xC9, 0xC9, 0x07, 0, 0x86,
                                           0xA6, 0x10, 0x36, 5,    0,    0,    0};  // "hello"
  EXPECT_TRUE(ListNames(ListLibraryMembers, gzipOfText).empty());
  EXPECT_TRUE(ListNames(ListLibraryMembers, Bytes().Text("plain text, no archive").data).empty());
  EXPECT_TRUE(ListNames(ListLibraryMembers, {}).empty());
}

TEST_F(LibraryReader, StopsADecompressionBomb) {
  // 400 members of 256 KiB of zeros: 100 MiB from a file of about 100 KiB.
  std::vector<uint8_t> bomb = ZeroTarGz(400, 256 * 1024);
  ASSERT_LT(bomb.size(), 1024u * 1024);
  auto bounded = [](ArchiveWalk& walk) { ListBoundedLibraryMembers(walk, 4 * 1024 * 1024); };
  auto listed = ListNames(bounded, bomb);
  EXPECT_GE(listed.size(), 10u);
  EXPECT_LE(listed.size(), 17u);  // 4 MiB of members, and the one the bound found
  EXPECT_EQ(listed[0], "ZERO0.DAT");
  // The same archive under the bound an archive of its size gets lists every member.
  EXPECT_EQ(ListNames(ListLibraryMembers, bomb).size(), 400u);
  EXPECT_EQ(DecompressionBound(1000), uint64_t{1} << 30);
  EXPECT_EQ(DecompressionBound(uint64_t{1} << 32), uint64_t{1} << 37);
}

}  // namespace
