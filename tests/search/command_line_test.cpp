// Reading the options and preparing the patterns.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/search_stage.h"
#include "platform/dos_types.h"
#include "search/handler.h"
#include "search/options.h"

namespace {

// Every test starts and ends with default options because ReadArguments writes into the global
// gSearchOptions.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { SetSearchOptions(SearchOptions()); }
  void TearDown() override { SetSearchOptions(SearchOptions()); }
  // Read fixes the current drive as 'E' and points the searcher at a path that does not exist, so
  // an option that needs the searcher makes ReadArguments fail.
  bool Read(const std::vector<std::string>& arguments, int dateOrder = 0) {
    CommandLineSettings settings;
    settings.dateOrder = dateOrder;
    settings.currentDrive = 'E';
    settings.searcherPath = "NO\\SUCH\\ZIDID.COM";
    return ReadArguments(arguments, settings);
  }
};

// Order 0 reads month-day-year, 1 reads day-month-year and 2 reads year-month-day. The two-digit
// year 95 means 1995 and 05 means 2005, while four digits are taken as given. A value without
// exactly three parts, or with an empty part, gives 0.
TEST_F(CommandLine, Dates) {
  struct Case {
    const char* value;
    int order;
    uint16_t date;
  } cases[] = {
      {"01-01-95", 0, PackDosDate(1995, 1, 1)},
      {"12-31-95", 0, PackDosDate(1995, 12, 31)},
      {"31-12-95", 1, PackDosDate(1995, 12, 31)},
      {"95-12-31", 2, PackDosDate(1995, 12, 31)},
      {"1-2-05", 0, PackDosDate(2005, 1, 2)},
      {"1-2-1995", 0, PackDosDate(1995, 1, 2)},
      {"1-2", 0, 0},
      {"12-31-", 0, 0},
      {"1-2-3-4", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseOptionDate(c.value, c.order), c.date) << c.value << " order " << c.order;
  }
}

// One argument can set more than one option: /43 sets 43 display lines and also /4 with the text
// "3", and /LN sets network drives and also /L with no date. /W06x keeps weekday bits 0 and 6. The
// two size limits count as one filter, and the exclusion pattern is upper-cased.
TEST_F(CommandLine, OptionsAndTheirOverlaps) {
  ASSERT_TRUE(Read({"/43", "/LN", "/Zh", "/W06x", "/SG10", "/SL20", "/OSd", "/M", "/!*.bak"}));
  const SearchOptions& o = gSearchOptions;
  EXPECT_EQ(o.displayLines, 43);
  EXPECT_EQ(o.descriptionText, "3");  // /43 is also /4 with the value 3
  EXPECT_TRUE(o.networkDrives);
  EXPECT_EQ(o.toDate, 0);  // /LN is also /L with no date
  EXPECT_EQ(o.attributeMask, kAttrHidden);
  EXPECT_EQ(o.weekdays, (1 << 0) | (1 << 6));
  EXPECT_TRUE(o.minimumSizeSet && o.maximumSizeSet);
  EXPECT_EQ(o.minimumSize, 10u);
  EXPECT_EQ(o.maximumSize, 20u);
  EXPECT_EQ(o.filterCount, 2);  // /W, and the sizes once
  EXPECT_EQ(o.sortKey, 'S');
  EXPECT_EQ(o.sortDirection, 'D');
  EXPECT_EQ(o.examineLimit, 0u);
  EXPECT_EQ(o.exclusionPattern, "*.BAK");

  // /Z with no letter clears the attribute mask, and /O with unknown letters leaves the sort key
  // at 0. /G1-2 is a date ParseOptionDate rejects, so it adds no filter.
  ASSERT_TRUE(Read({"/Z", "/Oxy", "/d", "/G1-2"}));
  EXPECT_EQ(gSearchOptions.attributeMask, 0);
  EXPECT_EQ(gSearchOptions.sortKey, 0);
  EXPECT_EQ(gSearchOptions.duplicateMode, 1);
  EXPECT_EQ(gSearchOptions.filterCount, 0);
  // archive mode puts the attribute mask back
  ASSERT_TRUE(Read({"/Zh", "/I"}));
  EXPECT_EQ(gSearchOptions.attributeMask, kEveryFileMask);
  EXPECT_EQ(gSearchOptions.archiveMode, ArchiveMode::kInclude);
}

// The case of the letters after the first matters: /d and /D choose duplicate modes 1 and 2. /sD,
// /Sg5 and /sL5 do not set what their lower-case forms set.
TEST_F(CommandLine, TheCaseOfAnOptionsLetters) {
  struct Case {
    const char* option;
    bool (*holds)(const SearchOptions&);
  } cases[] = {
      {"/a", [](const SearchOptions& o) { return o.archiveMode == ArchiveMode::kOnly; }},
      {"/d", [](const SearchOptions& o) { return o.duplicateMode == 1; }},
      {"/D", [](const SearchOptions& o) { return o.duplicateMode == 2; }},
      {"/ln", [](const SearchOptions& o) { return o.networkDrives; }},
      {"/Ln", [](const SearchOptions& o) { return !o.networkDrives; }},
      {"/sd", [](const SearchOptions& o) { return o.noSubdirectories; }},
      {"/sD", [](const SearchOptions& o) { return !o.noSubdirectories; }},
      {"/sg5", [](const SearchOptions& o) { return o.minimumSizeSet && o.minimumSize == 5; }},
      {"/Sg5", [](const SearchOptions& o) { return !o.minimumSizeSet; }},
      {"/sl5", [](const SearchOptions& o) { return o.maximumSizeSet && o.maximumSize == 5; }},
      {"/sL5", [](const SearchOptions& o) { return !o.maximumSizeSet; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read({c.option})) << c.option;
    EXPECT_TRUE(c.holds(gSearchOptions)) << c.option;
  }
}

// An argument ending in ':' lists drives, with each letter upper-cased, and only the first five
// other arguments are kept as patterns. ":" alone stands for the current drive, E, while "1:" is
// not taken as a drive and stays a pattern. The last three reads fail or leave text search off: /T
// needs the missing searcher.
TEST_F(CommandLine, PatternsAndDriveArguments) {
  ASSERT_TRUE(Read({"a", "CDe:", "b", "c", "d", "e", "f", "g"}));
  EXPECT_EQ(gSearchOptions.patterns, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(gSearchOptions.commandLineDrives, "CDE");
  ASSERT_TRUE(Read({":", "1:"}));
  EXPECT_EQ(gSearchOptions.commandLineDrives, "E");  // ":" is the current drive
  EXPECT_EQ(gSearchOptions.patterns, (std::vector<std::string>{"1:"}));
  EXPECT_FALSE(Read({"*.*", "/Ttext"}));  // the searcher is missing
  EXPECT_FALSE(Read({"/D", "/4x"}));
  EXPECT_FALSE(Read({"/A", "/T"}) && gSearchOptions.textSearch);
}

// --paths asks for a path list in lines, and -0 or --print0 asks for NUL-separated names, in
// either position. Unknown options of both styles are dropped. /G13-45-99 leaves the from-date at
// 0 and adds no filter, /L12-31-95 is the one filter, and /=1-2 adds none. AsksForPathList matches
// -0 exactly, so -00 does not count.
TEST_F(CommandLine, OptionsOfOtherToolsAndUnreadableValues) {
  ASSERT_TRUE(Read({"*.c", "--paths"}));
  EXPECT_EQ(gSearchOptions.pathList, PathList::kLines);
  for (const char* option : {"-0", "--print0"}) {
    ASSERT_TRUE(Read({option, "*.c"}));
    EXPECT_EQ(gSearchOptions.pathList, PathList::kNul) << option;
  }
  // an unknown option of either kind is ignored, not taken for a pattern
  ASSERT_TRUE(Read({"-la", "--name=x", "/X", "*.c"}));
  EXPECT_EQ(gSearchOptions.patterns, (std::vector<std::string>{"*.c"}));
  EXPECT_EQ(gSearchOptions.pathList, PathList::kOff);
  // a date no calendar has switches its test off and is no filter
  ASSERT_TRUE(Read({"/G13-45-99", "/L12-31-95", "/=1-2"}));
  EXPECT_EQ(gSearchOptions.fromDate, 0);
  EXPECT_EQ(gSearchOptions.toDate, PackDosDate(1995, 12, 31));
  EXPECT_EQ(gSearchOptions.filterCount, 1);
  EXPECT_TRUE(AsksForPathList({"*.c", "-0"}));
  EXPECT_FALSE(AsksForPathList({"*.c", "-00"}));
}

// Spaces, tabs and line ends split arguments. Quoted text becomes one argument without its quotes,
// an unclosed quote runs to the end of the line, and a quote inside a word starts a new argument.
TEST_F(CommandLine, SplittingTheArgumentLine) {
  EXPECT_EQ(SplitArgumentLine("a \"b c\"\td  \r\n"), (std::vector<std::string>{"a", "b c", "d"}));
  EXPECT_EQ(SplitArgumentLine("\"open ended"), (std::vector<std::string>{"open ended"}));
  EXPECT_EQ(SplitArgumentLine("x\"y z\""), (std::vector<std::string>{"x", "y z"}));
  EXPECT_TRUE(SplitArgumentLine("   ").empty());
}

// PrepareSearch upper-cases the pattern and splits off a drive letter and a start directory. A
// bare name gets a spec such as READ*.* or DOCUMENTS.*, and a trailing backslash or a drive alone
// searches *.* there. *MAN* is tested against whole names while the walk lists every file.
TEST_F(CommandLine, PreparingPatterns) {
  struct Case {
    const char* pattern;
    char drive;
    const char* start;
    const char* spec;
    bool fullName;
    const char* walk;
  } cases[] = {
      {"READ", 0, "\\", "READ*.*", false, "READ*.*"},
      {"read.me", 0, "\\", "READ.ME", false, "READ.ME"},
      {"*MAN*", 0, "\\", "*MAN*.*", true, "*.*"},
      {"DOCUMENTS", 0, "\\", "DOCUMENTS.*", false, "DOCUMENTS.*"},
      {"d:\\doc\\old\\*.txt", 'D', "\\DOC\\OLD", "*.TXT", false, "*.TXT"},
      {"doc\\", 0, "\\DOC", "*.*", false, "*.*"},
      {"C:", 'C', "\\", "*.*", false, "*.*"},
      {"*.TAR.GZ", 0, "\\", "*.TAR.GZ", false, "*.TAR.GZ"},
  };
  for (const Case& c : cases) {
    PreparedPattern p = PrepareSearch(c.pattern);
    EXPECT_EQ(p.drive, c.drive) << c.pattern;
    EXPECT_EQ(p.startDirectory, c.start) << c.pattern;
    EXPECT_EQ(p.searchSpec, c.spec) << c.pattern;
    EXPECT_EQ(p.fullNameTest, c.fullName) << c.pattern;
    EXPECT_EQ(p.walkSpec, c.walk) << c.pattern;
  }
  // Archive-only mode walks every file whatever the pattern. Phonetic names keep the spec without
  // an added '*', turn on whole-name testing and store a valid key in the options.
  SearchOptions options;
  options.archiveMode = ArchiveMode::kOnly;
  SetSearchOptions(options);
  EXPECT_EQ(PrepareSearch("READ").walkSpec, "*.*");
  options = SearchOptions();
  options.phoneticNames = true;
  SetSearchOptions(options);
  PreparedPattern sound = PrepareSearch("smith");
  EXPECT_EQ(sound.searchSpec, "SMITH.*");  // no "*" appended when names go by sound
  EXPECT_TRUE(sound.fullNameTest);
  EXPECT_STREQ(gSearchOptions.phoneticKey, "SMO");
  EXPECT_TRUE(gSearchOptions.phoneticKeyValid);
}

// The drive letter sits at column 16 and the count starts at column 32, padded to eight
// characters; a nine-digit count is written whole.
TEST(SearchProgress, DriveAtColumn16AndCountAtColumn32) {
  const std::string line = ProgressText('D', 12);
  EXPECT_EQ(line, "SEARCHING DRIVE D, FILES FOUND= 12      ");
  EXPECT_EQ(line.substr(16, 2), "D,");
  EXPECT_EQ(line.substr(32), "12      ");
  EXPECT_EQ(ProgressText('C', 123456789).substr(32), "123456789");
}

// Hundredths become seconds with two decimals and no leading zero below one second: 7 gives ".07"
// and 0 gives ".00".
TEST(SearchTime, Text) {
  EXPECT_EQ(SearchTimeText(1234), "12.34");
  EXPECT_EQ(SearchTimeText(7), ".07");
  EXPECT_EQ(SearchTimeText(100), "1.00");
  EXPECT_EQ(SearchTimeText(0), ".00");
}

}  // namespace
