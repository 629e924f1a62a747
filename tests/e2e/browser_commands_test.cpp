// The Browser's commands on a terminal: sorting, duplicates, the information screen,
// the member line, the wide lines, and leaving to a directory or a program.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/browser_fixture.h"

namespace browser_e2e {
namespace {

namespace tk = term_keys;

// Where a name shows first on the list rows; 0 when it does not.
int RowOf(const PtyTerminal& term, const std::string& text) {
  // Scans only rows 1 to Rows()-2, skipping the header on row 0 and the status row at the bottom.
  // Because of that, 0 can safely mean "not found", and a name that shows twice reports its upper
  // row.
  for (int row = 1; row < term.Rows() - 1; ++row) {
    if (term.Row(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

// The three files are built so that each sort key gives its own order. By name the order is AA,
// MM, ZZ. By extension it is MM (BAT), ZZ (DOC), AA (TXT). By date it is AA 1995, ZZ 1996, MM
// 1997. By size it is MM 100, AA 200, ZZ 300. By path it is A\MM, B\ZZ, C\AA.
class BrowserSort : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // name, extension, date, size and directory each give another order
    File("B/ZZ.DOC", 300, 820454400);  // 1996-01-01
    File("A/MM.BAT", 100, 852076800);  // 1997-01-01
    File("C/AA.TXT", 200, 801964800);  // 1995-06-01
  }
};

TEST_F(BrowserSort, EveryKeyAndOrder) {
  // Each pattern matches exactly one of the three files, so all three are listed.
  ASSERT_TRUE(StartKob({"*.DOC", "*.BAT", "*.TXT"})) << term_.ScreenText();
  // The first letter of keys picks the sort key and the second the direction. The lower-case pairs
  // check that both prompts take either case.
  struct Case {
    std::string keys;
    std::vector<std::string> order;
  } cases[] = {
      {"NA", {"AA.TXT", "MM.BAT", "ZZ.DOC"}}, {"nd", {"ZZ.DOC", "MM.BAT", "AA.TXT"}},
      {"EA", {"MM.BAT", "ZZ.DOC", "AA.TXT"}}, {"ED", {"AA.TXT", "ZZ.DOC", "MM.BAT"}},
      {"DA", {"AA.TXT", "ZZ.DOC", "MM.BAT"}}, {"DD", {"MM.BAT", "ZZ.DOC", "AA.TXT"}},
      {"SA", {"MM.BAT", "AA.TXT", "ZZ.DOC"}}, {"sd", {"ZZ.DOC", "AA.TXT", "MM.BAT"}},
      {"PA", {"MM.BAT", "ZZ.DOC", "AA.TXT"}}, {"PD", {"AA.TXT", "ZZ.DOC", "MM.BAT"}},
  };
  for (const Case& c : cases) {
    // F9 opens the sort dialog and the first letter answers it. That must bring up the direction
    // prompt before the second letter is sent.
    Keys({tk::F(9), c.keys.substr(0, 1)});
    // the input cell stands on the prompt's last character, as it always did
    EXPECT_TRUE(term_.Contains("Enter A, or D--")) << term_.ScreenText();
    Keys({c.keys.substr(1, 1)});
    // The i-th expected name must be on list row i+1, counting from the row under the header.
    for (size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(RowOf(term_, c.order[i]), static_cast<int>(i) + 1) << c.keys << "\n"
                                                                   << term_.ScreenText();
    }
    // After every sort the bar goes back to the first list row.
    EXPECT_EQ(BarRow(), 1);
    EXPECT_FALSE(term_.Contains("Sort by Name"));  // the redraw covered the dialog
  }
  // by tag, descending or not, the tagged entry comes first, then the names ascend
  Keys({std::string(tk::kDown), std::string(tk::kDown), "T", tk::F(9), "T", "D"});
  EXPECT_EQ(RowOf(term_, "MM.BAT"), 1) << term_.ScreenText();
  EXPECT_EQ(RowOf(term_, "AA.TXT"), 2);
  EXPECT_EQ(RowOf(term_, "ZZ.DOC"), 3);
  // Esc at the second prompt keeps the order
  Keys({tk::F(9), "S", std::string(tk::kEsc)});
  EXPECT_EQ(RowOf(term_, "MM.BAT"), 1) << term_.ScreenText();
  EXPECT_EQ(RowOf(term_, "AA.TXT"), 2);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// name becomes the test's suffix and option is the command-line switch. rows is what list rows 1,
// 2, ... must contain, and total is the header's sum.
struct Duplicates {
  const char* name;
  const char* option;
  std::vector<std::string> rows;  // the list, in order
  const char* total;
};

class BrowserDuplicates : public BrowserTest, public ::testing::WithParamInterface<Duplicates> {};

// README.TXT is in A and B with different sizes, X.DOC is in A and B (10 bytes) and in C (20
// bytes), and SINGLE.TXT has no twin. With /d every same-name entry is kept: 100+200+10+10+20 =
// 340. With /D only the two 10-byte X.DOC entries match in name and size: 10+10 = 20.
TEST_P(BrowserDuplicates, OnlyTheDuplicatesAreListed) {
  const Duplicates& c = GetParam();
  File("A/README.TXT", 100);
  File("B/README.TXT", 200);
  File("A/X.DOC", 10);
  File("B/X.DOC", 10);
  File("C/X.DOC", 20);
  File("C/SINGLE.TXT", 5);
  ASSERT_TRUE(StartKob({"*.*", c.option})) << term_.ScreenText();
  for (size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_NE(ListRow(static_cast<int>(i) + 1).find(c.rows[i]), std::string::npos)
        << i << "\n"
        << term_.ScreenText();
  }
  // The row right after the expected entries must hold no path.
  EXPECT_EQ(ListRow(static_cast<int>(c.rows.size()) + 1).find("C:\\"), std::string::npos);
  EXPECT_NE(term_.Row(0).find(c.total), std::string::npos) << term_.Row(0);
  // Column 1 carries the tag mark, so a blank there means the first entry is untagged.
  EXPECT_EQ(term_.Cell(1, 1).ch, U' ');  // listed untagged
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BrowserDuplicates,
    ::testing::Values(Duplicates{"SameName",
                                 "/d",
                                 {"README.TXT", "README.TXT", "X.DOC", "X.DOC", "X.DOC"},
                                 "[TOT=340]"},
                      Duplicates{"SameNameAndSize", "/D", {"X.DOC", "X.DOC"}, "[TOT=20]"}),
    [](const ::testing::TestParamInfo<Duplicates>& test) { return std::string(test.param.name); });

// The two README.TXT files differ in size, so /D finds nothing. StartKob cannot be used here
// because it waits for "[TOT=", which never appears: kob exits with 1, the message stays on the
// normal screen, and the alternate screen is never kept.
TEST_F(BrowserTest, NoDuplicatesEndsOnTheNormalScreen) {
  File("A/README.TXT", 100);
  File("B/README.TXT", 200);
  WriteConfig();
  ASSERT_TRUE(term_.Start({KOB_BIN_DIR "/kob", "*.TXT", "/D"}, Options()));
  EXPECT_EQ(term_.WaitExit(5000), 1);
  EXPECT_FALSE(term_.AlternateScreen());
  EXPECT_TRUE(term_.Contains("No duplicates found.")) << term_.ScreenText();
}

// No file matches the pattern, so kob exits with 1 and prints its message on the normal screen
// instead of the list.
TEST_F(BrowserTest, NothingFoundEndsWithoutTheBrowser) {
  WriteConfig();
  ASSERT_TRUE(term_.Start({KOB_BIN_DIR "/kob", "*.NONE"}, Options()));
  EXPECT_EQ(term_.WaitExit(5000), 1);
  EXPECT_FALSE(term_.AlternateScreen());
  EXPECT_TRUE(term_.Contains("No files found.")) << term_.ScreenText();
}

// The zip fixture holds a README.TXT, so with /I the member inside TOOLS.ZIP is listed next to the
// 1,234-byte DOCS\README.TXT. The member line is checked in both list views.
TEST_F(BrowserTest, MemberLineInBothViewsAndTheInformationScreen) {
  File("DOCS/README.TXT", 1234);
  fs::copy_file(KOB_SOURCE_DIR "/tests/fixtures/archive/zip_infozip_tree.zip", Host("TOOLS.ZIP"));
  SetConfigText(&config_, kCfgSortKey, "P");  // C:\DOCS\ before C:\TOOLS.ZIP
  // View 0 is the path view and view 1 the name view, whose header reads "FILENAME EXT". kob is
  // started anew for each view, on the same term_.
  for (int view : {0, 1}) {
    SetConfigWord(&config_, kCfgListView, view);
    ASSERT_TRUE(StartKob({"README.TXT", "/I"})) << term_.ScreenText();
    const std::string header = term_.Row(0);
    const std::string member =
        view == 0 ? "  ---A  C:\\TOOLS.ZIP(README.TXT)" : "  ---A  (README   TXT) C:\\TOOLS.ZIP";
    // The member's size (6), date, time and attributes come first. In the path view the archive
    // path is followed by the member name in parentheses. In the name view the name stands padded
    // into its 8.3 columns, followed by the archive.
    EXPECT_NE(term_.Row(2).find("       6  02/03/01  04:05:06" + member), std::string::npos)
        << term_.ScreenText();
    EXPECT_NE(header.find(view == 0 ? "DISK:\\DIR\\NAME" : "FILENAME EXT"), std::string::npos);
    // T tags list row 1, the 1,234-byte file, before Alt+I. That is why the information screen
    // reports one tagged file of 1,234 bytes.
    Keys({"T", tk::Alt('i')});
    // These seven lines must sit on rows 16 to 22 in this order. "2 files in 2 dirs" counts the
    // plain file together with the archive member.
    const std::vector<std::string> info = {"Config: 32,767 files and 32767 dirs",
                                           " Found:     2 files in    2 dirs",
                                           " Found:       1,234 bytes",
                                           " Compr:     1 files in compr files",
                                           "Tagged:     1 files 1,234 bytes",
                                           "Memory Available",
                                           "Search time"};
    for (size_t i = 0; i < info.size(); ++i) {
      EXPECT_NE(term_.Row(16 + static_cast<int>(i)).find(info[i]), std::string::npos)
          << term_.ScreenText();
    }
    // Row 22 holds "Search time" followed by the measured seconds. The time itself varies, so only
    // the unit is checked.
    EXPECT_NE(term_.Row(22).find(" seconds"), std::string::npos);
    Keys({" "});
    EXPECT_FALSE(term_.Contains("INFO.")) << term_.ScreenText();  // the list is back
    term_.Send(tk::kEsc);
    EXPECT_EQ(term_.WaitExit(), 0);
  }
}

TEST_F(BrowserTest, WideSizesAndTheHorizontalOffset) {
  const std::string big = File("BIG.ISO", 0);
  // truncate gives BIG.ISO a size of 123,456,789 bytes without writing any data.
  ASSERT_EQ(truncate(big.c_str(), 123456789), 0);  // sparse: nothing is written
  // A 70-character directory name pushes the path line well past the 80 columns of the screen.
  const std::string directory(70, 'D');
  File(directory + "/LONGNAME.TXT", 1);
  ASSERT_TRUE(StartKob({"*.ISO", "*.TXT"})) << term_.ScreenText();
  // Sorted by name, BIG.ISO is on row 1. T tags it and moves the bar to LONGNAME.TXT on row 2.
  Keys({"T"});
  // The nine-digit size begins in column 1, where the tag mark takes the place of its leading 1.
  // That leaves the ► glyph (3 UTF-8 bytes), 23456789 and two spaces: 13 bytes.
  EXPECT_EQ(ListRow(1).substr(0, 13), "\u25BA23456789  ") << term_.ScreenText();
  // Ctrl+Right ten times: the lines show from their 80th character, the header stays
  Keys(std::vector<std::string>(10, std::string(tk::kCtrlRight)));
  // line is row 2's full unshifted text from column 1, so substr(79) is what stays visible after
  // the shift.
  const std::string line =
      "       1  03/14/96  12:30:00  ---A  C:\\" + directory + "\\LONGNAME.TXT";
  EXPECT_NE(ListRow(2).find(line.substr(79)), std::string::npos) << term_.ScreenText();
  // "LONGNAME.TXT" is the last 12 characters of line. LONGNAME must therefore start 12 characters
  // before the end of the visible tail.
  EXPECT_EQ(ListRow(2).find("LONGNAME"), ListRow(2).find(line.substr(79)) + line.size() - 79 - 12);
  // The header row is not shifted along with the list.
  EXPECT_NE(term_.Row(0).find("SIZE--"), std::string::npos);
  EXPECT_EQ(BarRow(), 2);  // T moved the bar on, the shift kept its row
  // Ctrl+Home returns the list to offset 0, which shows the tagged size again.
  Keys({std::string(tk::kCtrlHome)});
  EXPECT_EQ(ListRow(1).substr(0, 13), "\u25BA23456789  ") << term_.ScreenText();
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// Leaving: the directory the shell function gets, and the program that runs.
class BrowserLeaving : public BrowserTest {
 protected:
  // kob writes the directory it leaves for into the file named by KOB_CD_FILE. Creating the file
  // empty first lets Target() return "" when nothing was written.
  void SetUp() override {
    BrowserTest::SetUp();
    cdFile_ = (root_ / "cd-target").string();
    std::ofstream(cdFile_).flush();
    env_.push_back("KOB_CD_FILE=" + cdFile_);
  }
  std::string Target() const { return ReadHostFile(cdFile_); }
  std::string cdFile_;
};

// With the Enter action set to 1, Enter leaves just as g does. The cases cover g, Enter, the menu
// path (/, e, Down, Enter) and G on an archive member, which leaves for the archive's directory.
TEST_F(BrowserLeaving, GAndEnterAndTheMenuLeaveInTheEntrysDirectory) {
  File("SUB/DEEP/A.TXT", 1);
  fs::copy_file(KOB_SOURCE_DIR "/tests/fixtures/archive/zip_infozip_tree.zip",
                Host("SUB/TOOLS.ZIP"));
  SetConfigWord(&config_, kCfgEnterAction, 1);
  struct Case {
    std::string pattern;
    std::vector<std::string> keys;
    std::string target;
  } cases[] = {
      {"A.TXT", {"g"}, Host("SUB/DEEP")},
      {"A.TXT", {std::string(tk::kEnter)}, Host("SUB/DEEP")},
      {"A.TXT", {"/", "e", std::string(tk::kDown), std::string(tk::kEnter)}, Host("SUB/DEEP")},
      {"README.TXT", {"G"}, Host("SUB")},  // a member: its archive's directory
  };
  for (const Case& c : cases) {
    // The file is emptied before each case, so a target left by the previous run cannot make a
    // case pass.
    std::ofstream(cdFile_).flush();
    // A fresh terminal is used for each case because kob exits at the end of every one.
    PtyTerminal term;
    WriteConfig();
    ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob", c.pattern, "/I"}, Options()));
    ASSERT_TRUE(term.WaitForText("[TOT=", 5000)) << term.ScreenText();
    for (const std::string& key : c.keys) term.Send(key);
    EXPECT_EQ(term.WaitExit(), 0) << term.ScreenText();
    EXPECT_EQ(Target(), c.target) << c.pattern;
    EXPECT_FALSE(term.AlternateScreen());
  }
}

TEST_F(BrowserLeaving, EscLeavesNothingForTheShell) {
  File("A.TXT", 1);
  ASSERT_TRUE(StartKob({"*.TXT"}));
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
  EXPECT_EQ(Target(), "");
}

// The script records its working directory and its arguments in SHOW.SH.out, then exits with 7.
// This shows that E starts it in BIN with the typed parameters, hands back its exit code and still
// writes BIN as the target.
TEST_F(BrowserLeaving, ERunsTheProgramInItsDirectoryWithTheParameters) {
  const std::string script = File("BIN/SHOW.SH", 0);
  std::ofstream(script) << "#!/bin/sh\npwd > \"$0.out\"\necho \"$@\" >> \"$0.out\"\nexit 7\n";
  chmod(script.c_str(), 0755);
  ASSERT_TRUE(StartKob({"SHOW.SH"}));
  Keys({"e"});
  EXPECT_TRUE(term_.Contains("[ENTER PARAMETERS TO PASS TO PROGRAM (IF ANY)]"))
      << term_.ScreenText();
  term_.Send("one two");
  term_.Send(tk::kEnter);
  EXPECT_EQ(term_.WaitExit(5000), 7);  // the program's own exit code
  EXPECT_EQ(ReadHostFile(script + ".out"), Host("BIN") + "\none two\n");
  EXPECT_EQ(Target(), Host("BIN"));
  EXPECT_FALSE(term_.AlternateScreen());
}

// Esc at the parameters prompt returns to the list. E on NOTE.TXT, which is not a program,
// followed by Enter ends kob with 0 and BIN as the target.
TEST_F(BrowserLeaving, EscAtTheParametersPromptReopensTheList) {
  File("BIN/NOTE.TXT", 1);
  ASSERT_TRUE(StartKob({"*.TXT"}));
  Keys({"E", std::string(tk::kEsc)});
  EXPECT_FALSE(term_.Contains("ENTER PARAMETERS"));
  EXPECT_TRUE(term_.Contains("C:\\BIN\\NOTE.TXT")) << term_.ScreenText();
  // "E" on a file that is no program: Enter ends in its directory, nothing runs
  Keys({"E"});
  term_.Send(tk::kEnter);
  EXPECT_EQ(term_.WaitExit(), 0);
  EXPECT_EQ(Target(), Host("BIN"));
}

// No parameters prompt is answered: E alone runs the batch file. DONE.TXT appears in JOBS, the
// batch file's directory. Only the first four bytes are compared, so the line ending ECHO writes
// does not matter.
TEST_F(BrowserLeaving, EOnABatchFileRunsItThroughTheInterpreterAtOnce) {
  std::ofstream(File("JOBS/MYJOB.BAT", 0)) << "ECHO done> DONE.TXT\r\n";
  ASSERT_TRUE(StartKob({"*.BAT"}));
  term_.Send("E");
  EXPECT_EQ(term_.WaitExit(5000), 0) << term_.ScreenText();
  EXPECT_EQ(ReadHostFile(Host("JOBS/DONE.TXT")).substr(0, 4), "done");
}

// The script is deleted after the list is built. E must notice the change, report it, and return
// to the list without writing a target.
TEST_F(BrowserLeaving, ETellsWhenTheProgramIsNoLongerTheFileListed) {
  const std::string script = File("BIN/SHOW.SH", 0);
  chmod(script.c_str(), 0755);
  ASSERT_TRUE(StartKob({"SHOW.SH"}));
  fs::remove(script);
  Keys({"E"});
  EXPECT_TRUE(term_.Contains("NO LONGER EXISTS, OR IS ANOTHER FILE NOW")) << term_.ScreenText();
  Keys({" "});
  EXPECT_TRUE(term_.Contains("C:\\BIN\\SHOW.SH"));  // back in the list
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
  EXPECT_EQ(Target(), "");
}

// The script is rewritten while the prompt is open. Since SHOW.SH.out never appears, neither the
// old text nor the new one was run.
TEST_F(BrowserLeaving, EChecksTheProgramAgainAfterItsParameters) {
  const std::string script = File("BIN/SHOW.SH", 0);
  std::ofstream(script) << "#!/bin/sh\necho listed > \"$0.out\"\n";
  chmod(script.c_str(), 0755);
  ASSERT_TRUE(StartKob({"SHOW.SH"}));
  Keys({"E"});
  ASSERT_TRUE(term_.Contains("ENTER PARAMETERS")) << term_.ScreenText();
  // written anew, in place, while the user types the parameters
  std::ofstream(script) << "#!/bin/sh\necho another program > \"$0.out\"\n";
  term_.Send(tk::kEnter);
  term_.Settle(300);
  EXPECT_TRUE(term_.Contains("NO LONGER EXISTS, OR IS ANOTHER FILE NOW")) << term_.ScreenText();
  Keys({" "});
  EXPECT_TRUE(term_.Contains("C:\\BIN\\SHOW.SH"));  // back in the list
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
  EXPECT_FALSE(fs::exists(script + ".out"));
  EXPECT_EQ(Target(), "");
}

// The shell line is put on the normal screen before kob starts. After SIGTERM, kob must leave the
// alternate screen so that this line shows again.
TEST_F(BrowserTest, ASignalGivesTheUsersScreenBack) {
  File("A.TXT", 1);
  term_.ShowBeforeStart("user$ kob *.TXT\r\n");
  ASSERT_TRUE(StartKob({"*.TXT"}));
  EXPECT_TRUE(term_.AlternateScreen());
  term_.Signal(SIGTERM);
  term_.WaitExit();
  EXPECT_FALSE(term_.AlternateScreen());
  EXPECT_TRUE(term_.Contains("user$ kob *.TXT")) << term_.ScreenText();
}

}  // namespace
}  // namespace browser_e2e

namespace browser_e2e {
namespace {

// With a table limit of 2 and three matching files, the warning is shown on the normal screen and
// waits for a key. The list then holds only two entries, so the header shows [2] and the status
// row shows [   1,   2].
TEST_F(BrowserTest, TableWarningWaitsForAKeyThenTheListOpens) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) File(name, 1);
  SetConfigWord(&config_, kCfgMaxFiles, 2);
  WriteConfig();
  ASSERT_TRUE(term_.Start({KOB_BIN_DIR "/kob", "*.TXT"}, Options()));
  ASSERT_TRUE(term_.WaitForText("Internal file table exceeded--Press any key to continue", 5000))
      << term_.ScreenText();
  EXPECT_FALSE(term_.AlternateScreen());
  term_.Send(" ");
  ASSERT_TRUE(term_.WaitForText("[TOT=", 5000)) << term_.ScreenText();
  term_.Settle();
  EXPECT_NE(term_.Row(0).find("[2]"), std::string::npos) << term_.Row(0);
  EXPECT_NE(term_.Row(24).find("[   1,   2]"), std::string::npos);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

}  // namespace
}  // namespace browser_e2e
