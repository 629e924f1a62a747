#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <utility>

#include "archive/crc32.h"
#include "member_list.h"
#include "platform/dos_types.h"

namespace {

// A variable-length integer of RAR 5: 7 bits a byte, lowest first.
Bytes& Vint(Bytes& b, uint64_t value) {
  do {
    b.U8((value & 0x7F) | (value >= 0x80 ? 0x80 : 0));
    value >>= 7;
  } while (value != 0);
  return b;
}

// A whole header: CRC, size, then `body` (type, flags, sizes and fields), then `data`.
Bytes Header(const Bytes& body, const std::string& data = "") {
  Bytes size;
  Vint(size, body.size());
  Bytes crcd = Bytes(size).Append(body);
  Bytes b;
  b.U32(Crc32(crcd.data.data(), crcd.size())).Append(crcd);
  return b.Text(data);
}

struct Rar5File {
  Rar5File(std::string n, uint64_t s = 0, uint64_t flags = 2, std::string d = "")
      : name(std::move(n)), size(s), fileFlags(flags), data(std::move(d)) {}
  std::string name;
  uint64_t size;
  uint64_t fileFlags;  // 2: an mtime follows
  uint32_t mtime = 1614834368;
  Bytes extra;  // the extra area
  std::string data;
  uint64_t type = 2;  // 3: a service header
};

Bytes FileHeader(const Rar5File& f) {
  Bytes body;
  Vint(body, f.type);
  Vint(body, (f.extra.size() ? 1 : 0) | 2);
  if (f.extra.size()) Vint(body, f.extra.size());
  Vint(body, f.data.size());
  Vint(body, f.fileFlags);
  Vint(body, f.size);
  Vint(body, 0x20);  // attributes
  if (f.fileFlags & 2) body.U32(f.mtime);
  Vint(body, 0);  // compression: stored
  Vint(body, 3);  // host OS: Unix
  Vint(body, f.name.size()).Text(f.name).Append(f.extra);
  return Header(body, f.data);
}

Bytes Simple(uint64_t type) {
  Bytes body;
  Vint(body, type);
  Vint(body, 0);
  Vint(body, 0);
  return Header(body);
}

Bytes Start() {
  Bytes b;
  b.Text(std::string("Rar!\x1A\x07\x01\x00", 8));
  return b.Append(Simple(1));  // the main header, flags 0
}

class Rar5Reader : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(Rar5Reader, ListsRealArchives) {
  auto subdirs = ListMembers(ListRarMembers, FixtureBytes("rar5_rarfile_subdirs.rar"));
  std::vector<std::string> names;
  for (const Listed& m : subdirs) names.push_back(m.name);
  // Directories are not listed; the UTF-8 name's characters that code page 437 lacks
  // become "_".
  EXPECT_EQ(names, (std::vector<std::string>{"FILE2.TXT", "LONG FN.TXT", "FILE.TXT", "FILE1.TXT"}));
  EXPECT_EQ(subdirs[0].size, 6u);
  EXPECT_EQ(Stamp(subdirs[0].date, subdirs[0].time),
            Stamp(PackDosDate(2020, 7, 20), PackDosTime(18, 1, 44)));

  auto stored = ListMembers(ListRarMembers, FixtureBytes("rar5_libarchive_stored.rar"));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "HELLOWORLD.TXT");
  EXPECT_EQ(stored[0].size, 29u);

  // Windows times (FILETIME in the extra area), and names of characters code page 437
  // lacks, one "_" each.
  auto unicode = ListMembers(ListRarMembers, FixtureBytes("rar5_libarchive_unicode.rar"));
  ASSERT_FALSE(unicode.empty());
  EXPECT_EQ(unicode[0].name, "____.TXT");
  EXPECT_EQ(unicode[0].date, PackDosDate(2024, 3, 6));
  // A hard link and a symbolic link beside the file; the directory and the link to it
  // (stored with the directory flag) are not listed.
  EXPECT_EQ(unicode.size(), 3u);
}

TEST_F(Rar5Reader, TakesFilesAndPassesOverOtherHeaders) {
  Rar5File plain{"docs/read me.txt", 1234};
  plain.data = "packed data";
  Rar5File directory{"docs", 0, 3};
  Rar5File comment{"CMT", 0};
  comment.type = 3;
  comment.data = "an archive comment";
  Rar5File windows{"win/\xC3\xA9t\xC3\xA9.doc", 7, 0};               // its time in the extra area
  windows.extra.U8(10).U8(3).U8(2).U32(0xD53A8000).U32(0x01D0D9F5);  // FILETIME, mtime
  Rar5File unknownSize{"piped", 99, 2 | 8};
  Rar5File noTime{"NOTIME.BIN", 5, 0};
  Bytes rar = Start()
                  .Append(FileHeader(plain))
                  .Append(FileHeader(directory))
                  .Append(FileHeader(comment))
                  .Append(Simple(77))  // a header type of a later version
                  .Append(FileHeader(windows))
                  .Append(FileHeader(unknownSize))
                  .Append(FileHeader(noTime))
                  .Append(Simple(5))  // the end of the archive
                  .Append(FileHeader({"after the end"}));
  auto listed = ListMembers(ListRarMembers, rar.data);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0].name, "READ ME.TXT");
  EXPECT_EQ(listed[0].size, 1234u);
  EXPECT_EQ(Stamp(listed[0].date, listed[0].time),
            Stamp(PackDosDate(2021, 3, 4), PackDosTime(5, 6, 8)));
  EXPECT_EQ(listed[1].name, "\x82T\x82.DOC");
  EXPECT_EQ(Stamp(listed[1].date, listed[1].time),
            Stamp(PackDosDate(2015, 8, 18), PackDosTime(20, 38, 26)));
  EXPECT_EQ(listed[2].name, "PIPED");
  EXPECT_EQ(listed[2].size, 0u);
  EXPECT_EQ(Stamp(listed[3].date, listed[3].time), Stamp(PackDosDate(1980, 1, 1), 0));
  EXPECT_EQ(ListNames(ListRarMembers, rar.data, "*.DOC"),
            std::vector<std::string>{"\x82T\x82.DOC"});
  EXPECT_EQ(ListMembers(ListRarMembers, rar.data, "*.*", 2).size(), 2u);  // a full table
}

TEST_F(Rar5Reader, EndsOnDamageOrEncryptionKeepingEarlierMembers) {
  Bytes one = Start().Append(FileHeader({"ONE"}));
  Bytes badCrc = Bytes(one).Append(FileHeader({"TWO"})).Append(FileHeader({"THREE"}));
  badCrc.data[one.size() + 6] ^= 1;
  Bytes cutData = Bytes(one).Append(FileHeader({"TWO", 5, 2, "12345"}));
  cutData.data.resize(cutData.size() - 2);
  Bytes huge;
  Vint(huge, 2);
  Vint(huge, 2);
  Vint(huge, uint64_t{1} << 62);
  Vint(huge, 0);
  Vint(huge, 0);
  Vint(huge, 0);
  Vint(huge, 0);
  Vint(huge, 0);
  Vint(huge, 3).Text("TWO");
  Bytes beyond = Bytes(one).Append(Header(huge)).Append(FileHeader({"THREE"}));
  Bytes longVint = Bytes(one);
  longVint.U32(0).U8(0x80).U8(0x80).U8(0x80).U8(0x01);  // a size of four bytes
  Bytes encrypted;
  encrypted.Text(std::string("Rar!\x1A\x07\x01\x00", 8)).Append(Simple(4));
  encrypted.Append(FileHeader({"HIDDEN"}));
  Bytes badName = Bytes(one);
  Bytes shortName;
  Vint(shortName, 2);
  Vint(shortName, 0);
  Vint(shortName, 2);
  Vint(shortName, 0);
  Vint(shortName, 0);
  Vint(shortName, 0);
  Vint(shortName, 0);
  Vint(shortName, 40).Text("TWO");  // a name longer than the header
  badName.Append(Header(shortName)).Append(FileHeader({"THREE"}));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"signature only", Bytes().Text(std::string("Rar!\x1A\x07\x01\x00", 8)).data, {}},
      {"a header failing its CRC", badCrc.data, {"ONE"}},
      {"data cut short", cutData.data, {"ONE", "TWO"}},
      {"data reaching past any file", beyond.data, {"ONE", "TWO"}},
      {"a header size of four bytes", longVint.data, {"ONE"}},
      {"encrypted headers", encrypted.data, {}},
      {"a name longer than its header", badName.data, {"ONE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNames(ListRarMembers, c.bytes), c.names) << c.what;
}

}  // namespace
