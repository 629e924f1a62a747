/*
 * Builds ZIP central directories and end records byte by byte, and also reads real archives from
 * fixtures, to check what ListZipMembers reports. CentralHeader writes one member's central header
 * and ZipArchive wraps a list of them with an end record and comment. The tests cover base names
 * taken after the last '/', names converted from UTF-8 to code page 437, the Unicode path extra
 * block, Zip64 sizes and end records, damage that keeps the earlier members, and the table limit.
 */
#include <gtest/gtest.h>

#include <utility>

#include "archive/crc32.h"
#include "member_list.h"
#include "platform/dos_types.h"

namespace {

struct ZipMember {
  ZipMember(std::string n, uint32_t s = 10, uint16_t f = 0, std::string e = "")
      : name(std::move(n)), size(s), flags(f), extra(std::move(e)) {}
  // Stored and listed whole; only the part after the last '/' becomes the listed name.
  std::string name;
  // Written as the uncompressed size; the compressed size field gets half of it.
  uint32_t size;
  // General-purpose flags; 0x0800 marks the name as UTF-8.
  uint16_t flags;
  // Raw bytes of the extra field, placed right after the name.
  std::string extra;
};

constexpr uint16_t kDate = PackDosDate(1994, 7, 1);
constexpr uint16_t kTime = PackDosTime(12, 30, 8);

Bytes CentralHeader(const ZipMember& m) {
  Bytes b;
  // Central header signature, two version fields of 20, the flags, method 8, then time and date.
  b.U32(0x02014B50).U16(20).U16(20).U16(m.flags).U16(8).U16(kTime).U16(kDate);
  b.U32(0x12345678).U32(m.size / 2).U32(m.size);
  // The comment length is 3, matching the "cmt" written last; the disk, attribute and local-offset
  // fields stay zero.
  b.U16(m.name.size()).U16(m.extra.size()).U16(3).U16(0).U16(0).U32(0).U32(0);
  return b.Text(m.name).Text(m.extra).Text("cmt");
}

// A ZIP archive as the central directory sees it: some member data, the central
// directory, the end record and the archive comment.
Bytes ZipArchive(const std::vector<ZipMember>& members, const std::string& comment = "") {
  Bytes b;
  // These bytes stand ahead of the central directory, which is all the reader walks.
  b.Text("PK\x03\x04 local headers and data stand here");
  uint32_t central = b.size();
  for (const ZipMember& m : members) b.Append(CentralHeader(m));
  b.U32(0x06054B50).U16(0).U16(0).U16(members.size()).U16(members.size());
  // The end record's 12 bytes written so far are subtracted, leaving just the central directory's
  // size.
  b.U32(b.size() - central - 12).U32(central).U16(comment.size());
  return b.Text(comment);
}

TEST(ZipReader, ListsRealArchives) {
  EXPECT_EQ(ListNames(ListZipMembers, FixtureBytes("zip_patool_t.zip")),
            std::vector<std::string>{"T.TXT"});
  // Info-ZIP on Linux: a directory entry (empty base name, nothing added), a path, a long
  // name kept whole, and a UTF-8 name without the UTF-8 flag, read as UTF-8 all the same.
  EXPECT_EQ(
      ListNames(ListZipMembers, FixtureBytes("zip_infozip_tree.zip")),
      (std::vector<std::string>{"README.TXT", "A VERY LONG MEMBER NAME.TEXT", "CAF\x82.TXT"}));
  EXPECT_EQ(ListNames(ListZipMembers, FixtureBytes("zip_infozip_utf8.zip")),
            (std::vector<std::string>{"A VERY LONG MEMBER NAME.TEXT",
                                      "GR\x81\xE1"
                                      "E.TXT",
                                      "README.TXT"}));
  auto shrunk = ListMembers(ListZipMembers, FixtureBytes("zip_pkzip110_shrunk.zip"));
  ASSERT_EQ(shrunk.size(), 1u);
  EXPECT_EQ(shrunk[0].name, "S.BIN");
  EXPECT_EQ(shrunk[0].size, 2048u);
  EXPECT_EQ(Stamp(shrunk[0].date, shrunk[0].time), 0x4F636CA8u);
}

TEST(ZipReader, FormsBaseNamesAndMatchesTheSpec) {
  // "DOCS/" has an empty base name and is not listed. A backslash is no separator, so "a\b.txt"
  // stays whole. The name flagged 0x0800 is read as UTF-8 and its é becomes 0x82.
  Bytes zip = ZipArchive({{"src/main.c"},
                          {"DOCS/"},
                          {"SRC/ABCDEFGHI.TXT"},
                          {"a\\b.txt"},
                          {std::string(300, 'd') + "/deep.txt"},
                          {"caf\xC3\xA9.txt", 10, 0x0800}});
  EXPECT_EQ(
      ListNames(ListZipMembers, zip.data),
      (std::vector<std::string>{"MAIN.C", "ABCDEFGHI.TXT", "A\\B.TXT", "DEEP.TXT", "CAF\x82.TXT"}));
  // The pattern is matched against the base name, so only MAIN.C matches.
  EXPECT_EQ(ListNames(ListZipMembers, zip.data, "*.C"), std::vector<std::string>{"MAIN.C"});
  auto all = ListMembers(ListZipMembers, zip.data);
  EXPECT_EQ(all[0].date, kDate);
  EXPECT_EQ(all[0].time, kTime);
  // Uses the uncompressed size of 10, not the compressed 5.
  EXPECT_EQ(all[0].size, 10u);
}

TEST(ZipReader, TakesTheUnicodePathWrittenForTheNameField) {
  // Extra block 7075h: version 1, the CRC-32 of the name field, the name in UTF-8.
  const auto unicodePath = [](const std::string& field, const std::string& utf8) {
    Bytes b;
    // The block size is 5 + the UTF-8 length: one version byte and four CRC bytes come before the
    // name.
    b.U16(0x7075).U16(5 + utf8.size()).U8(1);
    b.U32(Crc32(reinterpret_cast<const uint8_t*>(field.data()), field.size())).Text(utf8);
    return std::string(b.data.begin(), b.data.end());
  };
  Bytes zip =
      ZipArchive({{"dir/caf?.txt", 10, 0, unicodePath("dir/caf?.txt", "dir/caf\xC3\xA9.txt")},
                  {"renamed.txt", 10, 0, unicodePath("old name.txt", "old.txt")},
                  {"\x82T\x82.TXT", 10, 0, ""}});
  // The first block's CRC matches its name field, so the UTF-8 name is used. The second block's
  // CRC is for "old name.txt", so it is ignored and "renamed.txt" stands. The third name has no
  // block and keeps its raw bytes.
  EXPECT_EQ(ListNames(ListZipMembers, zip.data),
            (std::vector<std::string>{"CAF\x82.TXT", "RENAMED.TXT", "\x82T\x82.TXT"}));
}

TEST(ZipReader, TakesTheZip64SizeFromTheExtraField) {
  Bytes extra;
  extra.U16(0x0001).U16(8).U32(0x2345).U32(0x1);  // 4 GiB + 0x2345
  Bytes zip =
      ZipArchive({{"BIG.DAT", 0xFFFFFFFF, 0, std::string(extra.data.begin(), extra.data.end())}});
  auto listed = ListMembers(ListZipMembers, zip.data);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].size, 0x100002345u);
}

TEST(ZipReader, FindsTheCentralDirectoryThroughTheZip64EndRecord) {
  Bytes zip;
  zip.Text("member data");
  uint32_t central = zip.size();
  zip.Append(CentralHeader({"FAR.TXT"}));
  uint32_t zip64End = zip.size();
  // Zip64 end record: a 64-bit record size of 44, versions 45, disk numbers 0.
  zip.U32(0x06064B50).U32(44).U32(0).U16(45).U16(45).U32(0).U32(0);
  zip.U32(1).U32(0).U32(1).U32(0).U32(zip64End - central).U32(0).U32(central).U32(0);
  // The locator gives the Zip64 end record's 64-bit offset, with a disk count of 1.
  zip.U32(0x07064B50).U32(0).U32(zip64End).U32(0).U32(1);
  // An offset of 0xFFFFFFFF sends the reader to the Zip64 record for the real offset.
  zip.U32(0x06054B50).U16(0).U16(0).U16(1).U16(1).U32(zip64End - central).U32(0xFFFFFFFF);
  zip.U16(0);
  EXPECT_EQ(ListNames(ListZipMembers, zip.data), std::vector<std::string>{"FAR.TXT"});
  Bytes noLocator = zip;
  // An end record with no comment is 22 bytes, and the locator before it is 20, so this byte is
  // the first of the locator's signature.
  noLocator.data[noLocator.size() - 22 - 20] ^= 0xFF;
  EXPECT_TRUE(ListNames(ListZipMembers, noLocator.data).empty());
}

TEST(ZipReader, DamageListsWhatCameBefore) {
  Bytes two = ZipArchive({{"ONE.TXT"}, {"TWO.TXT"}});
  // Both archives share the same bytes up to the first header's end, so this is where the second
  // central header starts.
  size_t second = ZipArchive({{"ONE.TXT"}}).size() - 22;  // the second central header
  Bytes flipped = two;
  flipped.data[second + 1] ^= 0xFF;
  Bytes cut = two;
  cut.data.resize(second + 20);
  Bytes longName = two;
  // Bytes 28 and 29 of a central header hold the name length.
  longName.data[second + 28] = 0xFF;  // a name running into the end record
  longName.data[second + 29] = 0xFF;
  Bytes beyond = two;
  beyond.data[beyond.size() - 6] = 0xFF;  // the central directory offset, high byte
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"shorter than a signature", {0x50, 0x4B, 0x05}, {}},
      {"no end record", Bytes().Text("not a zip archive at all").data, {}},
      {"empty archive", ZipArchive({}).data, {}},
      {"flipped header signature", flipped.data, {"ONE.TXT"}},
      {"cut in a header: no end record", cut.data, {}},
      {"name past the end", longName.data, {"ONE.TXT"}},
      {"directory offset past the end", beyond.data, {}},
      {"end record behind a long comment",
       ZipArchive({{"A.TXT"}}, std::string(66000, 'c')).data,
       {}},
      {"false end record in the comment",
       ZipArchive({{"A.TXT"}}, std::string(300, 'x') + "PK\x05\x06" + std::string(40, 'x')).data,
       {}},
      {"end record behind a shorter comment",
       ZipArchive({{"A.TXT"}}, std::string(60000, 'c')).data,
       {"A.TXT"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListNames(ListZipMembers, c.bytes), c.names) << c.what;
  }
}

TEST(ZipReader, StopsRightAfterTheMemberThatFillsTheTable) {
  Bytes zip = ZipArchive({{"A.TXT"}, {"B.TXT"}, {"C.TXT"}});
  // With a limit of 2 the third header is never read.
  EXPECT_EQ(ListMembers(ListZipMembers, zip.data, "*.*", 2).size(), 2u);
}

}  // namespace
