/*
 * Checks the LZH reader on real archives of levels 0, 1 and 2 and on members built byte by byte.
 * Base writes the fields all levels share, from the two size bytes to the level byte. Level0,
 * Level1 and Level2 then add each level's name, CRC and extended headers, followed by zero data.
 * In an extended header chain, each header's last word gives the size of the next.
 */
#include <gtest/gtest.h>

#include <utility>

#include "member_list.h"
#include "platform/clock.h"
#include "platform/dos_types.h"

namespace {

constexpr uint16_t kDate = PackDosDate(1996, 5, 17);
constexpr uint16_t kTime = PackDosTime(8, 15, 30);
constexpr uint32_t kUnixTime = 832320000;  // 1996-05-17 08:00:00 UTC

using Extended = std::vector<std::pair<unsigned, std::string>>;

// The chain of extended headers: the first size, then each header's type, data and the
// size of the next.
Bytes ExtendedChain(const Extended& headers) {
  // A header's size counts its data plus three bytes: the type byte and the next size word. So {0,
  // "ab"} gives 5, and an empty chain is a single zero word.
  Bytes b;
  b.U16(headers.empty() ? 0 : headers[0].second.size() + 3);
  for (size_t i = 0; i < headers.size(); ++i) {
    b.U8(headers[i].first).Text(headers[i].second);
    b.U16(i + 1 < headers.size() ? headers[i + 1].second.size() + 3 : 0);
  }
  return b;
}

// This is the chain's length without its leading size word. Level1 adds it to the packed size,
// which a level-1 chain must not exceed.
size_t ChainSize(const Extended& headers) {
  size_t total = 0;
  for (const auto& h : headers) total += h.second.size() + 3;
  return total;
}

Bytes Base(unsigned sizeLow, unsigned sizeHigh, const std::string& method, uint32_t packed,
           uint32_t original, uint32_t stamp, unsigned level) {
  Bytes b;
  b.U8(sizeLow).U8(sizeHigh).Text(method).U32(packed).U32(original).U32(stamp);
  return b.U8(0x20).U8(level);
}

// A level-0 member; `area` is what a Unix archiver puts after the CRC.
Bytes Level0(const std::string& name, uint32_t packed, const std::string& area = "") {
  // 22 counts what follows the two size bytes: 19 bytes of fields, the name length byte and the
  // 2-byte CRC.
  Bytes b = Base(22 + name.size() + area.size(), 0, "-lh5-", packed, 1000, Stamp(kDate, kTime), 0);
  b.U8(name.size()).Text(name).U16(0xCCCC).Text(area);
  return b.Zeros(packed);
}

Bytes Level1(const std::string& name, uint32_t packed, const Extended& headers) {
  // 25 is level 0's 22 plus the 'M' byte and the first extended size word.
  Bytes b =
      Base(25 + name.size(), 0, "-lh5-", packed + ChainSize(headers), 2000, Stamp(kDate, kTime), 1);
  b.U8(name.size()).Text(name).U16(0xCCCC).U8('M');
  return b.Append(ExtendedChain(headers)).Zeros(packed);
}

Bytes Level2(const Extended& headers, uint32_t packed, size_t padding = 0,
             const std::string& method = "-lh5-") {
  // 26 is the whole fixed header: 21 bytes from the size word to the level, the CRC, the 'U' byte
  // and the first size word. Example: a 227-byte name gives a chain of 230 and a total of 256, so
  // the low size byte is 0.
  size_t total = 26 + ChainSize(headers) + padding;
  Bytes b = Base(total & 0xFF, total >> 8, method, packed, 3000, kUnixTime, 2);
  b.U16(0xCCCC).U8('U').Append(ExtendedChain(headers)).Zeros(padding);
  return b.Zeros(packed);
}

std::string Directory(const std::string& parts) {
  std::string d = parts;
  for (char& c : d) {
    // FFh separates the parts of a directory in a type 2 header.
    if (c == '/') c = '\xFF';
  }
  return d;
}

TEST(LzhReader, ListsRealArchivesOfEveryLevel) {
  std::vector<std::string> two = {"TEST1.TXT", "TEST2.TXT"};
  for (const char* name : {"lzh_lha32_l0.lzh", "lzh_lha32_l1.lzh", "lzh_lha32_l2.lzh",
                           "lzh_amiga_l2.lzh", "lzh_macos_l1.lzh"}) {
    EXPECT_EQ(ListNames(ListLzhMembers, FixtureBytes(name)), two) << name;
  }
  // Level 2 with an attribute header (type 40h).
  EXPECT_EQ(ListNames(ListLzhMembers, FixtureBytes("lzh_lha32_l2_attrib.lzh")),
            std::vector<std::string>{"TEST1.TXT"});
  // LHa for Unix: directories add nothing, symbolic links are listed by their own name,
  // and level 0 carries an extension area after the CRC.
  std::vector<std::string> unix = {"SYMLINK1", "SYMLINK2", "FILE1", "FILE2"};
  for (const char* name : {"lzh_unixlha_l0.lzh", "lzh_unixlha_l1.lzh", "lzh_unixlha_l2.lzh",
                           "lzh_unixlha_l2_junk_after.lzh"}) {
    EXPECT_EQ(ListNames(ListLzhMembers, FixtureBytes(name)), unix) << name;
  }
}

TEST(LzhReader, BuildsNamesAndTimesByLevel) {
  Bytes lzh;
  lzh.Append(Level0("DOCS\\readme.txt", 5))
      .Append(Level0("unix.c", 4, "U\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A"))
      .Append(Level1("readme.1st", 6, {{2, Directory("DOCS/")}, {0, "\x12\x34"}}))
      .Append(Level2({{0, "ab"}, {1, "a-long-file-name.text"}, {2, Directory("x/y/")}}, 7))
      .Append(Level2({{2, Directory("emptydir/")}}, 0, 0, "-lhd-"))
      .Append(Level2({{1, "padded.txt"}}, 3, 1))
      .U8(0);
  // Six members are built, but the -lhd- one is not listed, so five come out; the final zero byte
  // ends the archive.
  auto listed = ListMembers(ListLzhMembers, lzh.data);
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[0].name, "README.TXT");
  EXPECT_EQ(listed[1].name, "UNIX.C");
  EXPECT_EQ(listed[2].name, "README.1ST");
  EXPECT_EQ(listed[2].size, 2000u);
  EXPECT_EQ(Stamp(listed[2].date, listed[2].time), Stamp(kDate, kTime));
  EXPECT_EQ(listed[3].name, "A-LONG-FILE-NAME.TEXT");
  uint16_t date = 0, time = 0;
  UnixTimeToDos(kUnixTime, &date, &time);
  EXPECT_EQ(Stamp(listed[3].date, listed[3].time), Stamp(date, time));
  EXPECT_EQ(listed[4].name, "PADDED.TXT");
}

TEST(LzhReader, EndsOnDamageKeepingEarlierMembers) {
  Bytes one = Level0("one.txt", 3);
  // with puts a header between two valid members. The missing X shows that the listing stops at a
  // bad header rather than skipping it.
  auto with = [&](const Bytes& next) { return Bytes(one).Append(next).Append(Level0("x", 1)); };
  Bytes truncated = Bytes(one).Append(Level0("two.txt", 3));
  truncated.data.resize(one.size() + 10);
  Bytes level1Chain = Level1("big.txt", 0, {{2, "dir\xFF"}});
  // Byte 7 is the low byte of the packed size (after two size bytes and five method bytes). Its
  // value 1 is below the chain's 7 bytes.
  level1Chain.data[7] = 1;  // a compressed size smaller than its extended headers
  Bytes sizeOne = Base(26, 0, "-lh5-", 0, 0, kUnixTime, 2);
  // The first extended size is 1, too small to hold a type byte and a next size word.
  sizeOne.U16(0xCCCC).U8('U').U16(1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"end of file after the data", Bytes(one).data, {"ONE.TXT"}},
      {"cut in a base header", truncated.data, {"ONE.TXT"}},
      {"level 3", with(Base(30, 0, "-lh5-", 0, 0, 0, 3)).data, {"ONE.TXT"}},
      {"bad method", with(Level2({{1, "n"}}, 0, 0, "xlh5x")).data, {"ONE.TXT"}},
      {"extended header of size 1", with(sizeOne).data, {"ONE.TXT"}},
      {"level 1 chain larger than the data", with(level1Chain).data, {"ONE.TXT"}},
      {"level 2 of a total size 256",
       with(Level2({{1, std::string(227, 'n')}}, 0)).data,
       {"ONE.TXT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNames(ListLzhMembers, c.bytes), c.names) << c.what;
  EXPECT_EQ(ListNames(ListLzhMembers, FixtureBytes("dmg_lzh_truncated.lzh")),
            std::vector<std::string>{"TEST1.TXT"});
}

}  // namespace
