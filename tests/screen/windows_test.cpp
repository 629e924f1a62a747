/*
 * Tests the window layer on the headless screen: box frames, titled windows, drop shadows,
 * formatted printing, the modal error box and the scroll bar. Frame characters are compared as raw
 * bytes, and each case that needs a clean screen calls StartScreen again. The error-box test hooks
 * the key wait to capture the screen while the box is up, then checks that the rectangle and the
 * cursor are exactly as before.
 */
#include <string>

#include "screen/windows.h"
#include "screen_fixture.h"

namespace {

using WindowsTest = ScreenTest;

// Writes 80 * 25 = 2000 cells from 0,0, which covers the whole screen because runs continue onto
// the next row.
void FillScreen(char ch, int attr) {
  PutCharRun(0, 0, attr, ch, 80 * 25);
}

// DrawBox takes top, left, bottom and right, then an interior attribute and a frame attribute.
// Here the frame gets 0x4F and the interior 0x30, and nothing outside the box changes.
TEST_F(WindowsTest, BoxFrameAndInterior) {
  FillScreen('.', 0x1E);
  DrawBox(2, 10, 5, 15, 0x30, 0x4F);
  EXPECT_EQ(RowText(2, 10, 6), "\xD5\xCD\xCD\xCD\xCD\xB8");
  EXPECT_EQ(RowText(3, 10, 6), "\xB3    \xB3");
  EXPECT_EQ(RowText(5, 10, 6), "\xD4\xCD\xCD\xCD\xCD\xBE");
  EXPECT_EQ(HeadlessAttr(2, 10), 0x4F);
  EXPECT_EQ(HeadlessAttr(3, 11), 0x30);
  EXPECT_EQ(RowText(6, 10, 6), "......");
  // Two rows: corners and horizontal edges only.
  DrawBox(10, 0, 11, 3, 0x30, 0x4F);
  EXPECT_EQ(RowText(10, 0, 5), "\xD5\xCD\xCD\xB8.");
  EXPECT_EQ(RowText(11, 0, 5), "\xD4\xCD\xCD\xBE.");
}

// In a 40-column window, "[CHOOSE]" takes 8 cells and starts at left + 16, since (40 - 8) / 2 =
// 16. The footer with a null title follows the same rule: (41 - 6) / 2 = 17. A title whose length
// plus two brackets reaches the width draws nothing, and neither does its footer.
TEST_F(WindowsTest, TitleAndFooterPlacement) {
  static const char kFortyT[] = "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT";
  struct Case {
    int left, right;
    const char* title;
    const char* footer;
    int title_at;   // column of "[", -1 when not drawn
    int footer_at;  // column of "[", -1 when not drawn
  } cases[] = {
      {10, 49, "CHOOSE", nullptr, 26, -1},  // 40 wide: [ at left + 16, ] at left + 23
      {0, 40, kFortyT, "OK", -1, -1},       // n = 42 >= 41: neither
      {0, 40, "", "FOOT", -1, -1},          // empty title: neither
      {0, 40, nullptr, "FOOT", -1, 17},     // null title: the footer still
  };
  for (const Case& c : cases) {
    StartScreen();
    DrawWindow(3, c.left, 8, c.right, 0x07, 0x07, 0, c.title, c.footer);
    std::string top = HeadlessRow(3);
    std::string bottom = HeadlessRow(8);
    if (c.title_at >= 0) {
      EXPECT_EQ(top[c.title_at], '[');
      EXPECT_EQ(top.substr(c.title_at + 1, std::string(c.title).size() + 1),
                std::string(c.title) + "]");
    } else {
      EXPECT_EQ(top.find('['), std::string::npos);
    }
    if (c.footer_at >= 0) {
      EXPECT_EQ(bottom.substr(c.footer_at, 6), "[FOOT]");
    } else {
      EXPECT_EQ(bottom.find('['), std::string::npos);
    }
  }
}

// On success DrawShadow returns 0. It re-colours the row below from left + 1 to right + 1, and the
// column right + 1 from top + 1 downward, keeping the characters. It returns 1 and draws nothing
// when the bottom is row 24, the right edge is column 79, or the box is one row high.
TEST_F(WindowsTest, Shadow) {
  FillScreen('x', 0x1E);
  EXPECT_EQ(DrawShadow(2, 5, 6, 20), 0);
  EXPECT_EQ(HeadlessAttr(7, 6), kShadowAttr);  // the row below, shifted right
  EXPECT_EQ(HeadlessAttr(7, 21), kShadowAttr);
  EXPECT_EQ(HeadlessAttr(7, 5), 0x1E);
  EXPECT_EQ(HeadlessAttr(3, 21), kShadowAttr);  // the column right, shifted down
  EXPECT_EQ(HeadlessAttr(2, 21), 0x1E);
  EXPECT_EQ(HeadlessChar(7, 6), 'x');  // characters stay

  StartScreen();
  FillScreen('x', 0x1E);
  EXPECT_EQ(DrawShadow(20, 5, 24, 20), 1);  // bottom on the last row: no shadow at all
  EXPECT_EQ(HeadlessAttr(21, 21), 0x1E);
  EXPECT_EQ(DrawShadow(2, 60, 6, 79), 1);  // right column 79
  EXPECT_EQ(HeadlessAttr(7, 61), 0x1E);
  EXPECT_EQ(DrawShadow(4, 0, 4, 10), 1);  // one row high
}

// The %, flag groups digits in thousands, and output is cut at 80 characters so it never spills
// onto the next row.
TEST_F(WindowsTest, PrintAtFormats) {
  PrintAt(4, 2, 0x1F, "[TOT=%,lu]", 1234567L);
  EXPECT_EQ(RowText(4, 2, 15), "[TOT=1,234,567]");
  EXPECT_EQ(HeadlessAttr(4, 2), 0x1F);
  PrintAt(5, 0, 0x07, "%s", std::string(100, 'z'));  // one screen row at most
  EXPECT_EQ(RowText(5), std::string(80, 'z'));
  EXPECT_EQ(RowText(6, 0, 1), " ");
}

// The 70-character message is cut to 60 cells. The second line is centred with (60 - 10) / 2 = 25
// blanks on each side, and the title's 15 characters leave 22 frame cells on the left and 23 on
// the right. The box spans columns 0 to 61, so the saved rectangle reaches one column beyond it.
TEST_F(WindowsTest, ErrorBoxShowsCentredLinesAndRestores) {
  FillScreen('.', 0x1E);
  SetCursor(12, 5);
  SetCursorShape(1);
  uint8_t before[5 * 63 * 2];
  SaveRect(0, 0, 4, 62, before);
  std::string rows[5];
  int hidden_while_shown = -1;
  // The hook runs while ErrorBox waits for its key, the only moment the box is on screen;
  // GetCursor returning 1 there means the cursor is hidden.
  HeadlessOnKeyWait([&] {
    for (int row = 0; row < 5; ++row) rows[row] = RowText(row, 0, 63);
    int r, c;
    hidden_while_shown = GetCursor(&r, &c);
  });
  HeadlessPushKeys({'x'});
  ErrorBox(std::string(70, 'L').c_str(), "0123456789");
  HeadlessOnKeyWait(nullptr);

  EXPECT_EQ(rows[0].substr(0, 62), "\xD5" + std::string(22, '\xCD') + "[ERROR MESSAGE]" +
                                       std::string(23, '\xCD') + "\xB8");
  EXPECT_EQ(rows[1].substr(0, 62), "\xB3" + std::string(60, 'L') + "\xB3");
  EXPECT_EQ(rows[2].substr(0, 62),
            "\xB3" + std::string(25, ' ') + "0123456789" + std::string(25, ' ') + "\xB3");
  EXPECT_NE(rows[3].find("[PRESS ANY KEY TO CONTINUE]"), std::string::npos);
  EXPECT_EQ(hidden_while_shown, 1);

  // Afterwards the rectangle must match byte for byte, the cursor must be visible again at row 12,
  // and the pushed key must have been consumed.
  uint8_t after[5 * 63 * 2];
  SaveRect(0, 0, 4, 62, after);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(before), sizeof before),
            std::string(reinterpret_cast<char*>(after), sizeof after));
  int row = 0, column = 0;
  EXPECT_EQ(GetCursor(&row, &column), 0);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(HeadlessKeysLeft(), 0);
}

// The bar fills rows 1 to bottom - 1 of column 79 and puts the thumb on a row that follows
// position out of total. With bottom 21, 50 of 100 lands on row 11, 1 and 100 land on the end rows
// 1 and 20, and 3 of 1000 lands on row 1. With bottom 6 it returns 1 and draws nothing.
TEST_F(WindowsTest, ScrollBar) {
  struct Case {
    int bottom, position, total;
    int thumb_row;  // -1: nothing drawn
  } cases[] = {
      {21, 50, 100, 11}, {21, 1, 100, 1}, {21, 100, 100, 20}, {21, 3, 1000, 1}, {6, 5, 10, -1},
  };
  for (const Case& c : cases) {
    StartScreen();
    int result = DrawScrollBar(0, c.bottom, 79, 0x30, c.position, c.total);
    EXPECT_EQ(result, c.thumb_row < 0 ? 1 : 0);
    if (c.thumb_row < 0) {
      EXPECT_EQ(HeadlessChar(1, 79), ' ');
      continue;
    }
    for (int row = 1; row < c.bottom; ++row) {
      EXPECT_EQ(HeadlessChar(row, 79), row == c.thumb_row ? 0xDB : 0xB1)
          << "entry " << c.position << " row " << row;
      EXPECT_EQ(HeadlessAttr(row, 79), 0x30);
    }
    EXPECT_EQ(HeadlessChar(0, 79), ' ');
    EXPECT_EQ(HeadlessChar(c.bottom, 79), ' ');
  }
}

}  // namespace
