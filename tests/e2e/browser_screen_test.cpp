// The Browser seen on a terminal: kob runs on a temporary tree, keys go in as a
// terminal sends them, and the screen rows are compared with what the list must show.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/browser_fixture.h"

namespace browser_e2e {
namespace {

namespace tk = term_keys;

// The key sequences are kept as std::string so they can sit in the same vectors as letters such as
// "T".
const std::string kDown(tk::kDown), kUp(tk::kUp), kPgDn(tk::kPgDn), kPgUp(tk::kPgUp),
    kHome(tk::kHome), kEnd(tk::kEnd), kCtrlEnd(tk::kCtrlEnd), kCtrlHome(tk::kCtrlHome),
    kEsc(tk::kEsc), kEnter(tk::kEnter);

std::vector<std::string> Repeat(const std::string& key, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), key);
}

// The list of n files F100.TXT, F101.TXT, ... sorted by name, 1000 bytes each.
struct Navigation {
  const char* name;
  int files;
  std::vector<std::string> keys;
  const char* position;  // the position field afterwards
  int bar;               // the list row with the bar
  const char* firstRow;  // the name on list row 1
  int lastFilled;        // the lowest list row that shows an entry
};

class BrowserNavigation : public BrowserTest, public ::testing::WithParamInterface<Navigation> {};

// Creates files F100.TXT onward, one per entry, so list entry k is F(99+k). The first list row can
// therefore be checked by name alone.
TEST_P(BrowserNavigation, KeysMoveTheBarAndTheList) {
  const Navigation& c = GetParam();
  for (int i = 0; i < c.files; ++i) File("F" + std::to_string(100 + i) + ".TXT", 1000);
  ASSERT_TRUE(StartKob({"*.TXT"})) << term_.ScreenText();
  Keys(c.keys);
  EXPECT_EQ(Position(), c.position) << term_.ScreenText();
  EXPECT_EQ(BarRow(), c.bar) << term_.ScreenText();
  EXPECT_NE(term_.Row(1).find(std::string("C:\\") + c.firstRow), std::string::npos)
      << term_.ScreenText();
  EXPECT_NE(ListRow(c.lastFilled).find("C:\\F"), std::string::npos) << term_.ScreenText();
  // On a 25-row screen the list uses rows 1 to 23. Below the last filled row there is only a row
  // to check when that row is not 23.
  if (c.lastFilled < 23) {
    EXPECT_EQ(ListRow(c.lastFilled + 1).find("C:\\"), std::string::npos);
  }
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// Concatenates the key lists in the given order.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> keys;
  for (auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// With 30 files and 23 list rows, PgDn puts entry 24 (F123) on row 1, leaving 7 filled rows.
// Twenty-three Downs reach entry 24 on row 23 with F101 on top. End twice reaches entry 30 on row
// 23 with F107 on top (30-23+1 = 8th entry). In ThirtyHomeTagHome, T tags entry 24 and moves the
// bar to 25, so the next Home counts as a first press and stops at entry 24 rather than entry 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BrowserNavigation,
    ::testing::Values(
        Navigation{"FiveDownStopsOnRow5", 5, Repeat(kDown, 7), "[   5,   5]", 5, "F100", 5},
        Navigation{"FivePageKeysDoNothing", 5, {kDown, kPgDn, kPgUp}, "[   2,   5]", 2, "F100", 5},
        Navigation{"FiveEnd", 5, {kEnd}, "[   5,   5]", 5, "F100", 5},
        Navigation{"FiveCtrlEndKeepsTop", 5, {kCtrlEnd}, "[   5,   5]", 5, "F100", 5},
        Navigation{"FiveUpOnRow1", 5, {kUp}, "[   1,   5]", 1, "F100", 5},
        Navigation{"ThirtyPgDn", 30, {kDown, kPgDn}, "[  24,  30]", 1, "F123", 7},
        Navigation{"ThirtySecondPgDnStays", 30, {kPgDn, kDown, kPgDn}, "[  24,  30]", 1, "F123", 7},
        Navigation{"ThirtyPgDnPgUp", 30, {kPgDn, kPgUp}, "[   1,  30]", 1, "F100", 23},
        Navigation{"ThirtyDownScrollsOneLine", 30, Repeat(kDown, 23), "[  24,  30]", 23, "F101",
                   23},
        Navigation{"ThirtyScrollBackUp", 30, Join({Repeat(kDown, 24), Repeat(kUp, 23)}),
                   "[   2,  30]", 1, "F101", 23},
        Navigation{"ThirtyEndThenEnd", 30, {kEnd, kEnd}, "[  30,  30]", 23, "F107", 23},
        Navigation{"ThirtyCtrlEnd", 30, {kCtrlEnd}, "[  30,  30]", 23, "F107", 23},
        Navigation{
            "ThirtyCtrlEndCtrlHome", 30, {kCtrlEnd, kCtrlHome}, "[   1,  30]", 1, "F100", 23},
        Navigation{
            "ThirtyHomeHome", 30, {kPgDn, kDown, kHome, kHome}, "[   1,  30]", 1, "F100", 23},
        Navigation{"ThirtyHomeTagHome",
                   30,
                   {kPgDn, kDown, kHome, "T", kHome},
                   "[  24,  30]",
                   1,
                   "F123",
                   7},
        Navigation{"ThirtyTagOnTheLastEntry", 30, {kCtrlEnd, "T"}, "[  30,  30]", 23, "F107", 23}),
    [](const ::testing::TestParamInfo<Navigation>& test) { return std::string(test.param.name); });

// What the terminal receives for the two moves that happen most: the bar one row down,
// and the list scrolled by one line, on a 50-row screen. A move by one row changes
// attributes only; a scroll draws one new line.
TEST_F(BrowserTest, BytesForABarMoveAndAOneLineScroll) {
  // On a 50-row screen the list uses rows 1 to 48, and 100 files give enough to scroll.
  for (int i = 0; i < 100; ++i) File("DIR/F" + std::to_string(100 + i) + ".TXT", 1000);
  ASSERT_TRUE(StartKob({"*.TXT"}, 50)) << term_.ScreenText();
  term_.Settle();
  // The counter is reset after Settle, so only the bytes sent in answer to the Down are counted.
  term_.ResetByteCount();
  Keys({std::string(tk::kDown)});
  const size_t barMove = term_.BytesReceived();
  EXPECT_EQ(BarRow(), 2);
  // End stops on the page's last row, entry 48. The following Down must scroll by one line,
  // putting F148 (entry 49) on row 48 and F101 on top.
  Keys({std::string(tk::kEnd)});
  ASSERT_EQ(BarRow(), 48);
  term_.ResetByteCount();
  Keys({std::string(tk::kDown)});
  const size_t scroll = term_.BytesReceived();
  EXPECT_NE(ListRow(48).find("F148.TXT"), std::string::npos) << term_.ScreenText();
  EXPECT_NE(ListRow(1).find("F101.TXT"), std::string::npos);
  // The two counts are printed and recorded in the test report, so they can be followed from run
  // to run.
  std::cout << "bytes for a bar move: " << barMove << ", for a one-line scroll: " << scroll << "\n";
  RecordProperty("bar_move_bytes", static_cast<int>(barMove));
  RecordProperty("scroll_bytes", static_cast<int>(scroll));
  // a whole 50-row screen is about 4000 cells: neither move may come near that
  EXPECT_LT(barMove, 600u);
  EXPECT_LT(scroll, 1500u);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// The built-in colours are checked first: 0x0F for the bar, 0x1F for the list and 0x2F for the
// frame text.
TEST_F(BrowserTest, ColoursOrTheMonochromeMapping) {
  File("A.TXT", 1);
  File("B.TXT", 1);
  ASSERT_TRUE(StartKob({"*.TXT"}));
  EXPECT_EQ(term_.PcAttribute(1, 5), kHighlight);
  EXPECT_EQ(term_.PcAttribute(2, 5), 0x1F);  // the built-in list colour
  EXPECT_EQ(term_.PcAttribute(0, 3), 0x2F);  // the frame text colour
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);

  // NO_COLOR: a monochrome display, the bar in reverse video
  PtyTerminal mono;
  env_.push_back("NO_COLOR=1");
  PtyOptions options = Options();
  // Options() always adds an empty NO_COLOR=. That entry is removed so that only the NO_COLOR=1
  // added through env_ reaches kob.
  std::erase(options.env, "NO_COLOR=");
  ASSERT_TRUE(mono.Start({KOB_BIN_DIR "/kob", "*.TXT"}, options));
  ASSERT_TRUE(mono.WaitForText("[TOT=", 5000)) << mono.ScreenText();
  mono.Settle();
  EXPECT_TRUE(mono.Cell(1, 5).reverse);
  EXPECT_FALSE(mono.Cell(2, 5).reverse);
  // A foreground of -1 means the cell uses the terminal's default colour.
  EXPECT_EQ(mono.Cell(2, 5).fg, -1);  // the terminal's own colours
  mono.Send(tk::kEsc);
  EXPECT_EQ(mono.WaitExit(), 0);
}

// allow_resize_request lets the harness grant kob's request to change the row count. After Down,
// Alt+5 gives 50 rows: the position field on row 49 is back at entry 1, and row 48 shows F147
// (entry 48). Alt+4 gives 43 rows with F140 on row 41.
TEST_F(BrowserTest, LineModesUseTheTerminalsRows) {
  for (int i = 0; i < 60; ++i) File("F" + std::to_string(100 + i) + ".TXT", 1);
  WriteConfig();
  PtyOptions options = Options();
  options.allow_resize_request = true;
  ASSERT_TRUE(term_.Start({KOB_BIN_DIR "/kob", "*.TXT"}, options));
  ASSERT_TRUE(term_.WaitForText("[TOT=", 5000));
  auto shows = [&](int row, const char* text) {
    return term_.WaitFor([&] { return term_.Row(row).find(text) != std::string::npos; });
  };
  Keys({std::string(tk::kDown), tk::Alt('5')});
  EXPECT_TRUE(shows(49, "[   1,  60]")) << term_.ScreenText();
  EXPECT_EQ(term_.Rows(), 50);
  EXPECT_NE(ListRow(48).find("F147.TXT"), std::string::npos);
  EXPECT_EQ(BarRow(), 1);
  Keys({tk::Alt('4')});
  EXPECT_TRUE(shows(42, "[   1,  60]")) << term_.ScreenText();
  EXPECT_NE(ListRow(41).find("F140.TXT"), std::string::npos);
  Keys({tk::Alt('2')});
  EXPECT_TRUE(shows(24, "[   1,  60]")) << term_.ScreenText();
  EXPECT_EQ(term_.Row(25).find("F1"), std::string::npos);  // nothing left below
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// Without allow_resize_request the terminal stays at 25 rows. Alt+5 then only redraws the list,
// which also puts the bar back on entry 1.
TEST_F(BrowserTest, ALineModeTheTerminalCannotShowOnlyRedraws) {
  for (int i = 0; i < 30; ++i) File("F" + std::to_string(100 + i) + ".TXT", 1);
  ASSERT_TRUE(StartKob({"*.TXT"}));
  Keys({std::string(tk::kDown), tk::Alt('5')});
  // the terminal is asked to grow and given a moment to answer before the redraw
  EXPECT_TRUE(term_.WaitFor([&] { return term_.Row(24).find("[   1,  30]") != std::string::npos; }))
      << term_.ScreenText();
  EXPECT_EQ(term_.Rows(), 25);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// After resizing to 40x100 the list has rows 1 to 38. All 30 entries fit, so F129 shows on row 30
// and the status sits on row 39.
TEST_F(BrowserTest, ResizedTerminalIsDrawnAgain) {
  for (int i = 0; i < 30; ++i) File("F" + std::to_string(100 + i) + ".TXT", 1);
  ASSERT_TRUE(StartKob({"*.TXT"}));
  term_.Resize(40, 100);
  term_.Settle(400);
  Keys({std::string(tk::kDown)});
  // the Browser takes the terminal's rows: the list starts again with the bar on row 1
  EXPECT_NE(term_.Row(39).find("[   2,  30]"), std::string::npos) << term_.ScreenText();
  EXPECT_NE(ListRow(30).find("F129.TXT"), std::string::npos) << term_.ScreenText();
  term_.Resize(25, 80);
  term_.Settle(400);
  Keys({std::string(tk::kDown)});
  EXPECT_NE(term_.Row(24).find("[   2,  30]"), std::string::npos) << term_.ScreenText();
  EXPECT_EQ(BarRow(), 2);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// The description is 24 + 54 + 22 = 100 characters. Row 11 of the window is filled exactly by the
// first 78, which end with the x's, and the 22 y's move to row 12. The " 4" in front of the path
// marks an entry found by its description.
TEST_F(BrowserTest, DescriptionWindowOfAnEntryFoundByItsDescription) {
  File("DOC/REPORT.TXT", 10);
  File("DOC/OTHER.TXT", 10);
  const std::string description =
      "quarterly budget report " + std::string(54, 'x') + std::string(22, 'y');  // 100
  std::ofstream(Host("DOC/DESCRIPT.ION")) << "REPORT.TXT " << description << "\r\n";
  ASSERT_TRUE(StartKob({"/4budget"})) << term_.ScreenText();
  EXPECT_NE(ListRow(1).find(" 4C:\\DOC\\REPORT.TXT"), std::string::npos) << term_.ScreenText();
  Keys({"4"});
  EXPECT_NE(term_.Row(10).find("[4DOS DESCRIPTION]"), std::string::npos) << term_.ScreenText();
  EXPECT_EQ(ListRow(11).substr(0, 78), description.substr(0, 78));
  EXPECT_EQ(ListRow(12).substr(0, 22), std::string(22, 'y'));
  Keys({std::string(tk::kEnter)});
  EXPECT_FALSE(term_.Contains("4DOS DESCRIPTION"));
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(BrowserTest, DescriptionWindowShowsTheLineOfTheEntrysOwnName) {
  // every line holds A.TXT's base name, and the first two its whole name too
  File("DOC/A.TXT", 10);
  File("DOC/BA.TXT", 10);
  File("DOC/A.DOC", 10);
  File("DOC/MY NOTES.TXT", 10);
  // a.txt is written in lower case and the name with a space is quoted. BA.TXT and A.DOC both
  // contain A.TXT's base name, so only a whole-name match may pick the right line.
  std::ofstream(Host("DOC/DESCRIPT.ION")) << "BA.TXT budget of BA.TXT\r\n"
                                             "A.DOC budget of A.DOC\r\n"
                                             "a.txt budget of A.TXT\r\n"
                                             "\"my notes.txt\" budget of MY NOTES.TXT\r\n";
  ASSERT_TRUE(StartKob({"/4budget"})) << term_.ScreenText();
  ASSERT_TRUE(term_.WaitForText("C:\\DOC\\MY NOTES.TXT")) << term_.ScreenText();
  const struct {
    const char* path;
    const char* description;
  } cases[] = {
      {"C:\\DOC\\A.DOC", "budget of A.DOC"},
      {"C:\\DOC\\A.TXT", "budget of A.TXT"},
      {"C:\\DOC\\BA.TXT", "budget of BA.TXT"},
      {"C:\\DOC\\MY NOTES.TXT", "budget of MY NOTES.TXT"},  // the name in quotes
  };
  // The first four list rows are searched for the entry. Home and then row-1 Downs place the bar
  // on it before 4 opens the window.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int row = 1;
    while (row < 5 && ListRow(row).find(std::string(" 4") + c.path + " ") == std::string::npos)
      ++row;
    ASSERT_LT(row, 5) << term_.ScreenText();
    Keys({std::string(tk::kHome)});
    for (int down = 1; down < row; ++down) Keys({std::string(tk::kDown)});
    ASSERT_EQ(BarRow(), row);
    Keys({"4"});
    ASSERT_NE(term_.Row(10).find("[4DOS DESCRIPTION]"), std::string::npos) << term_.ScreenText();
    // Row 11 must hold only this entry's own description, padded with spaces to the 78 inner
    // columns.
    EXPECT_EQ(ListRow(11), c.description + std::string(78 - strlen(c.description), ' '));
    Keys({std::string(tk::kEnter)});
  }
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// 0x9F has bit 7 set. The cell must keep that attribute and show it as a bright background rather
// than as blinking.
TEST_F(BrowserTest, AColourAbove127TurnsBitSevenIntoABrightBackground) {
  File("A.TXT", 1);
  File("B.TXT", 1);
  SetConfigWord(&config_, kCfgListColour, 0x9F);
  ASSERT_TRUE(StartKob({"*.TXT"}));
  EXPECT_EQ(term_.PcAttribute(2, 5), 0x9F) << term_.ScreenText();
  EXPECT_FALSE(term_.Cell(2, 5).blink);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

}  // namespace
}  // namespace browser_e2e
