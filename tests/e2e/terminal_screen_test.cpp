// The terminal back end seen from outside: the screen demo runs in a pseudo-terminal
// and the screen is read back through libvterm.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/pty_terminal.h"

namespace tk = term_keys;

namespace {

// Formats a key code as three upper-case hex digits for matching the demo's output: 13 gives "00D"
// and 0x10A gives "10A".
std::string Hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "%03X", code);
  return text;
}

// Each case's bytes go to the demo in turn, and the demo is expected to number every key it reads,
// so a sequence that yields no key or two keys shifts every later number and fails the following
// cases too.
TEST(TerminalKeys, EveryKeyArrivesWithItsKeyCode) {
  struct Case {
    std::string bytes;
    int code;
  } cases[] = {
      {"a", 'a'},
      {"Z", 'Z'},
      {std::string(tk::kEnter), 13},
      {std::string(tk::kCtrlEnter), 0x10A},
      {std::string(tk::kCtrlSpace), 0x139},
      {" ", 32},
      {std::string(tk::kBackspace), 8},
      {std::string(tk::kTab), 9},
      {std::string(tk::kEsc), 27},
      {tk::F(1), 0x13B},
      {tk::F(9), 0x143},
      {tk::F(10), 0x144},
      {tk::AltF(2), 0x169},
      {tk::AltF(5), 0x16C},
      {tk::Alt('d'), 0x120},
      {tk::Alt('z'), 0x12C},
      {tk::Alt('2'), 0x179},
      {tk::Alt('5'), 0x17C},
      {tk::Ctrl('d'), 4},
      {tk::Ctrl('r'), 18},
      {tk::Ctrl('c'), 3},
      {std::string(tk::kHome), 0x147},
      {std::string(tk::kEnd), 0x14F},
      {std::string(tk::kUp), 0x148},
      {std::string(tk::kDown), 0x150},
      {std::string(tk::kLeft), 0x14B},
      {std::string(tk::kRight), 0x14D},
      {std::string(tk::kPgUp), 0x149},
      {std::string(tk::kPgDn), 0x151},
      {std::string(tk::kInsert), 0x152},
      {std::string(tk::kDelete), 0x153},
      {std::string(tk::kCtrlHome), 0x177},
      {std::string(tk::kCtrlEnd), 0x175},
      {std::string(tk::kCtrlPgUp), 0x184},
      {std::string(tk::kCtrlPgDn), 0x176},
      {"\x1bOH", 0x147},   // application cursor mode
      {"\x1b[1~", 0x147},  // rxvt and the Linux console
      {"\x1b[[A", 0x13B},  // the Linux console's F1
      {"\xc3\xa9", 0x82},  // é from a UTF-8 keyboard
      {"\x1b ", 0x20},     // Alt+Space: one key, no Esc first
      {"\x1b\t", 0x1A5},   // Alt+Tab
      {"\x1b\x01", 0x01},  // Alt+Ctrl+A
  };
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "keys"}));
  ASSERT_TRUE(term.WaitForText("KEYS:"));
  int count = 0;
  for (const Case& c : cases) {
    term.Send(c.bytes);
    // The running count makes every expected line distinct, so an earlier "KEY n" line already on
    // screen cannot satisfy a later wait.
    std::string expected = "KEY " + std::to_string(++count) + ": " + Hex(c.code);
    EXPECT_TRUE(term.WaitForText(expected, 2000)) << expected << "\n" << term.Row(2);
  }
  // Ctrl+X ends the keys demo, and the test expects status 0 from it.
  term.Send(tk::Ctrl('x'));
  EXPECT_EQ(term.WaitExit(), 0);
}

// The text shown before start stands for the user's shell prompt: it must vanish while the demo
// draws on the alternate screen and be there again once the demo ends.
TEST(TerminalScreen, GlyphsColoursAndTheUsersScreenBack) {
  PtyTerminal term;
  term.ShowBeforeStart("user@host:~$ kob\r\n");
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "glyphs"}));
  ASSERT_TRUE(term.WaitForText("BLACK ON GREY"));
  term.Settle();
  EXPECT_TRUE(term.AlternateScreen());
  EXPECT_FALSE(term.Contains("user@host"));
  // The frame: ╒═ ... [GLYPHS] ... ╕, │ sides, ╘ ╛.
  EXPECT_EQ(term.Cell(2, 2).ch, U'╒');
  EXPECT_EQ(term.Cell(2, 3).ch, U'═');
  EXPECT_EQ(term.Cell(2, 41).ch, U'╕');
  EXPECT_EQ(term.Cell(3, 2).ch, U'│');
  EXPECT_EQ(term.Cell(8, 2).ch, U'╘');
  EXPECT_EQ(term.Cell(8, 41).ch, U'╛');
  EXPECT_NE(term.Row(2).find("[GLYPHS]"), std::string::npos);
  EXPECT_EQ(term.Cell(4, 4).ch, U'►');  // the tag mark 10h
  EXPECT_EQ(term.Cell(4, 6).ch, U'▒');  // the shade B1h
  // PcAttribute reads a cell back as a PC attribute byte, background in the high nibble and text
  // in the low one: 1Eh is yellow on blue.
  EXPECT_EQ(term.PcAttribute(2, 2), 0x1E);
  EXPECT_EQ(term.PcAttribute(4, 8), 0x1F);
  EXPECT_EQ(term.PcAttribute(6, 4), 0x70);  // black on light grey
  EXPECT_EQ(term.PcAttribute(9, 3), 0x07);  // the shadow
  // The blink bit is reported on the cell apart from the attribute, which reads 4Eh here; after
  // "b" the same bit shows as a bright background, and the attribute reads CEh.
  EXPECT_EQ(term.Cell(6, 20).blink, true);  // bit 7 blinks unless the program says not
  EXPECT_EQ(term.PcAttribute(6, 20), 0x4E);
  // Every character of code page 437 as its PC glyph.
  const char32_t expected[] = {U' ', U'☺', U'♥', U'♪', U'►', U'↕', U'∟', U'▼',
                               U'⌂', U'Ç', U'ƒ', U'░', U'╬', U'▀', U'α', U'■'};
  // The demo lays the 256 codes out 64 to a row from row 12, so code 0xCE (206) sits at row 12 + 3
  // = 15, column 206 % 64 = 14.
  const int codes[] = {0x00, 0x01, 0x03, 0x0D, 0x10, 0x12, 0x1C, 0x1F,
                       0x7F, 0x80, 0x9F, 0xB0, 0xCE, 0xDF, 0xE0, 0xFE};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(term.Cell(12 + codes[i] / 64, codes[i] % 64).ch, expected[i]) << codes[i];
  }
  // 'A' is 65, which puts it at row 13, column 1.
  EXPECT_EQ(term.Cell(12 + 'A' / 64, 'A' % 64).ch, U'A');
  EXPECT_FALSE(term.CursorVisible());
  term.Send("b");  // bit 7 now brightens the background
  EXPECT_TRUE(term.WaitFor([&] { return !term.Cell(6, 20).blink; }));
  EXPECT_EQ(term.PcAttribute(6, 20), 0xCE);
  term.Send("x");
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_FALSE(term.AlternateScreen());
  EXPECT_TRUE(term.Contains("user@host:~$ kob"));
  EXPECT_FALSE(term.Contains("GLYPHS"));
  EXPECT_TRUE(term.CursorVisible());
}

// On vt100 no colours are expected: 70h must come out as reverse video with the default text
// colour (-1), 1Fh as bold, and 07h as plain.
TEST(TerminalScreen, MonochromeTerminalShowsAttributesAsOnAMonochromeDisplay) {
  PtyTerminal term;
  PtyOptions options;
  options.term = "vt100";
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "glyphs"}, options));
  ASSERT_TRUE(term.WaitForText("BLACK ON GREY"));
  term.Settle();
  TermCell reverse = term.Cell(6, 4);  // 70h
  EXPECT_TRUE(reverse.reverse);
  EXPECT_EQ(reverse.fg, -1);
  TermCell bright = term.Cell(4, 8);  // 1Fh: bright text
  EXPECT_TRUE(bright.bold);
  EXPECT_FALSE(bright.reverse);
  TermCell normal = term.Cell(13, 1);  // 07h
  EXPECT_FALSE(normal.bold || normal.reverse || normal.underline);
  EXPECT_EQ(term.Cell(2, 2).ch, U'╒');
  term.Send("x");
  EXPECT_EQ(term.WaitExit(), 0);
}

// Killed by SIGTERM, the demo is expected to give -1 rather than an exit status, and the user's
// screen and cursor must still be restored.
TEST(TerminalScreen, EndedBySignalTheUsersScreenIsBack) {
  PtyTerminal term;
  term.ShowBeforeStart("user@host:~$ kob\r\n");
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "glyphs"}));
  ASSERT_TRUE(term.WaitForText("BLACK ON GREY"));
  term.Signal(SIGTERM);
  EXPECT_EQ(term.WaitExit(), -1);
  EXPECT_FALSE(term.AlternateScreen());
  EXPECT_TRUE(term.Contains("user@host:~$ kob"));
  EXPECT_TRUE(term.CursorVisible());
}

// With eight colours, bright white (Fh) is drawn as bold grey (colour 7), yet it still reads back
// as 1Fh.
TEST(TerminalScreen, EightColourTerminalShowsBrightTextAsBold) {
  PtyTerminal term;
  PtyOptions options;
  options.term = "xterm";
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "glyphs"}, options));
  ASSERT_TRUE(term.WaitForText("BLACK ON GREY"));
  term.Settle();
  EXPECT_TRUE(term.Cell(4, 8).bold);
  EXPECT_EQ(term.Cell(4, 8).fg, 7);
  EXPECT_EQ(term.PcAttribute(4, 8), 0x1F);
  EXPECT_EQ(term.PcAttribute(6, 4), 0x70);
  term.Send("x");
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(TerminalScreen, BrightTextOnItsBaseColourStaysVisibleWithEightColours) {
  PtyTerminal term;
  PtyOptions options;
  options.term = "xterm";  // 8 colours, 64 pairs
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "glyphs"}, options));
  ASSERT_TRUE(term.WaitForText("BLACK ON GREY"));
  term.Settle();
  // 7Fh, 08h, 19h, 2Ah, 3Bh, 4Ch, 5Dh, 6Eh show their letters; 77h and 11h are blanks.
  for (int i = 0; i < 8; ++i) {
    // Columns 50 to 57 of row 10 hold the letters A to H, one for each attribute named above.
    TermCell cell = term.Cell(10, 50 + i);
    EXPECT_EQ(cell.ch, static_cast<char32_t>(U'A' + i)) << "column " << 50 + i;
    // A letter is visible only when it is bold or its text colour differs from its background;
    // with eight colours, 7Fh without bold would be grey on grey.
    EXPECT_TRUE(cell.bold || cell.fg != cell.bg) << "column " << 50 + i;
  }
  EXPECT_TRUE(term.Cell(10, 50).bold);
  EXPECT_EQ(term.Cell(10, 50).fg, 7);  // bright white on grey: bold grey
  EXPECT_EQ(term.Cell(10, 50).bg, 7);
  EXPECT_EQ(term.Cell(10, 51).fg, 7);  // dark grey on black: dim grey, never the default
  EXPECT_EQ(term.Cell(10, 51).bg, 0);
  EXPECT_EQ(term.Cell(10, 58).ch, U' ');
  EXPECT_EQ(term.Cell(10, 59).ch, U' ');
  EXPECT_EQ(term.Cell(10, 59).bg, 4);  // 11h: blue on blue, a blank in blue
  term.Send("x");
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(TerminalScreen, SixteenColourTerminalWithExactly256PairsUsesItsSixteenColours) {
  // The terminal description is compiled from the fixture into a directory of its own.
  char directory[] = "/tmp/kob-terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  std::string compile = std::string("tic -x -o ") + directory +
                        " " KOB_SOURCE_DIR "/tests/fixtures/terminfo/kob-16color.src 2>/dev/null";
  // If tic is absent or rejects the source, the directory is removed before skipping, because no
  // TearDown cleans it up here.
  if (std::system(compile.c_str()) != 0) {
    std::system((std::string("rm -rf ") + directory).c_str());
    GTEST_SKIP() << "tic cannot compile the terminal description";
  }
  PtyTerminal term;
  PtyOptions options;
  options.term = "kob-16color";
  // TERMINFO makes the terminfo library look up the compiled kob-16color description in that
  // directory.
  options.env = {std::string("TERMINFO=") + directory};
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "glyphs"}, options));
  ASSERT_TRUE(term.WaitForText("BLACK ON GREY"));
  term.Settle();
  EXPECT_EQ(term.PcAttribute(4, 8), 0x1F);  // bright white on blue: a colour, not bold
  EXPECT_FALSE(term.Cell(4, 8).bold);
  // With sixteen colours, bright white is colour 15 rather than bold colour 7.
  EXPECT_EQ(term.Cell(4, 8).fg, 15);
  struct Case {
    int column, attribute;
  } cases[] = {{50, 0x7F}, {51, 0x08}, {52, 0x19}, {57, 0x6E}};
  for (const Case& c : cases) {
    EXPECT_EQ(term.PcAttribute(10, c.column), c.attribute) << c.column;
    EXPECT_NE(term.Cell(10, c.column).ch, U' ') << c.column;
  }
  EXPECT_EQ(term.Cell(10, 58).ch, U' ');  // 77h: grey on grey is a blank
  term.Send("x");
  EXPECT_EQ(term.WaitExit(), 0);
  std::system((std::string("rm -rf ") + directory).c_str());
}

// The drive map gives C the scratch directory and U /usr/bin, and PATH is reduced to /usr/bin.
TEST(TerminalConsole, ConsoleDeviceIsARedirectionSource) {
  // SORT <CON reads the user's terminal until the end of input (Ctrl+D here).
  char directory[] = "/tmp/kob-console-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  PtyTerminal term;
  PtyOptions options;
  options.directory = directory;
  options.env = {std::string("KOB_DRIVES=C=") + directory + ";U=/usr/bin", "PATH=/usr/bin"};
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/command.com", "/c", "SORT <CON >CON"}, options));
  term.Send("pear\r");
  term.Send("apple\r");
  // Ctrl+D at the start of a line is end of input on the pseudo-terminal, which ends SORT's read
  // of CON.
  term.Send("\x04");
  EXPECT_EQ(term.WaitExit(), 0);
  // The typed lines, then SORT's output.
  EXPECT_EQ(term.Row(2).substr(0, 6), "apple ") << term.ScreenText();
  EXPECT_EQ(term.Row(3).substr(0, 5), "pear ") << term.ScreenText();
  std::system((std::string("rm -rf ") + directory).c_str());
}

TEST(TerminalScreen, MenuBarAndPullDown) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "menu"}));
  ASSERT_TRUE(term.WaitForText("Press / for the menu"));
  term.Send("/");
  ASSERT_TRUE(term.WaitForText("Tagged"));
  term.Send("f");
  ASSERT_TRUE(term.WaitForText("Smart launch........CTL-ENTER"));
  term.Settle();
  EXPECT_EQ(term.Cell(1, 0).ch, U'╞');
  EXPECT_EQ(term.Cell(1, 5).ch, U'╧');
  EXPECT_EQ(term.PcAttribute(2, 1), 0x0F);  // the first item highlighted
  EXPECT_EQ(term.PcAttribute(3, 1), 0x30);
  EXPECT_EQ(term.PcAttribute(17, 5), 0x07);  // the shadow
  // Ten Down presses move the highlight ten items down from the first, and Enter picks that item,
  // which the demo reports as 10A.
  for (int i = 0; i < 10; ++i) term.Send(tk::kDown);
  term.Send(tk::kEnter);
  EXPECT_TRUE(term.WaitForText("CHOSEN: 10A"));
  EXPECT_FALSE(term.Contains("Smart launch"));
  term.Send("/");
  ASSERT_TRUE(term.WaitForText("Tagged"));
  // Esc closes the menu without a choice and restores row 0; the second Esc ends the demo.
  term.Send(tk::kEsc);
  EXPECT_TRUE(term.WaitForText("CHOSEN: NONE"));
  EXPECT_FALSE(term.Contains("Tagged"));  // row 0 is back
  term.Send(tk::kEsc);
  EXPECT_EQ(term.WaitExit(), 0);
}

// The field starts at row 5, column 10 with HELLO, its cursor visible but not a block. End moves
// it to column 15, Insert switches it to a block, and Left moves it to 14, before the O. The X
// goes in ahead of the O rather than over it, which gives HELLXO, and Enter is reported as key
// 00D.
TEST(TerminalScreen, LineEditorCursorAndResult) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "edit"}));
  ASSERT_TRUE(term.WaitForText("HELLO"));
  term.Settle();
  EXPECT_EQ(term.PcAttribute(5, 10), 0x70);
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_FALSE(term.CursorBlock());
  EXPECT_EQ(term.CursorRow(), 5);
  EXPECT_EQ(term.CursorColumn(), 10);
  term.Send(tk::kEnd);
  term.Send(tk::kInsert);
  term.Send(tk::kLeft);
  term.Settle();
  EXPECT_TRUE(term.CursorBlock());
  EXPECT_EQ(term.CursorColumn(), 14);
  term.Send("X");
  term.Send(tk::kEnter);
  EXPECT_TRUE(term.WaitForText("RESULT [HELLXO] KEY 00D"));
  term.Send("q");
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(TerminalScreen, BarMoveOnAFullFiftyRowScreenSendsOnlyTheChangedCells) {
  PtyTerminal term;
  PtyOptions options;
  options.rows = 50;
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "bar"}, options));
  ASSERT_TRUE(term.WaitForText("FILE0049.TXT"));
  term.Settle();
  EXPECT_EQ(term.PcAttribute(1, 0), 0x70);
  // Only the bytes written after this reset are counted, which leaves out the first full draw.
  term.ResetByteCount();
  term.Send(tk::kDown);
  term.Settle();
  size_t bytes = term.BytesReceived();
  // The bar has left row 1, whose colour is back to 1Eh, and now covers row 2 out to its last
  // column, 79.
  EXPECT_EQ(term.PcAttribute(1, 0), 0x1E);
  EXPECT_EQ(term.PcAttribute(2, 79), 0x70);
  std::printf("bytes written for a one-row bar move on a 50-row screen: %zu\n", bytes);
  RecordProperty("bar_move_bytes", static_cast<int>(bytes));
  // Two rows of 80 cells change colour; redrawing the screen would cost over 4000.
  EXPECT_LT(bytes, 600u);
  term.Send(tk::kEsc);
  EXPECT_EQ(term.WaitExit(), 0);
}

// In console mode the demo writes on the normal screen, where the search lines and the count stand
// as plain lines.
TEST(TerminalScreen, ConsoleModeBeforeTheFullScreen) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "console"}));
  ASSERT_TRUE(term.WaitForText("Press any key"));
  EXPECT_FALSE(term.AlternateScreen());
  EXPECT_TRUE(term.Contains("Drives to be searched are:C"));
  EXPECT_TRUE(term.Contains("SEARCHING DRIVE C, FILES FOUND= 3")) << term.ScreenText();
  EXPECT_TRUE(term.Contains("3           ►"));
  term.Send("x");
  // The x is read as key 120 without being echoed, which the check on "xGot" confirms.
  EXPECT_TRUE(term.WaitForText("Got 120"));
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_FALSE(term.Contains("xGot"));  // the key was not echoed
}

// Twenty-four rows is one too few, so the demo must end with 1 and draw nothing of its screen.
TEST(TerminalScreen, TooSmallTerminalIsRefused) {
  PtyTerminal term;
  PtyOptions options;
  options.rows = 24;
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "glyphs"}, options));
  EXPECT_EQ(term.WaitExit(), 1);
  EXPECT_TRUE(term.Contains(
      "KOB needs a terminal of at least 80 columns and 25 rows (this one has 80x24)."))
      << term.ScreenText();
  EXPECT_FALSE(term.Contains("GLYPHS"));
}

// ROWS and STATE are two numbers printed by the demo. After "4" both read 43. Shrinking the window
// to 30 rows then changes only ROWS, until "r" makes STATE follow it, and "5" changes nothing
// because this terminal refuses to grow.
TEST(TerminalScreen, ResizeAndLineModes) {
  PtyTerminal term;
  PtyOptions options;
  options.rows = 50;
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "rows"}, options));
  ASSERT_TRUE(term.WaitForText("ROWS 50 STATE 50"));
  term.Send("4");
  EXPECT_TRUE(term.WaitForText("ROWS 43 STATE 43"));
  term.Resize(30, 80);  // the user makes the window smaller
  term.Send("x");
  EXPECT_TRUE(term.WaitForText("ROWS 30 STATE 43"));
  term.Send("r");  // 43 rows no longer fit: the program takes what the terminal has
  EXPECT_TRUE(term.WaitForText("ROWS 30 STATE 30"));
  term.Send("5");  // cannot grow: nothing changes
  EXPECT_TRUE(term.WaitForText("ROWS 30 STATE 30"));
  term.Send(tk::kEsc);
  EXPECT_EQ(term.WaitExit(), 0);
}

// With resize requests allowed, the pseudo-terminal grants the demo's request for 50 rows, and its
// own row count becomes 50.
TEST(TerminalScreen, LineModeAsksTheTerminalToGrow) {
  PtyTerminal term;
  PtyOptions options;
  options.allow_resize_request = true;
  ASSERT_TRUE(term.Start({KOB_SCREEN_DEMO, "rows"}, options));
  ASSERT_TRUE(term.WaitForText("ROWS 25 STATE 25"));
  term.Send("5");
  EXPECT_TRUE(term.WaitForText("ROWS 50 STATE 50"));
  EXPECT_EQ(term.Rows(), 50);
  term.Send(tk::kEsc);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
