// Narrowing kob's Browser list as the user types (F3): the list narrows with each key,
// Enter hands the narrowed list to every command as if nothing else had been found,
// Esc (or F3 with no words) brings the whole list back with the bar where it was, and
// tags, deletions and a sort made while narrowed are all there after widening.
#include <algorithm>
#include <cstdlib>

#include "browser_fixture.h"

namespace browser_e2e {
namespace {

using namespace term_keys;

class NarrowList : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    File("DOS/COMMAND.COM", 1000);
    File("DOS/EDIT.COM", 200);
    File("DOCS/README.TXT", 5);
    File("DOCS/NOTES.TXT", 7);
    File("GAMES/DOOM.EXE", 300);
    fs::copy_file(KOB_SOURCE_DIR "/tests/fixtures/archive/zip_infozip_tree.zip", Host("TOOLS.ZIP"));
  }

  bool Start() { return StartKob({"*.COM", "*.TXT", "*.EXE", "/I"}); }

  // A count as the position field shows it: "  12".
  static std::string FormatCount(size_t count) {
    std::string text = std::to_string(count);
    return std::string(text.size() < 4 ? 4 - text.size() : 0, ' ') + text;
  }

  std::string Bottom() const { return term_.Row(term_.Rows() - 1); }

  // The list rows that show an entry, from the top.
  std::vector<std::string> Shown() const {
    std::vector<std::string> rows;
    for (int row = 1; row < term_.Rows() - 1; ++row) {
      const std::string line = ListRow(row);
      if (line.find_first_not_of(' ') == std::string::npos) break;
      rows.push_back(line);
    }
    return rows;
  }

  // The list row showing the text, or 0.
  int RowOf(const std::string& text) const {
    const std::vector<std::string> rows = Shown();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
    }
    return 0;
  }

  std::string Read(const std::string& relative) const {
    return ReadHostFile(root_ / "c" / relative);
  }

  void Quit() {
    term_.Send(kEsc);
    EXPECT_EQ(term_.WaitExit(), 0);
  }
};

TEST_F(NarrowList, EachKeyNarrowsByEveryWordCaseBlindMembersIncluded) {
  ASSERT_TRUE(Start()) << term_.ScreenText();
  const int whole = static_cast<int>(Shown().size());
  ASSERT_EQ(Position(), "[   1," + FormatCount(whole) + "]");
  Keys({F(3)});
  EXPECT_NE(Bottom().find("FILTER:"), std::string::npos) << term_.ScreenText();
  EXPECT_EQ(Bottom().find("ESC=Exit"), std::string::npos);

  Keys({"readme"});
  // a loaded machine may draw the narrowed list after the screen first settles
  term_.WaitFor([&] { return Shown().size() == 2u; }, 3000);
  EXPECT_EQ(Shown().size(), 2u) << term_.ScreenText();
  EXPECT_NE(RowOf("C:\\DOCS\\README.TXT"), 0);
  EXPECT_NE(RowOf("C:\\TOOLS.ZIP(README.TXT)"), 0);
  EXPECT_EQ(Position(), "[   1,   2]");
  // the header keeps the stored total and shows the narrowed count beside it
  EXPECT_NE(term_.Row(0).find("[2/" + std::to_string(whole) + "][TOT="), std::string::npos)
      << term_.Row(0);

  Keys({" ZIP"});  // two words: both needed
  term_.WaitFor([&] { return Shown().size() == 1u; }, 3000);
  ASSERT_EQ(Shown().size(), 1u) << term_.ScreenText();
  EXPECT_NE(Shown()[0].find("C:\\TOOLS.ZIP(README.TXT)"), std::string::npos);
  EXPECT_EQ(Position(), "[   1,   1]");

  Keys({std::string(kBackspace), std::string(kBackspace), std::string(kBackspace), "DoCs"});
  term_.WaitFor(
      [&] { return Shown().size() == 1u && Shown()[0].find("C:\\DOCS\\") != std::string::npos; },
      3000);
  ASSERT_EQ(Shown().size(), 1u) << term_.ScreenText();
  EXPECT_NE(Shown()[0].find("C:\\DOCS\\README.TXT"), std::string::npos);

  // no entry left: Enter keeps the field open, for there is nothing to act on
  Keys({"zzz", std::string(kEnter)});
  term_.WaitFor([&] { return Shown().empty(); }, 3000);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Position(), "[   0,   0]");
  EXPECT_NE(Bottom().find("FILTER:"), std::string::npos) << term_.ScreenText();

  Keys({std::string(kEsc)});
  term_.WaitFor([&] { return static_cast<int>(Shown().size()) == whole; }, 3000);
  EXPECT_EQ(static_cast<int>(Shown().size()), whole);
  EXPECT_NE(term_.Row(0).find("[32,767][TOT="), std::string::npos) << term_.Row(0);
  EXPECT_NE(Bottom().find("ESC=Exit"), std::string::npos) << term_.ScreenText();
  Quit();
}

TEST_F(NarrowList, EnterGivesTheNarrowedListToTheTagAndListCommands) {
  ASSERT_TRUE(Start()) << term_.ScreenText();
  const int whole = static_cast<int>(Shown().size());
  Keys({F(3), "com", std::string(kEnter)});
  EXPECT_NE(Bottom().find("ESC=Exit"), std::string::npos) << term_.ScreenText();
  ASSERT_EQ(Shown().size(), 2u);
  const std::string command = "    1000  03/14/96  12:30:00 ---A C:\\DOS\\COMMAND.COM\n";
  const std::string edit = "     200  03/14/96  12:30:00 ---A C:\\DOS\\EDIT.COM\n";

  Keys({"T", Ctrl('t')});  // T tags COMMAND.COM and moves the bar on
  EXPECT_EQ(Read("kob.lst"), command);
  EXPECT_EQ(BarRow(), 2);
  Keys({std::string(kCtrlSpace), Ctrl('t')});  // Ctrl+Space tags the shown entries only
  EXPECT_EQ(Read("kob.lst"), command + edit);
  Keys({Alt('t'), "o", std::string(kEnter)});  // the whole list is what is shown
  const std::string list = Read("kob.lst");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
  EXPECT_NE(list.find("C:\\DOS\\COMMAND.COM\n"), std::string::npos);
  EXPECT_NE(list.find("C:\\DOS\\EDIT.COM\n"), std::string::npos);

  // F3 edits the same text, on from its end; Esc widens and the tags are still there
  Keys({F(3)});
  EXPECT_NE(Bottom().find("FILTER: com"), std::string::npos) << Bottom();
  Keys({std::string(kEsc)});
  EXPECT_EQ(static_cast<int>(Shown().size()), whole);
  Keys({Ctrl('t')});
  EXPECT_EQ(Read("kob.lst"), command + edit);
  EXPECT_EQ(ListRow(RowOf("COMMAND.COM")).rfind("\u25BA", 0), 0u) << term_.ScreenText();
  EXPECT_EQ(ListRow(RowOf("DOOM.EXE")).rfind(" ", 0), 0u);

  // Down in the field keeps the narrowing and moves the bar in the Browser
  Keys({F(3), "txt", std::string(kDown)});
  EXPECT_NE(Bottom().find("ESC=Exit"), std::string::npos) << term_.ScreenText();
  EXPECT_EQ(BarRow(), 2);
  Quit();
}

TEST_F(NarrowList, DeletingTheTaggedWhileNarrowedTouchesOnlyTheShownAndWideningShowsTheMarks) {
  ASSERT_TRUE(Start()) << term_.ScreenText();
  const int whole = static_cast<int>(Shown().size());
  // DOOM.EXE is tagged, then hidden by the narrowing
  Keys({F(3), "doom", std::string(kEnter), "T", F(3), std::string(kEsc)});
  Keys({F(3), "docs txt", std::string(kEnter)});
  ASSERT_EQ(Shown().size(), 2u) << term_.ScreenText();
  Keys({std::string(kCtrlSpace), Ctrl('d')});
  ASSERT_TRUE(term_.WaitForText("Delete all tagged files?")) << term_.ScreenText();
  Keys({"y"});
  EXPECT_FALSE(fs::exists(Host("DOCS/README.TXT")));
  EXPECT_FALSE(fs::exists(Host("DOCS/NOTES.TXT")));
  EXPECT_TRUE(fs::exists(Host("GAMES/DOOM.EXE")));
  EXPECT_TRUE(fs::exists(Host("TOOLS.ZIP")));
  EXPECT_NE(Shown()[0].find("-->DELETED<--"), std::string::npos) << term_.ScreenText();

  Keys({F(3), std::string(kEsc)});
  EXPECT_EQ(static_cast<int>(Shown().size()), whole);
  EXPECT_NE(ListRow(RowOf("C:\\DOCS\\README.TXT")).find("-->DELETED<--"), std::string::npos)
      << term_.ScreenText();
  EXPECT_NE(ListRow(RowOf("C:\\DOCS\\NOTES.TXT")).find("-->DELETED<--"), std::string::npos);
  EXPECT_EQ(ListRow(RowOf("DOOM.EXE")).rfind("\u25BA", 0), 0u) << term_.ScreenText();
  Quit();
}

TEST_F(NarrowList, WideningPutsTheBarBackOnItsEntry) {
  ASSERT_TRUE(Start()) << term_.ScreenText();
  Keys({std::string(kDown), std::string(kDown)});
  const std::string third = Shown()[2];
  ASSERT_EQ(BarRow(), 3);
  // the bar leaves its entry while the words hide it; Esc brings it back there
  Keys({F(3), "zip"});
  EXPECT_EQ(BarRow(), 1);
  Keys({"zzz", std::string(kEsc)});
  EXPECT_EQ(BarRow(), 3) << term_.ScreenText();
  EXPECT_EQ(ListRow(3), third);

  // the bar moved in the narrowed list; F3 with the words cleared widens onto its entry
  Keys({F(3), "txt", std::string(kEnter), std::string(kDown), std::string(kDown)});
  const std::string chosen = Shown()[2];
  ASSERT_NE(chosen.find(".TXT"), std::string::npos) << chosen;
  Keys({F(3), std::string(kHome), std::string(kCtrlEnd), F(3)});
  EXPECT_NE(Bottom().find("ESC=Exit"), std::string::npos) << term_.ScreenText();
  ASSERT_NE(BarRow(), 0);
  EXPECT_EQ(ListRow(BarRow()), chosen) << term_.ScreenText();
  EXPECT_EQ(Position(), "[" + FormatCount(BarRow()) + "," + FormatCount(Shown().size()) + "]");
  Quit();
}

TEST_F(NarrowList, SortingWhileNarrowedSortsTheWholeListAndKeepsTheNarrowing) {
  ASSERT_TRUE(Start()) << term_.ScreenText();
  Keys({F(3), "com", std::string(kEnter), F(9), "s", "d"});
  ASSERT_EQ(Shown().size(), 2u) << term_.ScreenText();
  EXPECT_NE(Shown()[0].find("C:\\DOS\\COMMAND.COM"), std::string::npos) << term_.ScreenText();
  EXPECT_NE(Shown()[1].find("C:\\DOS\\EDIT.COM"), std::string::npos);
  EXPECT_EQ(Position(), "[   1,   2]");

  Keys({F(3), std::string(kEsc)});
  const std::vector<std::string> rows = Shown();
  ASSERT_GT(rows.size(), 5u);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(std::atol(rows[i - 1].substr(1, 8).c_str()), std::atol(rows[i].substr(1, 8).c_str()))
        << term_.ScreenText();
  }
  Quit();
}

TEST_F(NarrowList, TheKeyHelpAndTheMenuNameF3) {
  ASSERT_TRUE(Start()) << term_.ScreenText();
  Keys({F(1)});
  ASSERT_TRUE(term_.WaitForText("KOB BROWSER KEYS")) << term_.ScreenText();
  for (int page = 0; page < 5 && !term_.Contains("narrow the list"); ++page)
    Keys({std::string(kPgDn)});
  EXPECT_TRUE(term_.Contains("narrow the list")) << term_.ScreenText();
  Keys({std::string(kEsc)});
  ASSERT_TRUE(term_.WaitFor([&] { return term_.Row(0).find("[TOT=") != std::string::npos; }));

  // the menu's item runs F3
  Keys({"/", "f", std::string(kUp)});
  ASSERT_TRUE(term_.WaitForText("Filter list.........F3")) << term_.ScreenText();
  Keys({std::string(kEnter)});
  EXPECT_NE(Bottom().find("FILTER:"), std::string::npos) << term_.ScreenText();
  Keys({std::string(kEsc)});
  Quit();
}

}  // namespace
}  // namespace browser_e2e
