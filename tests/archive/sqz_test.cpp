/*
 * Builds SQZ archives byte by byte and checks what ListSqzMembers reports. Header and File lay out
 * the archive head and a file record, and Block lays out the blocks placed between files. The
 * tests check that listing steps over every block type, keeps the member's case and drops its
 * directory, and matches names case-blind. They also check that damage ends the listing with the
 * earlier members kept, and that a full table stops it.
 */
#include <gtest/gtest.h>

#include "member_list.h"
#include "platform/dos_types.h"

namespace {

constexpr uint16_t kDate = PackDosDate(1992, 2, 29);
constexpr uint16_t kTime = PackDosTime(23, 59, 58);

Bytes Header() {
  return Bytes().Text("HLSQZ").U8(1).U8(0).U8(0x10);
}

Bytes File(const std::string& name, uint32_t packed) {
  Bytes b;
  // The first byte is 18 plus the name length, so a 237-character name makes it 255, the most a
  // byte holds. The second U32 is twice the first, and that doubled value is what the reader
  // reports as the size.
  b.U8(18 + name.size()).U8(0x55).U8(4).U32(packed).U32(packed * 2).U32(Stamp(kDate, kTime));
  b.U8(0x20).U32(0xC0FFEE).Text(name);
  return b.Zeros(packed);
}

// A block of type 1 to 18 with skip length L, laid out as the reader expects.
Bytes Block(unsigned type, unsigned length) {
  static const size_t kBefore[19] = {0, 2};
  static const size_t kAfter[19] = {0, 5, 1, 0, 4, 9, 6, 7};
  static const size_t kCounted[19] = {0, 0, 1, 0, 2, 9, 6, 7};
  Bytes b;
  // For type 1 with length 12 this writes the type byte, 2 zeros, the 16-bit 12 and 5 zeros. The
  // next line then adds 12 - 0 = 12 more zeros.
  b.U8(type).Zeros(kBefore[type]).U16(length).Zeros(kAfter[type]);
  return b.Zeros(length - kCounted[type]);
}

TEST(SqzReader, StepsOverEveryBlockTypeAndKeepsTheCase) {
  Bytes sqz = Header().Append(File("DOCS\\ReadMe.txt", 10));
  for (unsigned type = 1; type <= 18; ++type) sqz.Append(Block(type, 12));
  // Appends a zero byte after the last member.
  sqz.Append(File("second.TXT", 3)).U8(0);
  auto listed = ListMembers(ListSqzMembers, sqz.data);
  ASSERT_EQ(listed.size(), 2u);
  // The directory part "DOCS\" is dropped and the mixed case kept.
  EXPECT_EQ(listed[0].name, "ReadMe.txt");
  EXPECT_EQ(listed[0].size, 20u);
  EXPECT_EQ(Stamp(listed[0].date, listed[0].time), Stamp(kDate, kTime));
  EXPECT_EQ(listed[1].name, "second.TXT");
  // matched case-blind, as disk names are
  EXPECT_EQ(ListNames(ListSqzMembers, sqz.data, "*.TXT"),
            (std::vector<std::string>{"ReadMe.txt", "second.TXT"}));
  EXPECT_EQ(ListNames(ListSqzMembers, sqz.data, "README.*"),
            std::vector<std::string>{"ReadMe.txt"});
  // The longest name a type byte allows: 237 characters.
  std::string longest(237, 'n');
  EXPECT_EQ(ListNames(ListSqzMembers, Header().Append(File(longest, 1)).data),
            std::vector<std::string>{longest});
}

TEST(SqzReader, EndsOnDamageKeepingEarlierMembers) {
  Bytes one = Header().Append(File("ONE", 2));
  Bytes backwards = one;
  // Type 5 with length 8: kCounted[5] is 9, so 8 - 9 is negative and the reader must stop rather
  // than step backwards.
  backwards.U8(5).U16(8).Zeros(9).Append(File("TWO", 2));  // L - 9 would go back
  Bytes cutName = one;
  cutName.Append(File("TWO.TXT", 0));
  // A member with no data, so dropping 3 bytes cuts into its name.
  cutName.data.resize(cutName.size() - 3);
  Bytes farBlock = one;
  farBlock.U8(3).U16(0xFFFF).Append(File("TWO", 2));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"header only", Header().data, {}},
      {"no signature", Bytes().Text("HLSQY123").Append(File("A", 1)).data, {}},
      {"a skip that would go backwards", backwards.data, {"ONE"}},
      {"a name cut short", cutName.data, {"ONE"}},
      {"a skip past the end", farBlock.data, {"ONE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNames(ListSqzMembers, c.bytes), c.names) << c.what;
}

TEST(SqzReader, StopsWhenTheTableIsFull) {
  Bytes sqz = Header().Append(File("A", 1)).Append(File("B", 1)).Append(File("C", 1));
  // A table limit of 1 stops the listing after the first of three members.
  EXPECT_EQ(ListMembers(ListSqzMembers, sqz.data, "*.*", 1).size(), 1u);
}

}  // namespace
