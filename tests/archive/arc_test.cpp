/*
 * Checks the ARC reader on a real fixture and on archives built byte by byte. ArcMember writes the
 * marker byte 1Ah, the type, a 13-byte name field, the packed size, the date, the time and a
 * 16-bit field. Except for type 1 it then writes the original size, and it ends with zero data.
 * The cases check the names, sizes and stamps that are listed, and that damage ends the listing
 * while keeping the members read before it.
 */
#include <gtest/gtest.h>

#include "member_list.h"
#include "platform/dos_types.h"

namespace {

constexpr uint16_t kDate = PackDosDate(1989, 3, 4);
constexpr uint16_t kTime = PackDosTime(10, 0, 0);

// One ARC member: header and `packed` bytes of data. Type 1 has no original size.
Bytes ArcMember(unsigned type, const std::string& nameField, uint32_t packed, uint32_t original) {
  Bytes b;
  // The name field is padded with zeros to 13 bytes, so nameField must be at most 13 characters; a
  // name of exactly 13 gets no NUL.
  b.U8(0x1A).U8(type).Text(nameField).Zeros(13 - nameField.size());
  b.U32(packed).U16(kDate).U16(kTime).U16(0xBEEF);
  if (type != 1) b.U32(original);
  return b.Zeros(packed);
}

TEST(ArcReader, ListsRealArchive) {
  auto listed = ListMembers(ListArcMembers, FixtureBytes("arc_patool_t.arc"));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, "T.TXT");
  EXPECT_EQ(listed[1].name, "T2.TXT");
  EXPECT_EQ(listed[1].size, 2u);
}

TEST(ArcReader, ListsEveryTypeUpToPakEleven) {
  Bytes arc;
  arc.Append(ArcMember(1, "old.com", 7, 99))
      .Append(ArcMember(2, "stored.txt", 3, 3))
      .Append(ArcMember(10, "pak.dat", 5, 50))
      .Append(ArcMember(11, "NONULNAME.TXT", 1, 2));  // 13 characters, no NUL
  // A marker followed by type 0 ends the archive.
  arc.U8(0x1A).U8(0);
  auto listed = ListMembers(ListArcMembers, arc.data);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0].name, "OLD.COM");
  EXPECT_EQ(listed[0].size, 7u);  // type 1: the compressed size stands for the size
  EXPECT_EQ(listed[2].size, 50u);
  EXPECT_EQ(listed[3].name, "NONULNAME.TXT");
  EXPECT_EQ(Stamp(listed[1].date, listed[1].time), Stamp(kDate, kTime));
}

TEST(ArcReader, EndsOnDamageKeepingEarlierMembers) {
  Bytes good = ArcMember(2, "a.txt", 4, 4);
  Bytes unknownType = good;
  unknownType.Append(ArcMember(12, "b.txt", 4, 4)).Append(ArcMember(2, "c.txt", 4, 4));
  Bytes noEnd = good;
  noEnd.Append(ArcMember(8, "b.txt", 4, 4));
  Bytes hugeSize = ArcMember(2, "a.txt", 0, 4);
  // The packed size starts at offset 15 (marker, type, 13-byte name). Setting its top byte gives
  // 80000000h, although no data follow.
  hugeSize.data[15 + 3] = 0x80;  // compressed size 80000000h
  hugeSize.Append(ArcMember(2, "b.txt", 4, 4));
  Bytes cut = good;
  cut.Append(ArcMember(2, "b.txt", 4, 4));
  cut.data.resize(good.size() + 20);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"empty file", {}, {}},
      {"no marker", Bytes().Text("PK").data, {}},
      {"type 12", unknownType.data, {"A.TXT"}},
      {"plain end of file", noEnd.data, {"A.TXT", "B.TXT"}},
      {"size of 2^31", hugeSize.data, {"A.TXT"}},
      {"cut in a header", cut.data, {"A.TXT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNames(ListArcMembers, c.bytes), c.names) << c.what;
}

}  // namespace
