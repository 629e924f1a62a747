#include "screen/line_modes.h"
#include "platform/headless_screen.h"
#include "screen_fixture.h"

namespace {

TEST(SetTextLines, ByAdapterAndMonitor) {
  struct Case {
    VideoAdapter adapter;
    int monitor_rows;
    int lines;
    int result;
    int rows;  // VideoState.rows afterwards
  } cases[] = {
      {VideoAdapter::kVga, 50, 43, 0, 43},
      {VideoAdapter::kVga, 50, 50, 0, 50},
      {VideoAdapter::kVga, 50, 25, 0, 25},
      {VideoAdapter::kVga, 60, 50, 0, 50},
      {VideoAdapter::kEga, 50, 50, 0, 25},  // an EGA cannot show 50 lines
      {VideoAdapter::kEga, 50, 43, 0, 43},
      {VideoAdapter::kMonochrome, 50, 43, 1, 25},
      {VideoAdapter::kCga, 50, 43, 1, 25},
      {VideoAdapter::kVga, 30, 43, 1, 30},  // the terminal is too low
      {VideoAdapter::kVga, 30, 25, 0, 25},
  };
  for (const Case& c : cases) {
    StartScreen(c.monitor_rows, c.adapter);
    EXPECT_EQ(SetTextLines(c.lines), c.result) << c.lines << " on " << c.monitor_rows;
    EXPECT_EQ(gVideoState.rows, c.rows) << c.lines << " on " << c.monitor_rows;
    EXPECT_EQ(GetRowsFromBios(), c.rows);
  }
}

TEST(SetTextLines, CgaVariableRefuses) {
  StartScreen(50);
  DosSetEnv("CGA", "1");
  DetectVideo();
  DosSetEnv("CGA", "");
  EXPECT_EQ(gVideoState.rows, 25);
  PutText(3, 3, 0x1E, "KEEP");
  EXPECT_EQ(SetTextLines(50), 1);
  EXPECT_EQ(gVideoState.rows, 25);
  EXPECT_EQ(RowText(3, 3, 4), "KEEP");
}

TEST(SetTextLines, KeepingTheScreen) {
  StartScreen(50);
  ASSERT_EQ(SetTextLines(25), 0);
  PutText(10, 0, 0x1E, "CONTENT");
  SetCursor(12, 7);
  EXPECT_EQ(SetTextLines(143), 0);
  EXPECT_EQ(gVideoState.rows, 43);
  EXPECT_EQ(RowText(10, 0, 7), "CONTENT");
  int row = 0, column = 0;
  GetCursor(&row, &column);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 7);
  SetCursor(30, 5);
  EXPECT_EQ(SetTextLines(125), 0);
  GetCursor(&row, &column);
  EXPECT_EQ(row, 0);  // below the new last row: home
  EXPECT_EQ(column, 0);
  EXPECT_EQ(SetTextLines(50), 0);  // without keep the screen is cleared
  EXPECT_EQ(RowText(10, 0, 7), "       ");
}

TEST(SetTextLines, AsksALowTerminalToGrow) {
  StartScreen(25);
  HeadlessAllowGrow(true);
  EXPECT_EQ(SetTextLines(50), 0);
  EXPECT_EQ(gVideoState.rows, 50);
}

// A program started on a terminal of 30 rows has 30 rows, which no line mode gives: after
// a 25-line mode (a word processor's) the 30 rows come back while the terminal has them.
TEST(SetTextLines, GivesBackTheTerminalsOwnRows) {
  StartScreen(30);
  ASSERT_EQ(gVideoState.rows, 30);
  ASSERT_EQ(SetTextLines(25), 0);
  PutText(28, 0, 0x1E, "GONE");
  EXPECT_EQ(SetTextLines(30), 0);
  EXPECT_EQ(gVideoState.rows, 30);
  EXPECT_EQ(GetRowsFromBios(), 30);
  EXPECT_EQ(RowText(28, 0, 4), "    ");
  PutText(27, 0, 0x1E, "KEEP");
  ASSERT_EQ(SetTextLines(43), 1);  // too low for 43
  ASSERT_EQ(SetTextLines(125), 0);
  SetCursor(27, 4);
  EXPECT_EQ(SetTextLines(130), 0);
  EXPECT_EQ(RowText(27, 0, 4), "KEEP");
  int row = 0, column = 0;
  GetCursor(&row, &column);
  EXPECT_EQ(row, 27);  // on the rows given back: the cursor stays
  EXPECT_EQ(column, 4);
  HeadlessResizeMonitor(35);  // the terminal no longer has 30 rows: the 25-line mode
  ASSERT_EQ(SetTextLines(25), 0);
  EXPECT_EQ(SetTextLines(30), 0);
  EXPECT_EQ(gVideoState.rows, 25);
}

TEST(GetRowsFromBios, SeesChangesBehindTheProgramsBack) {
  StartScreen(50);
  ASSERT_EQ(SetTextLines(50), 0);
  VideoSetMode(3);  // an outside program left the screen at 25 lines
  EXPECT_EQ(GetRowsFromBios(), 25);
  EXPECT_EQ(gVideoState.rows, 50);
  EXPECT_EQ(SetTextLines(gVideoState.rows), 0);
  EXPECT_EQ(GetRowsFromBios(), 50);
  HeadlessResizeMonitor(40);  // the user made the terminal smaller
  EXPECT_EQ(GetRowsFromBios(), 40);
  EXPECT_EQ(SetTextLines(50), 1);
  EXPECT_EQ(gVideoState.rows, 50);
  EXPECT_EQ(UseRowsFromBios(), 40);
  EXPECT_EQ(gVideoState.rows, 40);
  HeadlessResizeMonitor(60);
  EXPECT_EQ(GetRowsFromBios(), 50);
}

// A resized terminal changes the mode's columns: every row keeps its cells from the left,
// as wide as the new width (a window drawn from the left stays whole), and the screen
// writes at the new width. A child program's change of width is put back.
TEST(GetColumnsFromBios, SeesResizesAndKeepsTheRowsFromTheLeft) {
  StartScreen(25);
  ASSERT_EQ(gVideoState.columns, 80);
  PutText(3, 70, 0x1E, "0123456789");
  PutText(4, 0, 0x1E, "NEXT");
  HeadlessResizeMonitor(25, 120);
  EXPECT_EQ(GetColumnsFromBios(), 120);
  EXPECT_EQ(UseColumnsFromBios(), 120);
  EXPECT_EQ(RowText(3, 70, 50), "0123456789" + std::string(40, ' '));
  EXPECT_EQ(RowText(4, 0, 4), "NEXT");
  PutText(3, 110, 0x1E, "RIGHT");
  EXPECT_EQ(RowText(3, 110, 5), "RIGHT");
  EXPECT_EQ(RowText(4, 0, 4), "NEXT");
  HeadlessResizeMonitor(25, 90);
  EXPECT_EQ(UseColumnsFromBios(), 90);
  EXPECT_EQ(RowText(3, 70, 20), "0123456789" + std::string(10, ' '));
  EXPECT_EQ(RowText(4, 0, 4), "NEXT");
  HeadlessResizeMonitor(25, 60);  // narrower than a mode: the mode stays 80 wide
  EXPECT_EQ(UseColumnsFromBios(), 80);
  EXPECT_EQ(RowText(3, 70, 10), "0123456789");
  HeadlessResizeMonitor(25, 160);
  EXPECT_EQ(GetColumnsFromBios(), 160);
  EXPECT_EQ(SetTextColumns(80), 80);
  EXPECT_EQ(GetColumnsFromBios(), 80);
  EXPECT_EQ(RowText(4, 0, 4), "NEXT");
}

}  // namespace
