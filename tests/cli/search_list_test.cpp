// kob in list mode on temporary trees: patterns, drives, options, filters, sorting,
// duplicates, and the messages and exit codes of the early ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "cli_run.h"
#include "config/config.h"

namespace {

// Drives C and D are the tree's c and d directories, and kob always starts in c, which is C:\.
class SearchList : public ::testing::Test {
 protected:
  // Both directories exist even when a test puts no file on D, so the drive map names real
  // directories.
  void SetUp() override {
    tree.Directory("c");
    tree.Directory("d");
  }
  std::string Drives() const { return "C=" + tree.Path("c") + ";D=" + tree.Path("d"); }
  RunResult Run(const std::vector<std::string>& arguments,
                std::map<std::string, std::string> environment = {},
                const std::string& input = "") {
    // A test that passes its own KOB_DRIVES replaces the whole map; every other test gets C and D.
    if (!environment.count("KOB_DRIVES")) environment["KOB_DRIVES"] = Drives();
    return RunKob(arguments, tree.Path("c"), environment, input);
  }
  // Used where the order of the list is not fixed by an /O option.
  std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  // A KOB.CFG in the current directory with the built-in defaults changed by edit.
  template <typename Edit>
  void WriteConfig(Edit edit) {
    // Each call starts again from the defaults and overwrites c/KOB.CFG, so an earlier edit does
    // not carry over; at 757 the always-current-drive word from 753 is back at its default.
    ConfigBlock block;
    SetConfigDefaults(&block);
    edit(&block);
    std::ofstream out(tree.Path("c/KOB.CFG"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.bytes), kConfigSize);
  }

  TempTree tree;
};

TEST_F(SearchList, ListLinesAndPatternPreparation) {
  tree.File("c/docs/read.me", 413, 1993, 3, 9, 6, 0, 0);
  tree.File("c/docs/readme", 20);
  tree.File("c/docs/reader.txt", 30);
  tree.File("c/xread.me", 40);
  tree.File("c/manual.txt", 50);
  tree.File("c/src/roman.doc", 60);
  tree.File("c/x.man", 70);

  RunResult exact = Run({"READ.ME"});
  EXPECT_EQ(exact.exitCode, 0);
  // The line is the size right-aligned in eight columns, the date as MM/DD/YY, the time, the
  // attribute letters and the full DOS path; the exact name does not match XREAD.ME.
  EXPECT_EQ(exact.out, "     413 03/09/93 06:00:00 ---A C:\\DOCS\\READ.ME\n");
  EXPECT_NE(exact.err.find("Drives to be searched are:"), std::string::npos);

  // a short name without extension becomes READ*.*
  EXPECT_EQ(
      Names(Run({"READ", "/ONA"}).out),
      (std::vector<std::string>{"C:\\DOCS\\READ.ME", "C:\\DOCS\\READER.TXT", "C:\\DOCS\\README"}));
  // X.MAN is listed, so text in the extension also counts as a match for this pattern.
  EXPECT_EQ(Names(Run({"*MAN*", "/ONA"}).out),
            (std::vector<std::string>{"C:\\MANUAL.TXT", "C:\\SRC\\ROMAN.DOC", "C:\\X.MAN"}));
  // a directory in the pattern is taken from the root
  EXPECT_EQ(
      Names(Run({"docs\\*.*", "/ONA"}).out),
      (std::vector<std::string>{"C:\\DOCS\\READ.ME", "C:\\DOCS\\READER.TXT", "C:\\DOCS\\README"}));
}

TEST_F(SearchList, DriveArgumentsKoAndExclusions) {
  tree.File("c/a.txt", 1);
  tree.File("d/b.txt", 2);
  // A pattern that names its own drive searches only that drive, even after a separate "C:".
  EXPECT_EQ(Names(Run({"C:", "D:*.TXT"}).out), (std::vector<std::string>{"D:\\B.TXT"}));
  // Several letters before one colon select several drives.
  EXPECT_EQ(Sorted(Names(Run({"CD:", "*.TXT"}).out)),
            (std::vector<std::string>{"C:\\A.TXT", "D:\\B.TXT"}));
  RunResult ko = Run({"*.TXT"}, {{"KO", "D"}});
  EXPECT_EQ(Names(ko.out), (std::vector<std::string>{"D:\\B.TXT"}));
  EXPECT_NE(ko.err.find("Drives to be searched are:D\n"), std::string::npos);
  // a drive argument overrides KO
  EXPECT_EQ(Names(Run({"C:", "*.TXT"}, {{"KO", "D"}}).out),
            (std::vector<std::string>{"C:\\A.TXT"}));

  // Drive C is added although only D was asked for, and the drives are listed as CD.
  WriteConfig([](ConfigBlock* b) { SetConfigWord(b, kCfgAlwaysCurrentDrive, 1); });
  RunResult always = Run({"D:", "*.TXT"}, {{"KO", "DC"}});
  EXPECT_NE(always.err.find("Drives to be searched are:CD\n"), std::string::npos) << always.err;

  WriteConfig([](ConfigBlock* b) { SetConfigText(b, kCfgExcludedDrives, "C"); });
  RunResult excluded = Run({"CD:", "*.TXT"});
  EXPECT_EQ(Names(excluded.out), (std::vector<std::string>{"D:\\B.TXT"}));
  EXPECT_NE(excluded.err.find("Excluded drives=[C]\n"), std::string::npos);
  EXPECT_NE(excluded.err.find("Drives to be searched are:D\n"), std::string::npos);
  // every drive excluded: nothing is searched
  WriteConfig([](ConfigBlock* b) { SetConfigText(b, kCfgExcludedDrives, "DC"); });
  // With both drives excluded nothing is searched, and the run ends with exit code 1 and an empty
  // list.
  RunResult none = Run({"CD:", "*.TXT"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("\nNo files found.\n"), std::string::npos);
}

TEST_F(SearchList, SurveyOfLocalDrives) {
  tree.File("c/a.txt", 1);
  tree.File("d/a.txt", 2);
  tree.Directory("e");
  tree.File("e/a.txt", 3);
  // E is marked ":cdrom", so the local survey leaves it out, while /C adds it.
  const std::string drives = Drives() + ";E=" + tree.Path("e") + ":cdrom";
  RunResult local = Run({"A.TXT"}, {{"KOB_DRIVES", drives}});
  EXPECT_NE(local.err.find("Searching for local drives.Found CD\n"), std::string::npos)
      << local.err;
  // One line each from C and D; E's file is not searched.
  EXPECT_EQ(Lines(local.out).size(), 2u);
  RunResult cdrom = Run({"A.TXT", "/C"}, {{"KOB_DRIVES", drives}});
  EXPECT_NE(cdrom.err.find("Searching for CDROMS. Found E\n"), std::string::npos) << cdrom.err;
  EXPECT_NE(cdrom.err.find("Drives to be searched are:CDE\n"), std::string::npos);
  RunResult network = Run({"A.TXT", "/LN"}, {{"KOB_DRIVES", drives}});
  EXPECT_NE(network.err.find("Searching for network drive(s). None found.\n"), std::string::npos);
}

TEST_F(SearchList, DateFiltersInTheConfiguredOrder) {
  tree.File("c/old.txt", 1, 1994, 12, 31);
  tree.File("c/new.txt", 2, 1995, 1, 1);
  tree.File("c/late.txt", 3, 1996, 1, 1);
  // No pattern is needed with a date filter, and /G includes its own day: NEW.TXT, dated 1 January
  // 1995, passes.
  EXPECT_EQ(Sorted(Names(Run({"/G01-01-95"}).out)),
            (std::vector<std::string>{"C:\\LATE.TXT", "C:\\NEW.TXT"}));
  EXPECT_EQ(Names(Run({"*.TXT", "/G01-01-95", "/L12-31-95"}).out),
            (std::vector<std::string>{"C:\\NEW.TXT"}));
  // /= takes a four-digit year and one-digit month and day, and lists only files of that day.
  EXPECT_EQ(Names(Run({"*.TXT", "/=1-1-1995"}).out), (std::vector<std::string>{"C:\\NEW.TXT"}));
  // /G1-2 is no date and no filter: without a pattern nothing is searched
  EXPECT_EQ(Run({"/G1-2"}).exitCode, 1);
  // With date order 2 the argument reads as year-month-day; OLD.TXT, dated 31 December 1994,
  // passes, so /L also includes its own day.
  WriteConfig([](ConfigBlock* b) { SetConfigWord(b, kCfgDateOrder, 2); });
  EXPECT_EQ(Names(Run({"*.TXT", "/L94-12-31"}).out), (std::vector<std::string>{"C:\\OLD.TXT"}));
  // days back counts from KOB_TODAY (12 December 2026)
  tree.File("c/recent.txt", 4, 2026, 12, 10);
  // RECENT.TXT, dated 10 December, lies within five days; the files from the 1990s do not.
  EXPECT_EQ(Names(Run({"*.TXT", "/#5"}).out), (std::vector<std::string>{"C:\\RECENT.TXT"}));
  EXPECT_EQ(Names(Run({"*.TXT", "/#1", "/#1"}).out), (std::vector<std::string>{"C:\\RECENT.TXT"}));
}

// Days back that reach before the first DOS date (1 January 1980) let every file pass:
// the cut-off cannot be written as a DOS date, and no file is older than 1980 (a host
// file from before counts as dated 1 January 1980).
TEST_F(SearchList, DaysBackBeyond1980LetEveryFilePass) {
  tree.File("c/first.txt", 1, 1980, 1, 1);
  tree.File("c/older.txt", 2, 1975, 6, 1);
  tree.File("c/recent.txt", 3, 2026, 12, 10);
  // OLDER.TXT, from 1975, is listed with every cut-off that reaches back to 1980 or beyond,
  // because it counts as dated 1 January 1980.
  const std::vector<std::string> every = {"C:\\FIRST.TXT", "C:\\OLDER.TXT", "C:\\RECENT.TXT"};
  struct Case {
    const char* days;
    std::vector<std::string> listed;
  } cases[] = {
      {"/#17146", {"C:\\RECENT.TXT"}},  // 2 January 1980
      {"/#17147", every},               // 1 January 1980 itself
      {"/#17148", every},               // 31 December 1979
      {"/#20000", every},
      {"/#4294967301", every},                  // 2^32 + 5: no wrap to 5 days
      {"/#99999999999999999999999999", every},  // more than any number holds
  };
  // /ONA fixes the order, so each expected list is compared as given.
  for (const Case& c : cases) {
    RunResult result = Run({"*.TXT", c.days, "/ONA"});
    EXPECT_EQ(result.exitCode, 0) << c.days << "\n" << result.err;
    EXPECT_EQ(Names(result.out), c.listed) << c.days;
  }
}

TEST_F(SearchList, WeekdaySizeAttributeAndExclusionFilters) {
  // 18 June 1995 is a Sunday, so sunday.txt falls on day 0 and saturday.doc on day 6 of /W06; the
  // Monday files are left out.
  tree.File("c/sunday.txt", 10, 1995, 6, 18);
  tree.File("c/monday.txt", 20, 1995, 6, 19);
  tree.File("c/saturday.doc", 30, 1995, 6, 17);
  tree.File("c/.hidden.txt", 40, 1995, 6, 19);
  EXPECT_EQ(Sorted(Names(Run({"/W06"}).out)),
            (std::vector<std::string>{"C:\\SATURDAY.DOC", "C:\\SUNDAY.TXT"}));
  // Both size bounds include their limits: the 20- and 30-byte files pass, the 10- and 40-byte
  // ones do not.
  EXPECT_EQ(Sorted(Names(Run({"/SG20", "/SL30"}).out)),
            (std::vector<std::string>{"C:\\MONDAY.TXT", "C:\\SATURDAY.DOC"}));
  // A host name starting with a dot is given the hidden attribute, which /Zh selects; the DOS name
  // keeps the dot.
  EXPECT_EQ(Names(Run({"*.*", "/Zh"}).out), (std::vector<std::string>{"C:\\.HIDDEN.TXT"}));
  EXPECT_EQ(Run({"*.*", "/Z"}).exitCode, 1);  // no attribute bit asked: no file offered
  EXPECT_EQ(Sorted(Names(Run({"*.*", "/!*.TXT"}).out)),
            (std::vector<std::string>{"C:\\SATURDAY.DOC"}));
}

TEST_F(SearchList, ConflictsAndTheMissingSearcher) {
  tree.File("c/a.txt", 1);
  // The configured searcher does not exist; only the last case needs it, and the other three
  // conflicts are reported before it matters.
  WriteConfig([](ConfigBlock* b) { SetConfigText(b, kCfgTextSearcher, "C:\\NO\\ZIDID.COM"); });
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"*.*", "/d", "/4text"}, "THE /D and /4 parameters may not be used together.\n"},
      {{"*.*", "/43", "/D"}, "THE /D and /4 parameters may not be used together.\n"},
      {{"*.*", "/G1-1-95", "/#3"}, "The /G or /L or /= may not be used with the /# parameter.\n"},
      {{"*.*", "/Tword"},
       "The ZIDID.COM program is needed to perform a TEXT search.\n"
       "Please run the VAVARI program.\n"},
  };
  for (const Case& c : cases) {
    RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Each conflict ends the run before the drive survey is printed.
    EXPECT_EQ(result.err.find("Drives to be searched"), std::string::npos);  // ends first
  }
}

TEST_F(SearchList, TextSearchThroughTheOutsideSearcher) {
  tree.Text("c/notes.txt", "The quick brown fox\n");
  tree.Text("c/sub/other.txt", "QUICK thinking\n");
  tree.Text("c/sub/plain.txt", "nothing\n");
  // The names with quotes, angle brackets and a bar must reach the searcher as one argument each,
  // or they could not be listed.
  tree.Text("c/with \"quote\".txt", "quick\n");  // the searcher gets the name whole
  tree.Text("c/odd <name> | x.txt", "quick\n");  // quoted, it is one argument
  // the searcher beside kob is found along PATH
  RunResult quick = Run({"*.TXT", "/Tquick", "/ONA"});
  EXPECT_EQ(quick.exitCode, 0) << quick.err;
  EXPECT_NE(quick.err.find("Searching for files containing: quick\n"), std::string::npos);
  EXPECT_EQ(Names(quick.out),
            (std::vector<std::string>{"C:\\NOTES.TXT", "C:\\ODD <NAME> | X.TXT",
                                      "C:\\SUB\\OTHER.TXT", "C:\\WITH \"QUOTE\".TXT"}));
  RunResult none = Run({"*.TXT", "/Tabsent"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("\nNo files found.\n"), std::string::npos);
  // /T with /I finds nothing and ends with exit code 1.
  EXPECT_EQ(Run({"*.TXT", "/Tquick", "/I"}).exitCode, 1);  // no archives with /T

  // a searcher that reports the user's Esc ends the program at once
  tree.Text("c/stop.com", "#!/bin/sh\nexit 27\n");
  chmod(tree.Path("c/stop.com").c_str(), 0755);
  WriteConfig([](ConfigBlock* b) { SetConfigText(b, kCfgTextSearcher, "C:\\STOP.COM"); });
  RunResult stopped = Run({"*.TXT", "/Tquick"});
  EXPECT_EQ(stopped.exitCode, 1);
  EXPECT_EQ(stopped.out, "");
  EXPECT_EQ(stopped.err.find("No files found"), std::string::npos);
}

TEST_F(SearchList, SortKeysAndTheConfiguredDefault) {
  tree.File("c/b.bat", 300, 1995, 1, 2);
  tree.File("c/a.com", 100, 1995, 1, 3);
  tree.File("c/a.bat", 200, 1995, 1, 1);
  tree.File("c/noext", 0, 1995, 1, 4);
  tree.File("c/sub/a.bat", 50, 1995, 1, 5);
  // Each sort key is checked at the end of the list where its winner is known.
  auto names = [&](const char* order) { return Names(Run({"*.*", order}).out); };
  std::vector<std::string> byExtension = names("/OEA");
  // The file with no extension sorts first by extension; two .BAT files come before B.BAT, so
  // A.BAT and SUB\A.BAT sort ahead of it within .BAT.
  EXPECT_EQ(byExtension.front(), "C:\\NOEXT");
  EXPECT_EQ(byExtension.back(), "C:\\A.COM");
  EXPECT_EQ(byExtension[3], "C:\\B.BAT");
  EXPECT_EQ(names("/OSA").front(), "C:\\NOEXT");
  // Largest first: B.BAT with 300 bytes; with /ODD the newest, SUB\A.BAT from 5 January, leads.
  EXPECT_EQ(names("/OSD").front(), "C:\\B.BAT");
  EXPECT_EQ(names("/ODD").front(), "C:\\SUB\\A.BAT");
  EXPECT_EQ(names("/OPA").back(), "C:\\SUB\\A.BAT");
  // the built-in default sorts by extension, descending
  EXPECT_EQ(Names(Run({"*.*"}).out).front(), "C:\\A.COM");
}

TEST_F(SearchList, Duplicates) {
  tree.File("c/a/readme.txt", 100);
  tree.File("c/readme.txt", 200);
  tree.File("c/x.doc", 10);
  tree.File("c/b/x.doc", 10);
  tree.File("c/c/x.doc", 20);
  tree.File("c/single.txt", 5);
  RunResult byName = Run({"*.*", "/d"});
  EXPECT_EQ(byName.exitCode, 0);
  std::vector<std::string> names = Names(byName.out);
  // /d pairs by name only: two README.TXT and three X.DOC make five lines, and SINGLE.TXT is left
  // out.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0].substr(names[0].size() - 10), "README.TXT");  // grouped by name
  EXPECT_EQ(names[4].substr(names[4].size() - 5), "X.DOC");
  RunResult bySize = Run({"*.*", "/D"});
  // /D also needs equal sizes: the two 10-byte X.DOC files remain, and the README.TXT files, at
  // 100 and 200 bytes, drop out.
  EXPECT_EQ(Sorted(Names(bySize.out)), (std::vector<std::string>{"C:\\B\\X.DOC", "C:\\X.DOC"}));
  RunResult none = Run({"README.TXT", "/D"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("\nNo duplicates found.\n"), std::string::npos);
}

TEST_F(SearchList, NothingFoundAndTheArgumentLine) {
  tree.File("c/some file.txt", 1);
  RunResult invalid = Run({"C:\\NOSUCH\\*.*"});
  EXPECT_EQ(invalid.exitCode, 1);
  EXPECT_NE(invalid.err.find("\nInvalid starting directory [C:\\NOSUCH]\n"), std::string::npos)
      << invalid.err;
  // the list mode waits for no key, so it does not ask for one
  EXPECT_EQ(invalid.err.find("Press any key"), std::string::npos) << invalid.err;
  // /+ does not stop "No files found" from being printed.
  RunResult nothing = Run({"NOSUCH.*", "/+"});
  EXPECT_EQ(nothing.exitCode, 1);
  EXPECT_EQ(nothing.out, "");
  EXPECT_NE(nothing.err.find("\nNo files found.\n"), std::string::npos);
  // /@ reads the arguments from standard input; quotes group, trailing blanks add nothing
  RunResult line = Run({"/@"}, {}, "\"SOME FILE.TXT\" /ONA   \n");
  EXPECT_EQ(line.exitCode, 0) << line.err;
  EXPECT_EQ(Names(line.out), (std::vector<std::string>{"C:\\SOME FILE.TXT"}));
  EXPECT_EQ(line.err.find("ENTER YOUR COMMAND"), std::string::npos);  // input is no console
}

TEST_F(SearchList, TemplateValuesAreNotExpandedAgain) {
  tree.File("c/a~sz.txt", 7);
  tree.File("c/b$dt.txt", 8, 1999, 12, 31);
  WriteConfig([](ConfigBlock* b) { SetConfigText(b, kCfgListFormat, "$fn|$x3|$SZ|$sz|$DT"); });
  // The file names hold "~SZ" and "$DT", text that looks like template codes; the expected lines
  // keep it as written in the $fn field.
  EXPECT_EQ(Run({"*.TXT", "/ONA"}).out,
            "A~SZ|TXT|       7|~SZ|06/15/95\n"
            "B$DT|TXT|       8|~SZ|12/31/99\n");
}

TEST_F(SearchList, TableLimitsFromTheConfiguration) {
  tree.File("c/a.txt", 1);
  tree.File("c/b.txt", 2);
  // One file fits the table, so the second is cut and the run ends with exit code 3.
  WriteConfig([](ConfigBlock* b) { SetConfigWord(b, kCfgMaxFiles, 1); });
  RunResult result = Run({"*.TXT"});
  // the list is cut: it says so, and a script sees it in the exit code
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(Lines(result.out).size(), 1u);
  EXPECT_NE(result.err.find("\nInternal file table exceeded: the list is incomplete\n"),
            std::string::npos)
      << result.err;
  // nothing waits for a key here, and nothing says it would
  EXPECT_EQ(result.err.find("Press any key"), std::string::npos) << result.err;

  tree.File("c/x/c.txt", 3);
  // With no room for directories, only the two files in the root are listed, and x\c.txt is not.
  WriteConfig([](ConfigBlock* b) { SetConfigWord(b, kCfgMaxDirectories, 0); });
  RunResult directories = Run({"*.TXT"});
  EXPECT_EQ(directories.exitCode, 3);
  EXPECT_EQ(Lines(directories.out).size(), 2u);
  EXPECT_NE(directories.err.find("\nInternal directory table exceeded: the list is incomplete\n"),
            std::string::npos)
      << directories.err;
}

TEST_F(SearchList, BuiltInTablesHoldEveryHitAndAConfiguredLimitCutsTheList) {
  // no KOB.CFG: more files than a 16-bit count holds, in more directories than the old
  // default table took
  constexpr int kDirectories = 400;
  constexpr int kFiles = 100;
  for (int d = 0; d < kDirectories; ++d) {
    for (int f = 0; f < kFiles; ++f) {
      tree.File("c/d" + std::to_string(d) + "/f" + std::to_string(f) + ".txt", 1);
    }
  }
  RunResult whole = Run({"*.TXT"});
  EXPECT_EQ(whole.exitCode, 0);
  const std::vector<std::string> lines = Lines(whole.out);
  // 400 directories of 100 files give 40000 lines, and the set check shows no line is repeated.
  EXPECT_EQ(lines.size(), size_t{kDirectories * kFiles});
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
  EXPECT_EQ(whole.err.find("exceeded"), std::string::npos) << whole.err;

  // a KOB.CFG binds: the list stops at its limit, says so and ends with 3
  WriteConfig([](ConfigBlock* b) { SetConfigWord(b, kCfgMaxFiles, 3000); });
  RunResult cut = Run({"*.TXT"});
  EXPECT_EQ(cut.exitCode, 3);
  EXPECT_EQ(Lines(cut.out).size(), 3000u);
  EXPECT_NE(cut.err.find("Internal file table exceeded: the list is incomplete"), std::string::npos)
      << cut.err;
}

TEST_F(SearchList, PhoneticNames) {
  tree.File("c/smyth.doc", 1);
  tree.File("c/smith.txt", 2);
  tree.File("c/jones.doc", 3);
  // /~ matches SMYTH.DOC as well as SMITH.TXT, but not JONES.DOC.
  EXPECT_EQ(Sorted(Names(Run({"SMITH", "/~"}).out)),
            (std::vector<std::string>{"C:\\SMITH.TXT", "C:\\SMYTH.DOC"}));
}

}  // namespace
