#include <cstring>
#include <string>
#include <vector>

#include "screen/line_editor.h"
#include "screen_fixture.h"

namespace {

struct Edit {
  KeyCode ended;
  std::string text;
};

// Edits `initial` in a field of `length` shown `width` wide at (5, 10) with the keys.
Edit RunEdit(const char* initial, int length, int width, const std::vector<int>& keys) {
  StartScreen();
  std::vector<char> buffer(static_cast<size_t>(length) + 1 + 8, 0);
  std::strncpy(buffer.data(), initial, buffer.size() - 1);
  HeadlessPushKeys(keys);
  KeyCode ended = EditLine(5, 10, buffer.data(), length, 0x70, width);
  return {ended, buffer.data()};
}

TEST(EditLine, KeysAndResults) {
  struct Case {
    const char* initial;
    int length;
    std::vector<int> keys;
    KeyCode ended;
    const char* text;
  } cases[] = {
      {"HELLO", 10, {13}, 13, "HELLO"},
      {"HELLO", 10, {'x', 13}, 13, "x"},  // type-over
      {"HELLO", 10, {kKeyRight, 'x', 13}, 13, "HxLLO"},
      {"ABC", 5, {kKeyEnd, kKeyBackspace, 13}, 13, "AB"},
      {"ABC", 5, {kKeyHome, kKeyDelete, 13}, 13, "BC"},
      {"ABCDE", 5, {kKeyInsert, 'Z', 13}, 13, "ZABCD"},              // E is lost
      {"ABCDE", 5, {kKeyInsert, kKeyInsert, 'Z', 13}, 13, "ZBCDE"},  // no type-over
      {"AB", 3, {kKeyEnd, 'C', 'D', 'E', 13}, 13, "ABE"},            // the last cell is replaced
      {"AB", 3, {kKeyInsert, kKeyEnd, 'C', 'D', 13}, 13, "ABD"},
      {"ABC", 3, {kKeyEnd, kKeyBackspace, kKeyBackspace, 13}, 13, "A"},  // past the end
      {"ABCD", 4, {kKeyRight, kKeyCtrlEnd, 13}, 13, "A"},
      {"HELLO  ", 10, {27}, 27, "HELLO"},         // Esc strips too
      {"HI", 10, {kKeyRight, 0x82}, 0x82, "HI"},  // 82h ends the editing
      {"HI", 10, {kKeyUp}, kKeyUp, "HI"},
      {"HI", 10, {kKeyF1}, kKeyF1, "HI"},
      {"HI", 10, {9}, 9, "HI"},
      {"   ", 3, {13}, 13, ""},
      {"A\x01"
       "B",
       5,
       {13},
       13,
       "A B"},                               // untypeable becomes blank
      {"TOOLONGTEXT", 4, {13}, 13, "TOOL"},  // cut to the field
      // letters of the code page beyond ASCII come with a name and stay as they are
      {"D:\\CAF\x82.TXT", 20, {13}, 13, "D:\\CAF\x82.TXT"},
      {"CAF\x82 \x8E\xFE", 10, {0x82}, 0x82, "CAF\x82 \x8E\xFE"},  // a key not taken
      {"CAF\x82.TXT", 12, {kKeyEnd, kKeyBackspace, 'X', 13}, 13, "CAF\x82.TXX"},
      {"CAF\x82.TXT", 12, {kKeyInsert, 'X', 13}, 13, "XCAF\x82.TXT"},
      {"CAF\x82", 10, {'x', 13}, 13, "x"},  // type-over takes them with the rest
      {"ABC", 5, {kKeyLeft, kKeyBackspace, 'x', 13}, 13, "xBC"},
  };
  for (const Case& c : cases) {
    Edit edit = RunEdit(c.initial, c.length, c.length, c.keys);
    EXPECT_EQ(edit.ended, c.ended) << c.initial;
    EXPECT_EQ(edit.text, c.text) << c.initial << " (" << c.keys.size() << " keys)";
  }
}

TEST(EditLine, FieldShowsInItsAttributeAndCursorFollows) {
  StartScreen();
  char buffer[11] = "HELLO";
  std::string shown;
  int cursorColumn = -1;
  HeadlessOnKeyWait([&] {
    shown = RowText(5, 10, 10);
    int row;
    GetCursor(&row, &cursorColumn);
  });
  HeadlessPushKeys({kKeyRight, kKeyRight});
  HeadlessPushKeys({13});
  EditLine(5, 10, buffer, 10, 0x70, 10);
  HeadlessOnKeyWait(nullptr);
  EXPECT_EQ(shown, "HELLO     ");
  EXPECT_EQ(cursorColumn, 12);
  EXPECT_EQ(HeadlessAttr(5, 19), 0x70);
  EXPECT_EQ(HeadlessAttr(5, 20), 0x07);
}

TEST(EditLine, ScrollsOneCharacterAtATime) {
  StartScreen();
  std::string full;
  for (int i = 0; i < 79; ++i) full.push_back(static_cast<char>('0' + i % 10));
  char buffer[80];
  std::strcpy(buffer, full.c_str());
  std::vector<std::string> pictures;
  std::vector<int> cursors;
  HeadlessOnKeyWait([&] {
    pictures.push_back(RowText(12, 16, 60));
    int row, column;
    GetCursor(&row, &column);
    cursors.push_back(column);
  });
  std::vector<int> keys(60, kKeyRight);  // to the right edge and one past it
  HeadlessPushKeys(keys);
  HeadlessPushKeys({kKeyEnd});
  HeadlessPushKeys({kKeyHome});
  HeadlessPushKeys({13});
  EditLine(12, 16, buffer, 79, 15, 60);
  HeadlessOnKeyWait(nullptr);
  ASSERT_EQ(pictures.size(), 63u);
  EXPECT_EQ(pictures[59], full.substr(0, 60));  // cursor on the last visible cell
  EXPECT_EQ(cursors[59], 16 + 59);
  EXPECT_EQ(pictures[60], full.substr(1, 60));  // one more: scrolled by one
  EXPECT_EQ(cursors[60], 16 + 59);
  EXPECT_EQ(pictures[61], full.substr(19, 60));  // End on a full field: the last 60
  EXPECT_EQ(cursors[61], 16 + 59);
  EXPECT_EQ(pictures[62], full.substr(0, 60));  // Home
  EXPECT_EQ(cursors[62], 16);
}

TEST(EditLine, HiddenCursorStaysHidden) {
  StartScreen();
  HideCursor();
  char buffer[6] = "AB";
  HeadlessPushKeys({13});
  EditLine(0, 0, buffer, 5, 0x07, 5);
  int row, column;
  EXPECT_EQ(GetCursor(&row, &column), 1);
  SetCursorShape(1);
  HeadlessPushKeys({kKeyInsert, 13});
  EditLine(0, 0, buffer, 5, 0x07, 5);
  int start = 0;
  VideoGetCursor(nullptr, nullptr, &start, nullptr);
  EXPECT_EQ(start, 0);  // visible at the start: the block of insert mode stays
}

}  // namespace
