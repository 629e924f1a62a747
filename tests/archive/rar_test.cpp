#include <gtest/gtest.h>

#include "member_list.h"
#include "platform/dos_types.h"

namespace {

constexpr uint16_t kDate = PackDosDate(1998, 12, 24);
constexpr uint16_t kTime = PackDosTime(18, 0, 0);

Bytes Start() {
  Bytes b;
  b.Text("Rar!\x1A\x07").U8(0);                           // marker block
  return b.U16(0x90CF).U8(0x73).U16(0).U16(13).Zeros(6);  // archive header
}

// A file header and its packed data; `extra` stands for fields after the name that the
// head size counts, `large` adds the high size words of flag 100h.
Bytes File(const std::string& name, uint32_t packed, const std::string& extra = "",
           bool large = false) {
  Bytes b;
  uint16_t flags = 0x8000 | (large ? 0x0100 : 0);
  b.U16(0).U8(0x74).U16(flags).U16(32 + (large ? 8 : 0) + name.size() + extra.size());
  b.U32(packed).U32(packed * 4).U8(2).U32(0).U32(Stamp(kDate, kTime)).U8(20).U8(0x33);
  b.U16(name.size()).U32(0x20);
  if (large) b.U32(0).U32(1);  // unpacked size 4 GiB + packed * 4
  return b.Text(name).Text(extra).Zeros(packed);
}

// Another block, with or without the added size of flag 8000h.
Bytes Block(uint8_t type, uint16_t headRest, uint32_t added, bool withAdded) {
  Bytes b;
  b.U16(0).U8(type).U16(withAdded ? 0x8000 : 0).U16(7 + (withAdded ? 4 : 0) + headRest);
  if (withAdded) b.U32(added);
  return b.Zeros(headRest).Zeros(withAdded ? added : 0);
}

TEST(RarReader, ListsRealArchivesOfVersionsOneToThree) {
  std::vector<std::string> files = {"FILE1.TXT", "FILE2.TXT"};
  for (const char* name : {"rar15_rarfile_comment.rar", "rar20_rarfile_comment.rar",
                           "rar20_rarfile_comment_psw.rar", "rar3_rarfile_comment_plain.rar"}) {
    EXPECT_EQ(ListNames(ListRarMembers, FixtureBytes(name)), files) << name;
  }
  auto subdirs = ListNames(ListRarMembers, FixtureBytes("rar3_rarfile_subdirs.rar"));
  ASSERT_EQ(subdirs.size(), 10u);
  EXPECT_EQ(subdirs[1], "LONG FN.TXT");
  EXPECT_EQ(ListNames(ListRarMembers, FixtureBytes("dmg_rar_truncated.rar")),
            (std::vector<std::string>{"FILE2.TXT", "LONG FN.TXT"}));
  // The later format goes to its own lister.
  EXPECT_EQ(ListNames(ListRarMembers, FixtureBytes("rar5_libarchive_stored.rar")),
            std::vector<std::string>{"HELLOWORLD.TXT"});
}

TEST(RarReader, StepsOverBlocksAndKeepsLongNames) {
  Bytes rar = Start()
                  .Append(File("SRC\\ABCDEFGHI.TXT", 10))
                  .Append(Block(0x78, 6, 300, true))  // a recovery record
                  .Append(Block(0x75, 9, 0, false))   // a comment block
                  .Append(File("docs\\readme.txt", 0, "salt1234"))
                  .Append(File("HUGE.DAT", 2, "", true));
  auto listed = ListMembers(ListRarMembers, rar.data);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "ABCDEFGHI.TXT");
  EXPECT_EQ(listed[0].size, 40u);
  EXPECT_EQ(Stamp(listed[0].date, listed[0].time), Stamp(kDate, kTime));
  EXPECT_EQ(listed[1].name, "README.TXT");
  EXPECT_EQ(listed[2].name, "HUGE.DAT");
  EXPECT_EQ(listed[2].size, 0x100000008u);
  // A Unicode name form after a NUL is not part of the name.
  EXPECT_EQ(
      ListNames(ListRarMembers, Start().Append(File(std::string("a.txt\0\x01\x02", 8), 1)).data),
      std::vector<std::string>{"A.TXT"});
}

TEST(RarReader, EndsOnDamageKeepingEarlierMembers) {
  Bytes one = Start().Append(File("ONE", 3));
  Bytes smallHead = Bytes(one).Append(File("TWO", 3)).Append(File("THREE", 3));
  smallHead.data[one.size() + 5] = 10;  // the second file's head size: 10 < 32 + 3
  Bytes farBlock = one;
  farBlock.U16(0).U8(0x7A).U16(0x8000).U16(11).U32(0xFFFFFFF0).Append(File("TWO", 1));
  Bytes cut = Bytes(one).Append(File("TWO", 3));
  cut.data.resize(one.size() + 20);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"empty file", {}, {}},
      {"not a RAR archive", Bytes().Text("just some text, not blocks").data, {}},
      {"a head smaller than its fields", smallHead.data, {"ONE", "TWO"}},
      {"cut in a file header", cut.data, {"ONE"}},
      {"a block reaching past the end", farBlock.data, {"ONE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNames(ListRarMembers, c.bytes), c.names) << c.what;
}

}  // namespace
