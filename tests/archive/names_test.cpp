// Member names from Unix archivers and Unicode name forms: shown in code page 437.
#include <gtest/gtest.h>

#include "archive/crc32.h"
#include "archive/member_names.h"
#include "member_list.h"
#include "platform/unicode_names.h"
#include "search/handler.h"

namespace {

TEST(MemberNames, DecodesUtf8AndKeepsEveryOtherName) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"README.TXT", "README.TXT"},        // ASCII as it stands
      {"CAF\x82.TXT", "CAF\x82.TXT"},      // a DOS name in code page 437
      {"caf\xC3\xA9.txt", "caf\x82.txt"},  // UTF-8
      {"Gr\xC3\xBC\xC3\x9F"
       "e.txt",
       "Gr\x81\xE1"
       "e.txt"},                                             // UTF-8, two characters
      {"\xD1\x82\xD0\xB5\xD1\x81\xD1\x82.txt", "____.txt"},  // Cyrillic: "_" each
      {"\xC3\xA9\xFF.txt", "\xC3\xA9\xFF.txt"},              // not UTF-8 as a whole
      {"\xC0\xAE.txt", "\xC0\xAE.txt"},                      // an overlong form
      {"\xE2\x94\x9C\xE2\x8C\x90", "\xC3\xA9"},              // box drawing, then not-sign
  };
  for (const Case& c : cases) EXPECT_EQ(StoredNameText(c.stored), c.shown) << c.stored;
  std::string text = "unchanged";
  EXPECT_FALSE(ExactUtf8NameText("\xD1\x82.txt", &text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(ExactUtf8NameText("r\xC3\xA9sum\xC3\xA9_1.doc", &text));
  EXPECT_EQ(text, "r\x82sum\x82_1.doc");
  std::string utf8;
  AppendUtf16Le(std::string("\xE9\x00\x3D\xD8\x00\xDE\x00\xD8", 8), &utf8);
  EXPECT_EQ(utf8, "\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD");  // é, a pair, a lone surrogate
}

// A lossy name's host name belongs to that name only: a later name marked UTF-8 that
// converts cleanly to the same text is its own host name.
TEST(MemberNames, ALossyNameIsNotTheHostNameOfALaterCleanOne) {
  EXPECT_EQ(Utf8NameText("\xE6\x97\xA5\xE6\x9C\xAC.TXT"), "__.TXT");
  EXPECT_EQ(LossyNameOf("__.TXT"), "\xE6\x97\xA5\xE6\x9C\xAC.TXT");
  EXPECT_EQ(Utf8NameText("__.TXT"), "__.TXT");
  EXPECT_EQ(LossyNameOf("__.TXT"), "");
}

TEST(MemberNames, TakesTheUnicodeFormsOfEachFormat) {
  // LZH: extended header 44h holds the name in UTF-16 (here \xE4\xF6\xFC\xC4\xD6\xDC.txt)
  // beside a name field of "_"; the member without it keeps its Shift-JIS bytes.
  EXPECT_EQ(
      ListNames(ListLzhMembers, FixtureBytes("lzh_utf16_l2.lzh")),
      (std::vector<std::string>{"\x84\x94\x81\x8E\x99\x9A.TXT",
                                "\x83"
                                "E\x83X\x83G.TXT",
                                "\x84\x94\x81\x8E\x99\x9A.TXT", "\x84\x94\x81\x8E\x99\x9A.TXT"}));
  // Shift-JIS is not UTF-8: its bytes are kept.
  EXPECT_EQ(ListNames(ListLzhMembers, FixtureBytes("lzh_cp932_l2.lzh"))[0], "\x8A\xBF\x8E\x9A.TXT");
  // RAR 3 flag 200h: the encoded Unicode form after the NUL (Japanese: "_" each).
  auto rar3 = ListNames(ListRarMembers, FixtureBytes("rar_libarchive_unicode.rar"));
  ASSERT_FALSE(rar3.empty());
  EXPECT_EQ(rar3[0], "______ ______.TXT");
  // One Cyrillic name from RAR on Linux (UTF-8, no flag) and from WinRAR (flag 200h).
  for (const char* file : {"rar_mc57_linux.rar", "rar_mc57_winrar.rar"}) {
    EXPECT_EQ(ListNames(ListRarMembers, FixtureBytes(file)),
              std::vector<std::string>{"_____, ______"})
        << file;
  }
}

// A pattern typed with characters code page 437 lacks is matched against the name the
// archive stores, case-blind; every such name shows as "_" and would match any other.
TEST(MemberNames, PatternsOutsideTheCodePageMatchTheStoredNames) {
  struct Case {
    MemberLister lister;
    const char* archive;
    const char* pattern;  // the host SearchSpec, before folding
    size_t hits;
  } cases[] = {
      {ListRarMembers, "rar_mc57_linux.rar", "снова*.*", 1},  // stored as "Снова, привет"
      {ListRarMembers, "rar_mc57_linux.rar", "*ПРИВЕТ*.*", 1},
      {ListRarMembers, "rar_mc57_linux.rar", "привет*.*", 0},
      {ListRarMembers, "rar5_libarchive_unicode.rar", "\xF0\x9D\x92\xBB*.TXT",
       1},  // 𝒻ile.txt alone
      {ListRarMembers, "rar5_libarchive_unicode.rar", "*.TXT", 3},
      {ListZipMembers, "zip_infozip_utf8.zip", "grüße.TXT", 1},
  };
  for (const Case& c : cases) {
    gCurrentPattern.hostSpec = FoldedHostText(c.pattern);
    EXPECT_EQ(ListNames(c.lister, FixtureBytes(c.archive), "*.*").size(), c.hits)
        << c.archive << " " << c.pattern;
  }
  gCurrentPattern.hostSpec.clear();
}

// A RAR 3 archive of one file header with flag 200h and this name field.
Bytes Rar3Unicode(const std::string& field) {
  Bytes b;
  b.Text("Rar!\x1A\x07").U8(0).U16(0x90CF).U8(0x73).U16(0).U16(13).Zeros(6);
  b.U16(0).U8(0x74).U16(0x8000 | 0x0200).U16(32 + field.size());
  b.U32(0).U32(5).U8(3).U32(0).U32(0).U8(29).U8(0x30).U16(field.size()).U32(0x20);
  return b.Text(field);
}

TEST(MemberNames, DecodesTheRar3UnicodeEncoding) {
  struct Case {
    const char* what;
    std::string field;
    std::string shown;
  } cases[] = {
      // c, a, f as single bytes; E9h as one byte; ".txt" copied from the single-byte name
      {"bytes and a run",
       std::string("caf?.txt\0\x00\x00"
                   "caf\xE9\xC0\x02",
                   17),
       "CAF\x82.TXT"},
      // high byte 04h: Cyrillic; a corrected run adds 30h to "abc" (61h + 30h = 91h)
      {"a corrected run", std::string("abc\0\x04\xC0\x81\x30", 8), "___"},
      {"UTF-8 throughout", "d\xC3\xA9j\xC3\xA0.txt", "D\x82J\x85.TXT"},
      {"no character encoded", std::string("ab.txt\0\x00\x80", 8), "AB.TXT"},
  };
  for (const Case& c : cases) {
    auto names = ListNames(ListRarMembers, Rar3Unicode(c.field).data);
    ASSERT_EQ(names.size(), c.shown.empty() ? 0u : 1u) << c.what;
    if (!names.empty()) {
      EXPECT_EQ(names[0], c.shown) << c.what;
    }
  }
}

}  // namespace
