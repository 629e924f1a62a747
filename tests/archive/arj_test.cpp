/*
 * Checks the ARJ reader on real archives and on archives built here. Framed wraps a basic header
 * in the id 60h EAh, its size and its CRC-32, then adds extended headers and a zero size. Basic
 * fills the fixed part, the name and the comment. MainHeader, Member and End build an archive in
 * that order. The tests cover names kept in their case, Unix stamps, finding the archive behind
 * program code, and damage that ends the listing.
 */
#include <gtest/gtest.h>

#include "member_list.h"
#include "platform/clock.h"
#include "platform/dos_types.h"

namespace {

constexpr uint16_t kDate = PackDosDate(1993, 9, 9);
constexpr uint16_t kTime = PackDosTime(9, 9, 10);
// These are host values for the byte Basic writes after its two unnamed ones. With kUnix the stamp
// is a Unix time, which the tests convert with UnixTimeToDos.
constexpr uint8_t kDos = 0;
constexpr uint8_t kUnix = 2;

// This is the reflected CRC-32 with polynomial EDB88320h and inversion at start and end. It is
// what a basic header must match, as the bad-CRC cases show.
uint32_t Crc32(const std::vector<uint8_t>& data) {
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

// A framed header: id, size, basic header, its CRC, then the extended headers.
Bytes Framed(const Bytes& basic, const std::vector<std::string>& extended = {}) {
  Bytes b;
  b.U8(0x60).U8(0xEA).U16(basic.size()).Append(basic).U32(Crc32(basic.data));
  // Extended headers get a zero CRC, and EXT.TXT is still expected in the listing below.
  for (const std::string& e : extended) b.U16(e.size()).Text(e).U32(0);
  return b.U16(0);
}

Bytes Basic(const std::string& name, uint32_t packed, uint8_t host, uint8_t flags, uint32_t stamp,
            uint8_t type) {
  Bytes b;
  // The first byte, 30, is the length of the fixed part: 8 single bytes, four 32-bit fields and
  // three 16-bit ones (8+16+6).
  b.U8(30).U8(11).U8(1).U8(host).U8(flags).U8(1).U8(type).U8(0);
  // The original size is three times the packed size, so MAIN.C with 20 packed bytes lists as 60.
  b.U32(stamp).U32(packed).U32(packed * 3).U32(0).U16(0).U16(0).U16(0);
  return b.Text(name).U8(0).Text("a comment").U8(0);
}

Bytes MainHeader() {
  return Framed(Basic("ARCHIVE.ARJ", 0, kDos, 0, Stamp(kDate, kTime), 2));
}

Bytes Member(const std::string& name, uint32_t packed, uint8_t host = kDos, uint8_t flags = 0,
             uint32_t stamp = Stamp(kDate, kTime)) {
  return Framed(Basic(name, packed, host, flags, stamp, 0)).Zeros(packed);
}

Bytes End() {
  return Bytes().U8(0x60).U8(0xEA).U16(0);
}

TEST(ArjReader, ListsRealArchivesKeepingTheCase) {
  auto bla = ListMembers(ListArjMembers, FixtureBytes("arj_cc_bla.arj"));
  ASSERT_EQ(bla.size(), 2u);
  EXPECT_EQ(bla[0].name, "test1.xml");
  EXPECT_EQ(bla[1].size, 31u);
  // Made by ARJ on UNIX: the date-time field is a Unix time.
  auto unix = ListMembers(ListArjMembers, FixtureBytes("arj_cc_bla_unix.arj"));
  ASSERT_EQ(unix.size(), 2u);
  uint16_t date = 0, time = 0;
  UnixTimeToDos(0x48EA883C, &date, &time);
  EXPECT_EQ(Stamp(unix[0].date, unix[0].time), Stamp(date, time));
  EXPECT_EQ(ListNames(ListArjMembers, FixtureBytes("arj_patool_t.arj")),
            std::vector<std::string>{"t.txt"});
  EXPECT_EQ(ListNames(ListArjMembers, FixtureBytes("arj_linux_tree.arj")),
            (std::vector<std::string>{"readme.txt", "lower.txt", "A very long member name.text"}));
  // Names are matched case-blind, as disk names are, and listed in the case stored.
  EXPECT_EQ(ListNames(ListArjMembers, FixtureBytes("arj_linux_tree.arj"), "*.TXT"),
            (std::vector<std::string>{"readme.txt", "lower.txt"}));
  EXPECT_EQ(ListNames(ListArjMembers, FixtureBytes("arj_linux_tree.arj"), "A VERY*.TEXT"),
            std::vector<std::string>{"A very long member name.text"});
  EXPECT_EQ(ListNames(ListArjMembers, FixtureBytes("arj_linux_tree.arj"), "LOWER.*"),
            std::vector<std::string>{"lower.txt"});
}

TEST(ArjReader, FindsTheArchiveBehindProgramCode) {
  Bytes body = MainHeader()
                   .Append(Member("SRC/MAIN.C", 20, kDos, 0x10))
                   .Append(Framed(Basic("EXT.TXT", 5, kDos, 0, 0, 0), {"extended data"}))
                   .Zeros(5)
                   .Append(Member("TIME.TXT", 2, kUnix, 0, 1000000000))
                   .Append(End());
  // Program code with a stray id whose size is wrong and one whose CRC is wrong.
  Bytes sfx;
  // The first stray id claims 5000 bytes. The second claims 30 bytes of zeros, whose CRC-32 is not
  // the zero stored after them. Neither is taken, and the body at offset 20,000 is.
  sfx.Text("MZ").Zeros(1000).U8(0x60).U8(0xEA).U16(5000).Zeros(500);
  sfx.U8(0x60).U8(0xEA).U16(30).Zeros(40);
  sfx.Zeros(20000 - sfx.size()).Append(body);
  // Three members come out: the main header is not listed, and the path SRC/ is dropped from
  // MAIN.C.
  auto listed = ListMembers(ListArjMembers, sfx.data);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "MAIN.C");
  EXPECT_EQ(listed[0].size, 60u);
  EXPECT_EQ(Stamp(listed[0].date, listed[0].time), Stamp(kDate, kTime));
  EXPECT_EQ(listed[1].name, "EXT.TXT");
  uint16_t date = 0, time = 0;
  UnixTimeToDos(1000000000, &date, &time);
  EXPECT_EQ(Stamp(listed[2].date, listed[2].time), Stamp(date, time));
}

TEST(ArjReader, EndsOnDamageKeepingEarlierMembers) {
  Bytes three = MainHeader().Append(Member("ONE", 4)).Append(Member("TWO", 4));
  // third is where the THREE frame starts. Only ONE and TWO come before the broken CRC, so FOUR is
  // lost as well.
  size_t third = three.size();
  three.Append(Member("THREE", 4)).Append(Member("FOUR", 4)).Append(End());
  Bytes badCrc = three;
  badCrc.data[third + 10] ^= 0x01;  // a byte of the third member's basic header
  Bytes noEnd = MainHeader().Append(Member("ONE", 4)).Append(Member("TWO", 4));
  Bytes lateCandidate;
  // A rejected candidate at 25,000 before a valid archive gives nothing, while the body at 20,000
  // above is found.
  lateCandidate.Zeros(25000).U8(0x60).U8(0xEA).U16(9).Zeros(20).Append(MainHeader());
  lateCandidate.Append(Member("LATE", 1)).Append(End());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"empty file", {}, {}},
      {"no header", Bytes().Text(std::string(3000, '\x60')).data, {}},
      {"CRC error in the third member", badCrc.data, {"ONE", "TWO"}},
      {"no final header", noEnd.data, {"ONE", "TWO"}},
      {"candidate rejected at 25,000", lateCandidate.data, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNames(ListArjMembers, c.bytes), c.names) << c.what;
}

}  // namespace
