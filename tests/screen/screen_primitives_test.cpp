/*
 * Exercises the text-screen primitives against the headless screen that the ScreenTest fixture
 * provides. It covers cursor position and shape, the string, field and run writers, clearing,
 * scrolling, saving and restoring rectangles, attribute setters, video detection, key reading and
 * the delay timer. Each test writes through the public calls and reads the cells back with
 * RowText, HeadlessAttr and HeadlessChar, so the expectations pin down the exact cell layout.
 * Tests that need a particular adapter, monitor height or environment variable call StartScreen
 * themselves, and each variable set with DosSetEnv is cleared again right after DetectVideo has
 * read it. Keys arrive either as raw terminal bytes or as a script of key codes.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "screen/keys.h"
#include "screen_fixture.h"

namespace {

using PrimitivesTest = ScreenTest;

TEST_F(PrimitivesTest, CursorVisibilityFollowsShape) {
  int row = -1, column = -1;
  SetCursor(7, 12);
  HideCursor();
  EXPECT_EQ(GetCursor(&row, &column), 1);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 12);
  SetCursorShape(1);
  EXPECT_EQ(GetCursor(&row, &column), 0);
  int start = 0, end = 0;
  VideoGetCursor(nullptr, nullptr, &start, &end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
  SetCursorShape(9);
  VideoGetCursor(nullptr, nullptr, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 7);
}

// On a monochrome adapter the same shapes use the taller cell: shape 9 gives 0 to 12 and shape 1
// gives 11 to 12. The second half reaches monochrome through the MONO variable instead of the
// adapter argument.
TEST(CursorShape, MonochromeScanLines) {
  StartScreen(25, VideoAdapter::kMonochrome);
  int start = 0, end = 0;
  SetCursorShape(9);
  VideoGetCursor(nullptr, nullptr, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 12);
  // StartScreen with no arguments goes back to the default adapter, so only the MONO variable can
  // make the following shape monochrome.
  StartScreen();
  DosSetEnv("MONO", "1");
  DetectVideo();
  DosSetEnv("MONO", "");
  SetCursorShape(1);
  VideoGetCursor(nullptr, nullptr, &start, &end);
  EXPECT_EQ(start, 11);
  EXPECT_EQ(end, 12);
}

// A count of 0 writes nothing, a count above the string length stops at the terminating NUL, and a
// smaller count stops after that many characters. "HELLO" with 3 overwrites columns 0 to 2 only,
// leaving the earlier Y in column 3.
TEST_F(PrimitivesTest, PutStringStopsAtCountOrEnd) {
  PutText(0, 0, 0x1E, "..........");
  PutString(0, 0, 0x1E, "ABC", 0);
  EXPECT_EQ(RowText(0, 0, 10), "..........");
  PutString(0, 2, 0x4F, "XY", 8);
  EXPECT_EQ(RowText(0, 0, 10), "..XY......");
  // Only the written cells take the new attribute; column 4, just past "XY", keeps 0x1E.
  EXPECT_EQ(HeadlessAttr(0, 3), 0x4F);
  EXPECT_EQ(HeadlessAttr(0, 4), 0x1E);
  PutString(0, 0, 0x07, "HELLO", 3);
  EXPECT_EQ(RowText(0, 0, 10), "HELY......");
}

// Direct writes treat the screen as one linear run of 80-column rows, so the cell after column 79
// of row 3 is column 0 of row 4.
TEST_F(PrimitivesTest, DirectWritePastColumn79ContinuesOnNextRow) {
  PutText(3, 78, 0x07, "WXYZ");
  EXPECT_EQ(RowText(3, 78, 2), "WX");
  EXPECT_EQ(RowText(4, 0, 2), "YZ");
}

// PutField always fills exactly width cells with its attribute. It takes text from the 1-based
// position start, pads with blanks, and never touches the cell after the field.
TEST_F(PrimitivesTest, PutField) {
  struct Case {
    const char* text;
    int start, width;
    std::string shown;
  } cases[] = {
      {"ABCDEFGH", 1, 5, "ABCDE"},  // longer than the field: exactly width characters
      {"ABC", 4, 5, "     "},       // start one past the end: all blanks
      {"ABC", 2, 5, "BC   "},       // the rest of the field blank
      {"", 1, 3, "   "},
  };
  for (const Case& c : cases) {
    PutText(5, 0, 0x07, "##########");
    PutField(5, 1, 0x70, c.text, c.start, c.width);
    EXPECT_EQ(RowText(5, 1, c.width), c.shown) << c.text << " from " << c.start;
    EXPECT_EQ(RowText(5, 1 + c.width, 1), "#");
    // The field begins at column 1, so column c.width is its last cell.
    EXPECT_EQ(HeadlessAttr(5, c.width), 0x70);
  }
}

// Runs wrap like direct writes, and after the last cell of row 24 they continue at row 0, column
// 0. The third cell checked stays blank because only 4 and 3 characters are written.
TEST_F(PrimitivesTest, PutCharRunWraps) {
  PutCharRun(2, 78, 0x07, 'x', 4);
  EXPECT_EQ(RowText(2, 78, 2), "xx");
  EXPECT_EQ(RowText(3, 0, 3), "xx ");
  PutCharRun(24, 79, 0x07, 'y', 3);  // the last row wraps to row 0
  EXPECT_EQ(RowText(24, 79, 1), "y");
  EXPECT_EQ(RowText(0, 0, 3), "yy ");
}

TEST_F(PrimitivesTest, ClearAndScroll) {
  // Row r holds ten copies of 'A' + r, so rows 0 to 5 read A to F.
  for (int row = 0; row < 6; ++row) PutCharRun(row, 0, 0x07, 'A' + row, 10);
  ClearRect(3, 2, 2, 5, 0x70);  // bottom < top: nothing
  ClearRect(1, 5, 1, 4, 0x70);  // right < left: nothing
  EXPECT_EQ(RowText(1, 0, 10), "BBBBBBBBBB");
  EXPECT_EQ(HeadlessAttr(1, 5), 0x07);
  ClearInterior(0, 0, 2, 2, 0x30);  // interior of a 3x3 box is one cell
  EXPECT_EQ(RowText(1, 0, 3), "B B");
  EXPECT_EQ(HeadlessAttr(1, 1), 0x30);
  ClearInterior(0, 0, 1, 9, 0x30);  // two rows: empty interior
  EXPECT_EQ(RowText(0, 0, 10), "AAAAAAAAAA");
  // Scrolling rows 2 to 5 up by one moves D, E and F up a row and fills the freed bottom row with
  // blanks in the given attribute 0x17.
  ScrollRectUp(2, 0, 5, 9, 0x17, 1);
  EXPECT_EQ(RowText(2, 0, 4), "DDDD");
  EXPECT_EQ(RowText(4, 0, 4), "FFFF");
  EXPECT_EQ(RowText(5, 0, 4), "    ");
  EXPECT_EQ(HeadlessAttr(5, 0), 0x17);
  // Scrolling down by two blanks rows 2 and 3 and moves D from row 2 to row 4.
  ScrollRectDown(2, 0, 5, 9, 0x07, 2);
  EXPECT_EQ(RowText(2, 0, 4), "    ");
  EXPECT_EQ(RowText(4, 0, 4), "DDDD");
  ScrollRectUp(0, 0, 5, 9, 0x07, 0);  // 0 lines blanks the rectangle
  EXPECT_EQ(RowText(0, 0, 10), "          ");
  // ClearScreen also homes the cursor to 0,0 and paints every cell with its attribute, including
  // 24,79.
  ClearScreen(0x1F);
  int row = -1, column = -1;
  GetCursor(&row, &column);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(HeadlessAttr(24, 79), 0x1F);
}

// SetAttrRun colours count cells from the start column (columns 2 to 4 for a count of 3) and
// leaves the characters alone. SetAttrColumn walks down a single column and stops at row 24
// instead of wrapping to row 0.
TEST_F(PrimitivesTest, AttributesChangeButCharactersStay) {
  PutText(1, 0, 0x07, "ABCDEFGH");
  SetAttrRun(1, 2, 0x70, 3);
  EXPECT_EQ(RowText(1, 0, 8), "ABCDEFGH");
  EXPECT_EQ(HeadlessAttr(1, 1), 0x07);
  EXPECT_EQ(HeadlessAttr(1, 2), 0x70);
  EXPECT_EQ(HeadlessAttr(1, 4), 0x70);
  EXPECT_EQ(HeadlessAttr(1, 5), 0x07);
  SetAttrCell(1, 0, 0x4E);
  int attr = 0;
  GetAttr(1, 0, &attr);
  EXPECT_EQ(attr, 0x4E);
  SetAttrColumn(22, 10, 0x20, 10);  // stops at the last row
  EXPECT_EQ(HeadlessAttr(22, 10), 0x20);
  EXPECT_EQ(HeadlessAttr(24, 10), 0x20);
  EXPECT_EQ(HeadlessAttr(0, 10), 0x07);
}

// SaveRect stores cells row by row, each as a character byte followed by its attribute byte, so a
// 2-row by 3-column rectangle needs 12 bytes. RestoreRect reads the same layout back.
TEST_F(PrimitivesTest, SaveAndRestoreRectangleLayout) {
  PutText(3, 10, 0x1E, "ABC");
  PutText(4, 10, 0x2F, "DEF");
  uint8_t saved[2 * 3 * 2];
  SaveRect(3, 10, 4, 12, saved);
  const uint8_t expected[] = {'A', 0x1E, 'B', 0x1E, 'C', 0x1E, 'D', 0x2F, 'E', 0x2F, 'F', 0x2F};
  EXPECT_EQ(std::memcmp(saved, expected, sizeof expected), 0);
  ClearScreen(0x07);
  RestoreRect(3, 10, 4, 12, saved);
  EXPECT_EQ(RowText(3, 10, 3), "ABC");
  EXPECT_EQ(RowText(4, 10, 3), "DEF");
  EXPECT_EQ(HeadlessAttr(4, 12), 0x2F);
}

// The BIOS path (BIOS set) gives the same picture and puts the cursor back.
TEST(BiosPath, SameCellsAndCursorKept) {
  // With BIOS set, DetectVideo selects the BIOS path. Every primitive called after that must leave
  // the cursor at 10,10, where SetCursor put it.
  StartScreen();
  DosSetEnv("BIOS", "1");
  DetectVideo();
  DosSetEnv("BIOS", "");
  ASSERT_TRUE(gVideoState.useBios);
  SetCursor(10, 10);
  PutText(2, 4, 0x1E, "BIOS");
  // "AB" from position 1 fills a four-cell field with two letters and two blanks; the fifth cell
  // that RowText reads is outside the field and stays blank.
  PutField(3, 0, 0x70, "AB", 1, 4);
  SetAttrRun(2, 4, 0x4F, 2);
  // Four cells of one row take 8 bytes in the character-then-attribute layout.
  uint8_t saved[8];
  SaveRect(2, 4, 2, 7, saved);
  ClearRect(2, 0, 2, 79, 0x07);
  RestoreRect(2, 4, 2, 7, saved);
  int attr = 0;
  GetAttr(2, 5, &attr);
  int row = 0, column = 0;
  GetCursor(&row, &column);
  EXPECT_EQ(RowText(2, 4, 4), "BIOS");
  EXPECT_EQ(RowText(3, 0, 5), "AB   ");
  EXPECT_EQ(attr, 0x4F);
  // Column 6 lies past the two-cell attribute run, so it keeps the 0x1E from PutText, and the
  // restore brings both attributes back.
  EXPECT_EQ(HeadlessAttr(2, 6), 0x1E);
  EXPECT_EQ(row, 10);
  EXPECT_EQ(column, 10);
}

// Each case starts a screen with a given adapter and monitor height and checks what detection
// derived. Monochrome uses segment 0xB000 and colour uses 0xB800. The row count follows the
// monitor, except on monochrome where it stays 25, and snow waiting is on only for the CGA case.
// The last case shows the CGA variable turning snow waiting on and forcing 25 rows on a VGA, while
// the EGA and VGA flags stay set.
TEST(DetectVideo, AdaptersAndVariables) {
  struct Case {
    VideoAdapter adapter;
    int monitor_rows;
    const char* variable;
    bool mono, ega, vga, snow;
    int rows;
    int set_blink;
  } cases[] = {
      {VideoAdapter::kVga, 50, nullptr, false, true, true, false, 50, 0},
      {VideoAdapter::kVga, 30, nullptr, false, true, true, false, 30, 0},
      {VideoAdapter::kEga, 43, nullptr, false, true, false, false, 43, 0},
      {VideoAdapter::kCga, 25, nullptr, false, false, false, true, 25, 1},
      {VideoAdapter::kMonochrome, 40, nullptr, true, false, false, false, 25, 1},
      {VideoAdapter::kVga, 50, "CGA", false, true, true, true, 25, 0},
  };
  for (const Case& c : cases) {
    StartScreen(c.monitor_rows, c.adapter);
    if (c.variable) {
      DosSetEnv(c.variable, "1");
      DetectVideo();
      DosSetEnv(c.variable, "");
    }
    SCOPED_TRACE(testing::Message()
                 << "adapter " << static_cast<int>(c.adapter) << " rows " << c.monitor_rows);
    EXPECT_EQ(gVideoState.monoAdapter, c.mono);
    EXPECT_EQ(gVideoState.colorAdapter, !c.mono);
    EXPECT_EQ(gVideoState.screenSegment, c.mono ? 0xB000 : 0xB800);
    EXPECT_EQ(gVideoState.hasEga, c.ega);
    EXPECT_EQ(gVideoState.hasVga, c.vga);
    EXPECT_EQ(gVideoState.snowWait, c.snow);
    EXPECT_EQ(gVideoState.rows, c.rows);
    EXPECT_EQ(gVideoState.columns, 80);
    bool blink_before = VideoGetBlink();
    // Where SetBlink returns 1 (the CGA and monochrome cases), the blink state is left as it was.
    // Where it returns 0, blink reads false afterwards.
    EXPECT_EQ(SetBlink(0), c.set_blink);
    EXPECT_EQ(VideoGetBlink(), c.set_blink == 1 ? blink_before : false);
  }
}

// Each case starts a fresh screen, types the bytes a terminal would send, and expects ReadKey to
// turn the whole sequence into one key code. Several sequences map to the same code, for example
// ESC O P and ESC [ 1 1 ~.
TEST(ReadKey, KeyCodesFromKeystrokes) {
  struct Case {
    std::string bytes;  // as a terminal sends them
    KeyCode code;
  } cases[] = {
      {"\r", 13},
      {"\n", 0x10A},
      {" ", 32},
      {std::string(1, '\0'), 0x139},
      {"\x1bOP", 0x13B},
      {"\x1b[11~", 0x13B},
      {"\x1b"
       "d",
       0x120},
      {"\x1b"
       "D",
       0x120},
      {"\x1b[1;3Q", 0x169},
      {"\x1b\x1bOQ", 0x169},
      {"\x1b"
       "5",
       0x17C},
      {"\x1b"
       "2",
       0x179},
      {"\x1b[1;5H", 0x177},
      {"\x1b[H", 0x147},
      {"\x1b[F", 0x14F},
      {"\x1b[1;5F", 0x175},
      {"\x1b[A", 0x148},
      {"\x1b[B", 0x150},
      {"\x1b[D", 0x14B},
      {"\x1b[C", 0x14D},
      {"\x1b[2~", 0x152},
      {"\x1b[3~", 0x153},
      {"\x7f", 8},
      {"\x1b", 27},
      {"\x04", 4},
      {"\x12", 18},
      {"\x1b[20~", 0x143},
      {"\x1b[21;3~", 0x171},
      {"\x1b[5~", 0x149},
      {"\x1b[6~", 0x151},
      {"\xc3\xa9", 0x82},
      {"t", 't'},
  };
  for (const Case& c : cases) {
    StartScreen();
    HeadlessTypeBytes(c.bytes);
    // For a sequence longer than one byte, the failure message shows it without its first byte.
    EXPECT_EQ(ReadKey(), c.code) << "bytes of length " << c.bytes.size() << ": "
                                 << (c.bytes.size() > 1 ? c.bytes.substr(1) : c.bytes);
    // A count of 0 shows the decoder consumed every byte of the sequence instead of leaving a tail
    // to be read as further keys.
    EXPECT_EQ(HeadlessKeysLeft(), 0);
  }
}

// Key codes pushed as a script come back unchanged and in order; once the script is used up,
// ReadKey returns 27.
TEST_F(PrimitivesTest, KeyScriptCodesRoundTrip) {
  const std::vector<int> codes = {'a', 13, 27, 0x10A, 0x139, 0x13B, 0x120, 0x177, 0x17C, 8};
  HeadlessPushKeys(codes);
  for (int code : codes) EXPECT_EQ(ReadKey(), code);
  EXPECT_EQ(ReadKey(), 27);  // the script is used up: Esc
}

// WaitKeyInSet skips keys that are not in the set, here 'x' and 0x148, and returns the first match
// in upper case. It also upper-cases the set in place, which is why set is a writable array. The
// 27 in the set is returned as it is.
TEST_F(PrimitivesTest, WaitKeyInSet) {
  char set[] = "AaDd\x1b";
  char out = 0;
  HeadlessPushKeys({'x', 0x148, 'd'});
  WaitKeyInSet(&out, set);
  EXPECT_EQ(out, 'D');
  EXPECT_STREQ(set, "AADD\x1b");
  HeadlessPushKeys({'A'});
  WaitKeyInSet(&out, set);
  EXPECT_EQ(out, 'A');
  HeadlessPushKeys({'q', 27});
  WaitKeyInSet(&out, set);
  EXPECT_EQ(out, 27);
}

// After FlushKeys no key is waiting, yet ReadKey still returns 'c' from the second push, so the
// flush dropped only 'a' and 'b'.
TEST_F(PrimitivesTest, FlushKeysDiscardsOnlyTypedAhead) {
  HeadlessPushKeys({'a', 'b'});
  HeadlessPushKeys({'c'});
  EXPECT_TRUE(KeyWaiting());
  FlushKeys();
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKey(), 'c');
}

// The count wraps at midnight: from 8639990 the wrap at 8640000 is 10 hundredths away, and 5 more
// gives 15. Equal readings give 0.
TEST(Delay, HundredthsAcrossMidnight) {
  EXPECT_EQ(HundredthsBetween(100, 350), 250);
  EXPECT_EQ(HundredthsBetween(8639990, 5), 15);
  EXPECT_EQ(HundredthsBetween(42, 42), 0);
}

// Stopwatch(1) returns 0 at the start; after Stopwatch(2), Stopwatch(3) must report at least the 3
// that Delay was given.
TEST(Delay, WaitsAtLeastTheCount) {
  int32_t before = Stopwatch(1);
  EXPECT_EQ(before, 0);
  Delay(3);
  Stopwatch(2);
  EXPECT_GE(Stopwatch(3), 3);
}

}  // namespace
