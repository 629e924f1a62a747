// kob on the terminals people have: resized while the Browser shows, as a storm of
// resizes, too simple to be driven or without a controlling terminal, and with totals
// longer than the frame's room.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/browser_fixture.h"

namespace browser_e2e {
namespace {

namespace tk = term_keys;

// Every cell of a screen: its glyph and its colours.
struct Picture {
  int rows = 0, columns = 0;
  std::vector<TermCell> cells;
};

Picture Take(const PtyTerminal& term, int rows, int columns) {
  Picture picture{rows, columns, {}};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column)
      picture.cells.push_back(term.Cell(row, column));
  }
  return picture;
}

// The first cells that differ, "" when none does.
std::string Difference(const Picture& want, const Picture& got) {
  if (want.rows != got.rows || want.columns != got.columns) return "another size";
  std::string text;
  int shown = 0;
  for (size_t i = 0; i < want.cells.size() && shown < 8; ++i) {
    const TermCell& a = want.cells[i];
    const TermCell& b = got.cells[i];
    if (a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
        a.reverse == b.reverse && a.underline == b.underline && a.blink == b.blink) {
      continue;
    }
    char line[96];
    std::snprintf(line, sizeof line, "row %d column %d: U+%04X %d/%d, not U+%04X %d/%d\n",
                  static_cast<int>(i) / want.columns, static_cast<int>(i) % want.columns,
                  static_cast<unsigned>(b.ch), b.fg, b.bg, static_cast<unsigned>(a.ch), a.fg, a.bg);
    text += line;
    ++shown;
  }
  return text;
}

class TerminalSizeTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    for (int i = 0; i < 60; ++i)
      File("DIR" + std::to_string(i % 3) + "/F" + std::to_string(100 + i) + ".TXT", i);
  }

  // What kob draws when it starts on a terminal of this size.
  Picture FreshStart(int rows, int columns) {
    PtyTerminal fresh;
    PtyOptions options = Options(rows);
    options.columns = columns;
    EXPECT_TRUE(fresh.Start({KOB_BIN_DIR "/kob", "*.TXT"}, options));
    EXPECT_TRUE(
        fresh.WaitFor([&] { return fresh.Row(0).find("[TOT=") != std::string::npos; }, 5000));
    fresh.Settle(300);
    Picture picture = Take(fresh, rows, columns);
    fresh.Send(tk::kEsc);
    EXPECT_EQ(fresh.WaitExit(), 0);
    return picture;
  }

  void ResizeTo(int rows, int columns) {
    term_.Resize(rows, columns);
    term_.Settle(400);
  }
};

TEST_F(TerminalSizeTest, AfterEachResizeTheScreenIsWhatAFreshStartDraws) {
  ASSERT_TRUE(StartKob({"*.TXT"}));
  term_.Settle(300);
  ResizeTo(20, 70);  // narrower than the Browser: it shows its top left part
  ResizeTo(25, 80);
  EXPECT_EQ(Difference(FreshStart(25, 80), Take(term_, 25, 80)), "") << term_.ScreenText();
  ResizeTo(40, 120);
  EXPECT_EQ(Difference(FreshStart(40, 120), Take(term_, 40, 120)), "") << term_.ScreenText();
  ResizeTo(25, 80);
  EXPECT_EQ(Difference(FreshStart(25, 80), Take(term_, 25, 80)), "") << term_.ScreenText();
  // the keys still act on what is shown
  Keys({std::string(tk::kDown)});
  EXPECT_EQ(BarRow(), 2);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(TerminalSizeTest, AStormOfResizesEndsWithTheScreenOfAFreshStart) {
  ASSERT_TRUE(StartKob({"*.TXT"}));
  term_.Settle(300);
  for (int i = 0; i < 200; ++i) term_.Resize(18 + (i * 7) % 40, 60 + (i * 13) % 120);
  term_.Resize(30, 100);
  // the last size is followed however the storm's signals fell: the screen becomes, and
  // stays, what a fresh start at that size draws
  const Picture fresh = FreshStart(30, 100);
  term_.WaitFor([&] { return Difference(fresh, Take(term_, 30, 100)).empty(); }, 5000);
  term_.Settle(300);
  EXPECT_EQ(Difference(fresh, Take(term_, 30, 100)), "") << term_.ScreenText();
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// A terminal wider than 80 columns is used to its right edge: the frame, the counts and
// the scroll bar stand there, and a list line shows as much more of the path.
TEST_F(TerminalSizeTest, AWideTerminalIsUsedToItsRightEdge) {
  // 66 characters, 36 more on its line: cut at 80 columns, whole at 120
  const std::string path = "C:\\WIDE\\A_RATHER_LONG_DIRECTORY_NAME\\AND_ANOTHER_BELOW\\A0.TXT";
  File("WIDE/A_RATHER_LONG_DIRECTORY_NAME/AND_ANOTHER_BELOW/A0.TXT", 7);
  WriteConfig();
  PtyOptions options = Options(40);
  options.columns = 120;
  ASSERT_TRUE(term_.Start({KOB_BIN_DIR "/kob", "*.TXT"}, options));
  ASSERT_TRUE(term_.WaitFor([&] { return term_.Row(0).find("[TOT=") != std::string::npos; }));
  term_.Settle(300);
  EXPECT_EQ(term_.Cell(0, 119).ch, U'╕') << term_.ScreenText();
  EXPECT_EQ(term_.Cell(39, 119).ch, U'╛');
  EXPECT_EQ(term_.Cell(1, 119).ch, U'█');  // the scroll bar's thumb, on the first entry
  EXPECT_EQ(term_.Cell(2, 119).ch, U'▒');
  EXPECT_EQ(term_.Cell(39, 118).ch, U'═');  // the bottom frame behind the key help
  // the counts stand as far from the right corner as on 80 columns (53 and 61 there)
  std::string counts;
  for (int column = 93; column < 112; ++column) {
    counts.push_back(static_cast<char>(term_.Cell(0, column).ch));
  }
  EXPECT_EQ(counts, "[32,767][TOT=1,777]") << term_.ScreenText();
  EXPECT_NE(term_.Row(1).find(path + "     "), std::string::npos) << term_.ScreenText();

  ResizeTo(25, 80);
  EXPECT_EQ(Difference(FreshStart(25, 80), Take(term_, 25, 80)), "") << term_.ScreenText();
  EXPECT_EQ(term_.Row(1).find(path), std::string::npos) << term_.ScreenText();
  EXPECT_NE(term_.Row(1).find(path.substr(0, 42) + "█"), std::string::npos) << term_.ScreenText();
  ResizeTo(50, 160);
  const Picture wide = FreshStart(50, 160);
  EXPECT_EQ(Difference(wide, Take(term_, 50, 160)), "") << term_.ScreenText();
  EXPECT_NE(term_.Row(1).find(path), std::string::npos) << term_.ScreenText();
  // a page that covers the Browser gives its whole width back
  term_.Send(tk::F(1));
  ASSERT_TRUE(term_.WaitForText("KOB BROWSER KEYS")) << term_.ScreenText();
  Keys({std::string(tk::kEsc)});
  EXPECT_EQ(Difference(wide, Take(term_, 50, 160)), "") << term_.ScreenText();
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(TerminalSizeTest, ADialogOpenDuringAResizeIsDrawnAgainWithItsText) {
  ASSERT_TRUE(StartKob({"*.TXT"}));
  Keys({std::string(tk::F(3)), "F10"});
  ASSERT_TRUE(term_.Contains("FILTER:")) << term_.ScreenText();
  ResizeTo(20, 70);
  ResizeTo(25, 80);
  EXPECT_TRUE(term_.Contains("FILTER:")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("F10")) << term_.ScreenText();
  EXPECT_NE(term_.Row(0).find("[TOT="), std::string::npos) << term_.ScreenText();
  term_.Send(tk::kEsc);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(TerminalSizeTest, ADialogOpenWhileTheTerminalWidensKeepsItsTextThenTheBrowserWidens) {
  ASSERT_TRUE(StartKob({"*.TXT"}));
  Keys({std::string(tk::F(3)), "F10"});
  ASSERT_TRUE(term_.Contains("FILTER:")) << term_.ScreenText();
  ResizeTo(40, 120);
  EXPECT_TRUE(term_.Contains("FILTER:")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("F10")) << term_.ScreenText();
  Keys({std::string(tk::kEsc)});  // the whole list again, at the new width
  EXPECT_EQ(term_.Cell(0, 119).ch, U'╕') << term_.ScreenText();
  EXPECT_EQ(Difference(FreshStart(40, 120), Take(term_, 40, 120)), "") << term_.ScreenText();
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// A terminal kob cannot drive gets the list on standard output, after a word on why.
TEST_F(TerminalSizeTest, ATerminalThatCannotBeDrivenGetsTheList) {
  WriteConfig();
  struct Case {
    const char* what;
    std::string term;
    std::vector<std::string> argv;
    const char* why;
  } cases[] = {
      {"dumb", "dumb", {KOB_BIN_DIR "/kob", "F10*.TXT"}, "cannot move the cursor"},
      {"no controlling terminal",
       "xterm-256color",
       {"/bin/sh", "-c", "exec setsid -w \"$0\" \"$@\" </dev/null", KOB_BIN_DIR "/kob", "F10*.TXT"},
       "no controlling terminal"},
  };
  for (const Case& c : cases) {
    PtyTerminal term;
    PtyOptions options = Options();
    options.term = c.term;
    ASSERT_TRUE(term.Start(c.argv, options)) << c.what;
    EXPECT_EQ(term.WaitExit(5000), 0) << c.what << "\n" << term.ScreenText();
    EXPECT_FALSE(term.AlternateScreen()) << c.what;
    // the message may wrap at the terminal's edge
    std::string flat;
    for (int row = 0; row < term.Rows(); ++row) flat += term.Row(row);
    EXPECT_NE(flat.find(c.why), std::string::npos) << c.what << "\n" << term.ScreenText();
    EXPECT_NE(flat.find("The list is written instead."), std::string::npos) << c.what;
    for (int i = 100; i < 110; ++i) {
      const std::string name =
          "C:\\DIR" + std::to_string((i - 100) % 3) + "\\F" + std::to_string(i) + ".TXT";
      EXPECT_TRUE(term.Contains(name)) << c.what << " " << name << "\n" << term.ScreenText();
    }
    // nothing found: the exit status of the list
    std::vector<std::string> none = c.argv;
    none.back() = "NOTHING*.TXT";
    PtyTerminal empty;
    ASSERT_TRUE(empty.Start(none, options));
    EXPECT_EQ(empty.WaitExit(5000), 1) << c.what << "\n" << empty.ScreenText();
  }
}

// kob alone shows its help full screen; on a dumb terminal the help viewer writes it as
// text.
TEST_F(TerminalSizeTest, HelpOnATerminalThatCannotBeDrivenIsText) {
  WriteConfig();
  PtyTerminal term;
  PtyOptions options = Options();
  options.term = "dumb";
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob"}, options));
  EXPECT_EQ(term.WaitExit(5000), 1) << term.ScreenText();  // as kob without arguments ends
  EXPECT_FALSE(term.AlternateScreen());
  EXPECT_TRUE(term.Contains("exit code then stands.")) << term.ScreenText();
  EXPECT_FALSE(term.Contains("KOB COMMAND LINE")) << term.ScreenText();
}

TEST_F(TerminalSizeTest, TotalsOfGigabytesFitTheFrameAndTheInformationScreen) {
  const std::string big = File("BIG.DAT", 0);
  fs::resize_file(big, uint64_t{5} << 30);  // sparse: 5 GB that take no room
  ASSERT_TRUE(StartKob({"BIG.DAT"}));
  const std::string top = term_.Row(0);
  EXPECT_NE(top.find("[TOT=5,242,880K]═"), std::string::npos) << top;
  Keys({"t", tk::Alt('i')});
  ASSERT_TRUE(term_.Contains("INFO.")) << term_.ScreenText();
  EXPECT_NE(term_.Row(18).find(" Found:       5,368,709,120 bytes "), std::string::npos)
      << term_.ScreenText();
  EXPECT_NE(term_.Row(20).find("Tagged:     1 files 5,242,880 KB "), std::string::npos)
      << term_.ScreenText();
  Keys({" "});
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

}  // namespace
}  // namespace browser_e2e
