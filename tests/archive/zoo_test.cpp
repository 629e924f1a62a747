#include <gtest/gtest.h>

#include "member_list.h"
#include "platform/dos_types.h"

namespace {

constexpr uint32_t kTag = 0xFDC4A7DC;
constexpr uint16_t kDate = PackDosDate(1991, 11, 2);
constexpr uint16_t kTime = PackDosTime(17, 42, 4);
constexpr size_t kEntrySize = 51;

struct ZooEntry {
  std::string name;  // the 13-byte field
  bool deleted;
  std::string longName;  // type 2 with a variable part when not empty
};

Bytes Entry(const ZooEntry& e, uint32_t next, uint32_t data) {
  Bytes b;
  b.U32(kTag).U8(e.longName.empty() ? 1 : 2).U8(2).U32(next).U32(data);
  b.U16(kDate).U16(kTime).U16(0).U32(4096).U32(1024).U8(2).U8(0);
  b.U8(e.deleted ? 1 : 0).U8(0).U32(0).U16(0).Text(e.name).Zeros(13 - e.name.size());
  if (!e.longName.empty()) {
    b.U16(e.longName.size() + 1 + 2).U8(0x7F).U16(0).U8(e.longName.size() + 1).U8(0);
    b.Text(e.longName).U8(0).U16(0);
  }
  return b;
}

// A ZOO archive whose chain visits the entries in order; `back` makes the last entry
// point to the first instead of the end entry.
Bytes ZooArchive(const std::vector<ZooEntry>& entries, bool back = false) {
  Bytes b;
  b.Text("ZOO 2.10 Archive.\x1A").Zeros(2).U32(kTag).U32(34).U32(-34u).U8(2).U8(1);
  std::vector<size_t> at;
  size_t position = b.size();
  for (const ZooEntry& e : entries) {
    at.push_back(position);
    position += Entry(e, 0, 0).size() + 8;  // the entry, then 8 bytes of member data
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    uint32_t next = back && i + 1 == entries.size() ? 34 : position;
    if (i + 1 < entries.size()) next = at[i + 1];
    b.Append(Entry(entries[i], next, at[i] + kEntrySize)).Text("DATADATA");
  }
  return b.Append(Entry({"", false, ""}, 0, 0));  // the end of the chain
}

TEST(ZooReader, ListsRealArchives) {
  EXPECT_EQ(ListNames(ListZooMembers, FixtureBytes("zoo_patool_t.zoo")),
            (std::vector<std::string>{"T.TXT", "T2.TXT"}));
  EXPECT_EQ(ListNames(ListZooMembers, FixtureBytes("zoo_booz_sample.zoo")),
            std::vector<std::string>{"README"});
  // Made on Linux: the long names are UTF-8 Cyrillic, which code page 437 cannot show;
  // the 8.3 field, transliterated by the archiver, is shown instead.
  auto cyrillic = ListNames(ListZooMembers, FixtureBytes("zoo_mc3696_cyrillic.zoo"));
  ASSERT_EQ(cyrillic.size(), 18u);
  EXPECT_EQ(cyrillic[0], "ATTYAYAT.TXT");
  // Entries 2 and 17 flagged deleted; a copy cut after four entries.
  EXPECT_EQ(ListNames(ListZooMembers, FixtureBytes("zoo_derived_deleted.zoo")).size(), 16u);
  EXPECT_EQ(ListNames(ListZooMembers, FixtureBytes("dmg_zoo_truncated.zoo")).size(), 4u);
}

TEST(ZooReader, FollowsTheChainPassingOverDeletedEntries) {
  Bytes zoo = ZooArchive({{"one.txt", false, ""},
                          {"gone.txt", true, ""},
                          {"longna~1.txt", false, "long name of a member.txt"},
                          {"NONULNAME.TXT", false, ""}});
  auto listed = ListMembers(ListZooMembers, zoo.data);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "ONE.TXT");
  EXPECT_EQ(listed[0].size, 4096u);
  EXPECT_EQ(Stamp(listed[0].date, listed[0].time), Stamp(kDate, kTime));
  EXPECT_EQ(listed[1].name, "LONG NAME OF A MEMBER.TXT");
  EXPECT_EQ(listed[2].name, "NONULNAME.TXT");
  EXPECT_TRUE(
      ListNames(ListZooMembers, ZooArchive({{"a", true, ""}, {"b", true, ""}}).data).empty());
}

TEST(ZooReader, EndsOnDamageKeepingEarlierMembers) {
  Bytes loop = ZooArchive({{"a.txt", false, ""}, {"b.txt", false, ""}}, true);
  Bytes selfLoop = ZooArchive({{"a.txt", true, ""}, {"b.txt", false, ""}});
  selfLoop.data[34 + 6] = 34;  // the deleted first entry names itself as the next
  selfLoop.data[34 + 7] = 0;
  Bytes far = ZooArchive({{"a.txt", false, ""}});
  far.data[24 + 3] = 0x70;
  Bytes badTag = ZooArchive({{"a.txt", false, ""}, {"b.txt", false, ""}});
  badTag.data[34 + kEntrySize + 8] ^= 1;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"not a ZOO archive", Bytes().Text(std::string(40, 'z')).data, {}},
      {"a chain pointing back", loop.data, {"A.TXT", "B.TXT"}},
      {"an entry naming itself", selfLoop.data, {}},
      {"a wrong tag", badTag.data, {"A.TXT"}},
      {"first entry past the end", far.data, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNames(ListZooMembers, c.bytes), c.names) << c.what;
}

}  // namespace
