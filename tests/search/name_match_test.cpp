// The name matcher, the phonetic key and the calendar arithmetic.
#include <gtest/gtest.h>

#include "search/calendar.h"
#include "search/filters.h"
#include "search/match.h"
#include "search/options.h"

namespace {

// Options are reset before and after each test, so phonetic, date or size settings never carry
// from one test into the next.
class NameMatch : public ::testing::Test {
 protected:
  void SetUp() override { SetSearchOptions(SearchOptions()); }
  void TearDown() override { SetSearchOptions(SearchOptions()); }
};

TEST_F(NameMatch, WildcardsContainsAndLongNames) {
  struct Case {
    const char* name;
    const char* spec;
    bool match;
  } cases[] = {
      {"READ.ME", "READ*.*", true},
      {"README", "READ*.*", true},  // the empty extension meets "*"
      {"XREAD.ME", "READ*.*", false},
      {"ANYTHING", "*.*", true},
      {"MANUAL.TXT", "*MAN*.*", true},
      {"ROMAN.DOC", "*MAN*.*", true},
      {"X.MAN", "*MAN*.*", true},  // the contains test sees the extension too
      {"XMA.N", "*MAN*.*", false},
      {"A.TXT", "?.TXT", true},
      {"AB.TXT", "?.TXT", false},
      {"DATA.TAR.GZ", "*.GZ", true},  // long names split at the last dot
      {"DATA.TAR.GZ", "*.TAR", false},
      {"DATA.TAR.GZ", "*.TAR.GZ", true},
      {"REPORT.TXT", "*.TX?", true},
      {"REPORT.TXT", "REPORT.TX", false},
      {"LIST.ARJ", "*.ZIP", false},
      {"read.me", "READ*.*", false},  // compared exactly: callers upper-case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchName(c.name, c.spec), c.match) << c.name << " vs " << c.spec;
  }
}

// Here "*" also matches nothing, "?" needs exactly one character, and an empty wildcard matches
// only empty text.
TEST_F(NameMatch, WildMatchParts) {
  struct Case {
    const char* text;
    const char* wildcard;
    bool match;
  } cases[] = {
      {"ABC", "A*", true},    {"A", "A*", true},      {"ABC", "A*C", true}, {"ABD", "A*C", true},
      {"ABCD", "A*CD", true}, {"ABX", "A*CD", false}, {"A", "?", true},     {"", "?", false},
      {"AB", "?", false},     {"", "", true},         {"", "*", true},      {"X", "", false},
      {"ABC", "*", true},     {"ABC", "*C", true},    {"ABC", "A?C", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildMatch(c.text, c.wildcard), c.match) << c.text << " vs " << c.wildcard;
  }
}

// Each key is at most four letters plus its terminator. Lower-case letters count as upper-case
// ones and non-letters are skipped, so "smith" and "S-M-I-T-H" both encode to SMO.
TEST_F(NameMatch, PhoneticKeys) {
  struct Case {
    const char* word;
    const char* key;
  } cases[] = {
      {"SMITH", "SMO"},  {"SMYTH", "SMO"},   {"THOMAS", "OMS"},    {"OMAS", "OMS"},
      {"KNIGHT", "NFT"}, {"LAMB", "LM"},     {"SIGN", "SN"},       {"AXEL", "AKEL"},
      {"CHURCH", "XRX"}, {"CHRIS", "KRS"},   {"SCHOOL", "SKL"},    {"smith", "SMO"},
      {"WHITE", "WT"},   {"XENIA", "SN"},    {"PHONE", "FN"},      {"DODGE", "TJ"},
      {"NATION", "NXN"}, {"ACCEPT", "AKSP"}, {"S-M-I-T-H", "SMO"},
  };
  for (const Case& c : cases) {
    char key[5] = {};
    ASSERT_TRUE(PhoneticKey(c.word, key, PhoneticMode::kEncode)) << c.word;
    EXPECT_STREQ(key, c.key) << c.word;
    // Compare mode checks the word against the key just written, so it must accept the word it
    // came from.
    EXPECT_TRUE(PhoneticKey(c.word, key, PhoneticMode::kCompare)) << c.word;
  }
  // A word without letters gives false in both modes, and the key buffer keeps its earlier
  // contents.
  char key[5] = "XXXX";
  EXPECT_FALSE(PhoneticKey("1995", key, PhoneticMode::kEncode));
  EXPECT_STREQ(key, "XXXX");  // nothing written
  EXPECT_FALSE(PhoneticKey("1995", key, PhoneticMode::kCompare));
}

// Once a key is set, MatchName compares the key of the name's base against it and ignores the
// spec's text. That is why "SMITH" matches "ANY.THING".
TEST_F(NameMatch, PhoneticModeComparesTheBaseOnly) {
  SearchOptions options;
  options.phoneticNames = true;
  SetSearchOptions(options);
  char key[5] = {};
  ASSERT_TRUE(PhoneticKey("SMITH", key, PhoneticMode::kEncode));
  SetPhoneticKey(true, key);
  EXPECT_TRUE(MatchName("SMYTH.DOC", "SMITH.*"));
  EXPECT_TRUE(MatchName("SMITH", "ANY.THING"));
  EXPECT_FALSE(MatchName("JONES.DOC", "*.*"));  // "*.*" is no shortcut when phonetic
  // archive extensions and the exclusion pattern never go by sound
  EXPECT_TRUE(MatchWildcardName("SMYTH.ZIP", "*.ZIP"));
  SetPhoneticKey(false, key);  // a pattern without letters matches nothing
  EXPECT_FALSE(MatchName("SMITH.DOC", "SMITH.*"));
}

// DaySerial(1, 1, 1) is 1, so serials count days from the first day of year 1. The differences
// across February show that 1996 is a leap year and 1995 is not.
TEST(Calendar, SerialsDatesAndWeekdays) {
  EXPECT_EQ(DaySerial(1, 1, 1), 1);
  EXPECT_EQ(DaySerial(1996, 3, 1) - DaySerial(1996, 2, 28), 2);
  EXPECT_EQ(DaySerial(1995, 3, 1) - DaySerial(1995, 2, 28), 1);
  // 1900 and 2100 are not leap years, while 2000 is, and all three must round-trip.
  for (auto [y, m, d] : {std::tuple{2000, 2, 29},
                         {1999, 12, 31},
                         {2000, 1, 1},
                         {1900, 3, 1},
                         {2024, 12, 31},
                         {1, 1, 1},
                         {2100, 2, 28},
                         {1980, 1, 1}}) {
    CalendarDay day = CalendarDate(DaySerial(y, m, d));
    EXPECT_EQ(day.year, y);
    EXPECT_EQ(day.month, m);
    EXPECT_EQ(day.day, d);
  }
  // every serial of a few years turns back into itself
  for (long s = DaySerial(1995, 1, 1); s < DaySerial(2005, 1, 1); ++s) {
    CalendarDay day = CalendarDate(s);
    ASSERT_EQ(DaySerial(day.year, day.month, day.day), s);
  }
  // Weekday numbers Sunday as 0, so Thursday is 4. It returns -1 for the dates it refuses.
  EXPECT_EQ(Weekday(PackDosDate(1996, 3, 14)), 4);   // a Thursday
  EXPECT_EQ(Weekday(PackDosDate(2026, 12, 13)), 0);  // a Sunday
  EXPECT_EQ(Weekday(PackDosDate(1995, 2, 30)), -1);
  EXPECT_EQ(Weekday(PackDosDate(1995, 13, 1)), -1);
  EXPECT_EQ(Weekday(PackDosDate(2100, 1, 1)), -1);
}

// Each filter is added to the options in turn, and a member must pass all of the filters that are
// set.
TEST_F(NameMatch, FiltersInOrder) {
  MemberRecord m;
  m.name = "A.TXT";
  m.date = PackDosDate(1995, 6, 15);  // a Thursday
  m.size = 100;
  EXPECT_TRUE(MemberPasses(m));
  SearchOptions options;
  options.fromDate = PackDosDate(1995, 1, 1);
  options.toDate = PackDosDate(1995, 12, 31);
  SetSearchOptions(options);
  EXPECT_TRUE(MemberPasses(m));
  m.date = PackDosDate(1996, 1, 1);
  // Both date bounds are inclusive, so one day past either end fails.
  EXPECT_FALSE(MemberPasses(m));
  m.date = PackDosDate(1994, 12, 31);
  EXPECT_FALSE(MemberPasses(m));
  options = SearchOptions();
  m.date = PackDosDate(1995, 6, 15);
  // The weekday mask uses bit 0 for Sunday through bit 6 for Saturday. Sunday and Saturday alone
  // turn down a Thursday, and adding bit 4 lets it through.
  options.weekdays = 1u << 0 | 1u << 6;
  SetSearchOptions(options);
  EXPECT_FALSE(MemberPasses(m));
  options.weekdays |= 1u << 4;
  SetSearchOptions(options);
  EXPECT_TRUE(MemberPasses(m));
  options.exclusionSet = true;
  options.exclusionPattern = "*.TXT";
  SetSearchOptions(options);
  EXPECT_FALSE(MemberPasses(m));
  // Resetting the options removes the exclusion. Equal minimum and maximum sizes then admit
  // exactly 100 bytes.
  options = SearchOptions();
  options.minimumSizeSet = true;
  options.minimumSize = 100;
  options.maximumSizeSet = true;
  options.maximumSize = 100;
  SetSearchOptions(options);
  EXPECT_TRUE(MemberPasses(m));
  m.size = 5'000'000'000ull;  // sizes are 64-bit
  EXPECT_FALSE(MemberPasses(m));
}

}  // namespace
