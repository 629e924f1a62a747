/*
 * Tests the helpers that edit NUL-terminated strings in place inside fixed char arrays. They join,
 * insert, pad, strip, count, replace and remove characters, search without regard to case, replace
 * a first match, and split dated fields. Most helpers return the buffer they were given, so the
 * result can be checked directly. ReplaceFirst instead returns 0 when it replaced and 1 when it
 * left the text alone. Each call is judged by the room its array leaves: a 16-byte buffer holds at
 * most 15 characters.
 */
#include "platform/string_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(StringUtilities, JoinInsertAndPad) {
  char buffer[16] = "XYZ";
  EXPECT_STREQ(JoinStrings(buffer, {"AB", "CD"}), "ABCD");
  // The buffer may be its own first source, and a null entry ends the list, so "never" is not
  // joined.
  EXPECT_STREQ(JoinStrings(buffer, {buffer, "EF", nullptr, "never"}), "ABCDEF");
  // 20 characters go into a 16-byte buffer, so only the first 15 are kept.
  EXPECT_STREQ(JoinStrings(buffer, {"0123456789", "0123456789"}), "012345678901234");

  char time[8] = "1234";
  EXPECT_STREQ(InsertAt(time, ".", 2), "12.34");
  EXPECT_STREQ(InsertAt(time, "x", 5), "12.34");  // at the length: nothing
  EXPECT_STREQ(InsertAt(time, "", 0), "12.34");
  // Five characters plus three makes 8, one more than the 7 that the 8-byte array can hold.
  EXPECT_STREQ(InsertAt(time, "abc", 0), "12.34");  // would not fit: nothing
  char search[8] = "5";
  EXPECT_STREQ(InsertFront(search, "0"), "05");
  char empty[4] = "";
  EXPECT_STREQ(InsertFront(empty, "AB"), "AB");

  char pad[8] = "ABC";
  EXPECT_STREQ(PadRight(pad, 5), "ABC  ");
  char longer[8] = "ABCDEF";
  EXPECT_STREQ(PadRight(longer, 5), "ABCDEF");
  // The array holds 8 bytes, so padding stops at 7 characters, not 20.
  EXPECT_STREQ(PadRight(pad, 20), "ABC    ");  // up to the buffer's room
}

TEST(StringUtilities, StripRemoveReplaceCount) {
  char blanks[] = "   ";
  // StripTrailing returns the new length; a string of blanks only becomes empty, with length 0.
  EXPECT_EQ(StripTrailing(blanks), 0u);
  EXPECT_STREQ(blanks, "");
  char none[] = "";
  EXPECT_EQ(StripTrailing(none), 0u);
  char both[] = "  A B  ";
  // "  A B  " has 7 characters; dropping the two trailing blanks leaves 5, and the leading blanks
  // still count.
  EXPECT_EQ(StripTrailing(both), 5u);
  StripLeading(both);
  EXPECT_STREQ(both, "A B");

  char path[] = "C:\\A\\B\\";
  EXPECT_EQ(CountChar(path, '\\'), 3);
  ReplaceChar(path, '\\', '/');
  EXPECT_STREQ(path, "C:/A/B/");
  // Removing a character closes the gap, so "C:/A/B/" becomes "C:AB".
  RemoveChar(path, '/');
  EXPECT_STREQ(path, "C:AB");
}

TEST(StringUtilities, FindNoCaseAndReplaceFirst) {
  const char* text = "see README.TXT first";
  EXPECT_EQ(FindNoCase(text, "readme"), text + 4);
  // An empty pattern matches at the start of non-empty text, but an empty text gives nullptr even
  // for an empty pattern.
  EXPECT_EQ(FindNoCase(text, ""), text);
  EXPECT_EQ(FindNoCase("", ""), nullptr);
  EXPECT_EQ(FindNoCase("READ", "readme"), nullptr);
  // Bytes above 127 are compared exactly, so these differ.
  EXPECT_EQ(FindNoCase("\x82t\x82", "\x90T"), nullptr);  // only A-Z fold

  char line[64] = "see README.TXT first";
  // The match is case sensitive. When the pattern is missing, ReplaceFirst returns 1 and the line
  // stays unchanged.
  EXPECT_EQ(ReplaceFirst(line, "readme", "x"), 1);
  EXPECT_STREQ(line, "see README.TXT first");
  EXPECT_EQ(ReplaceFirst(line, "README", "NOTES"), 0);
  EXPECT_STREQ(line, "see NOTES.TXT first");
  // The line holds no "!" any more, so nothing is replaced.
  EXPECT_EQ(ReplaceFirst(line, "!", "C:\\X"), 1);

  char command[64] = "COPY ! A:\\";
  EXPECT_EQ(ReplaceFirst(command, "!", "C:\\DL\\TOOLS.ZIP"), 0);
  EXPECT_STREQ(command, "COPY C:\\DL\\TOOLS.ZIP A:\\");
  // Putting 60 characters in place of the 4 of "COPY" would make 80 characters, more than the 63
  // the array holds.
  EXPECT_EQ(ReplaceFirst(command, "COPY", std::string(60, 'X').c_str()), 1);  // no room

  std::string tail = "!" + std::string(256, 'r');
  char big[300];
  std::strcpy(big, tail.c_str());
  // The text after "!" is 256 characters. Cutting at index 256 leaves 255, which is accepted.
  EXPECT_EQ(ReplaceFirst(big, "!", "x"), 1);  // the rest is longer than 255
  big[256] = '\0';
  EXPECT_EQ(ReplaceFirst(big, "!", "x"), 0);
}

TEST(StringUtilities, FieldsOfADate) {
  struct {
    const char* text;
    int fields;
  } counts[] = {{"12-31-95", 3}, {"12-31-", 2}, {"1231", 1}, {"", 0}, {"-", 1}, {"a--b", 3}};
  for (const auto& c : counts) EXPECT_EQ(CountFields(c.text, '-'), c.fields) << c.text;

  char field[8];
  // Fields are numbered from 1. The last argument is the most characters that are copied.
  EXPECT_STREQ(GetField("12-31-95", 2, field, '-', 7), "31");
  // A field past the last one returns nullptr and leaves the output empty.
  EXPECT_EQ(GetField("12-31-95", 4, field, '-', 7), nullptr);
  EXPECT_STREQ(field, "");
  // An empty field is also reported as nullptr.
  EXPECT_EQ(GetField("12--95", 2, field, '-', 7), nullptr);
  // The limit of 2 cuts "1995" down to "19".
  EXPECT_STREQ(GetField("1995-1-2", 1, field, '-', 2), "19");
  EXPECT_STREQ(GetField("12-31-95", 3, field, '-', 7), "95");
}

}  // namespace
