/*
 * Runs PickList on a fresh headless screen over a four-item attribute list ended by a null text.
 * It checks the drawn header and list boxes, movement, the three tag modes, and the refusals when
 * a list cannot fit. PickList returns the index under the bar on Enter and -1 on Esc or refusal.
 * Tags are written into the items' tagged fields. Keys come from the script, and screen captures
 * come from callbacks set with HeadlessOnKeyWait.
 */
#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/pick_list.h"
#include "screen_fixture.h"

namespace {

const char kLine1[] = "Select the New Attributes you want by pressing the space bar";
const char kLine2[] = "and press the Enter key to set, ESC to cancel.";

// Each Attributes holds its own copy of the items, so a test can set a tag without touching other
// cases.
struct Attributes {
  PickItem items[5] = {{0, "ROnly"}, {0, "Hid"}, {0, "Sys"}, {0, "Arc"}, {0, nullptr}};
};

// Four items plus two borders make the list box rows 4 to 9, under the header box at rows 0 to 3.
// The bar on row 5 covers columns 1 to 6, inside the side borders. Item 3's tag shows as a mark in
// column 1 of row 8. Enter with the bar on the first item returns 0.
TEST(PickList, AttributeListLayout) {
  StartScreen();
  PutCharRun(0, 0, 0x1E, '.', 80 * 25);
  Attributes a;
  a.items[3].tagged = 1;
  std::vector<std::string> rows;
  std::vector<int> bar_attrs;
  HeadlessOnKeyWait([&] {
    if (!rows.empty()) return;
    for (int row = 0; row < 11; ++row) rows.push_back(RowText(row));
    for (int column = 0; column < 9; ++column) bar_attrs.push_back(HeadlessAttr(5, column));
  });
  HeadlessPushKeys({13});
  EXPECT_EQ(PickList(0x07, 0x70, a.items, kLine1, kLine2, 0, kPickTags), 0);
  HeadlessOnKeyWait(nullptr);
  ASSERT_EQ(rows.size(), 11u);
  // Header rows 0-3, columns 0-62.
  EXPECT_EQ(rows[0][0], '\xD5');
  EXPECT_EQ(rows[0][62], '\xB8');
  EXPECT_EQ(rows[0][63], '.');
  EXPECT_NE(rows[0].find("[SELECT ITEM USING UP/DOWN CURSOR KEYS]"), std::string::npos);
  EXPECT_EQ(rows[1].substr(1, sizeof kLine1 - 1), kLine1);
  EXPECT_EQ(rows[2].substr(1, sizeof kLine2 - 1), kLine2);
  EXPECT_NE(rows[3].find("[ESC=CANCEL  SPACE=TAG  ENTER=OK]"), std::string::npos);
  // List rows 4-9, columns 0-9: texts in column 2, marks in column 1.
  EXPECT_EQ(rows[4].substr(0, 11), "\xD5[CHOOSE]\xB8.");
  EXPECT_EQ(rows[5].substr(0, 11), "\xB3 ROnly  \xB3.");
  EXPECT_EQ(rows[8].substr(0, 11),
            "\xB3\xFB"
            "Arc    \xB3.");
  EXPECT_EQ(rows[9].substr(0, 11), "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBE.");
  EXPECT_EQ(rows[10].substr(0, 11), "...........");
  // The bar covers columns 1 to 6.
  const std::vector<int> expected = {0x07, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x07, 0x07};
  EXPECT_EQ(bar_attrs, expected);
  // Everything is back afterwards.
  for (int row = 0; row < 11; ++row) EXPECT_EQ(RowText(row), std::string(80, '.')) << row;
}

// kPickTags lets any number of items be tagged. kPickOneTag leaves only the last tagged item, so
// item 3's starting tag and item 0's tag are cleared. kPickNoTags ignores Space. Esc returns -1
// but keeps tag changes already made, as the untag in case 5 shows. Up at the first item and Down
// at the last item do not move.
TEST(PickList, NavigationAndTagging) {
  struct Case {
    int mode;
    std::vector<int> keys;
    int result;
    std::vector<int> tags;
  } cases[] = {
      {kPickTags, {kKeyUp, 13}, 0, {0, 0, 0, 1}},             // no wrap at the top
      {kPickTags, {kKeyEnd, kKeyDown, 13}, 3, {0, 0, 0, 1}},  // nor at the bottom
      {kPickTags, {kKeyEnd, kKeyHome, kKeyDown, 13}, 1, {0, 0, 0, 1}},
      {kPickTags, {' ', kKeyDown, ' ', 13}, 1, {1, 1, 0, 1}},
      {kPickTags, {kKeyDown, kKeyDown, kKeyDown, ' ', 27}, -1, {0, 0, 0, 0}},  // untag, then Esc
      {kPickOneTag, {' ', kKeyDown, kKeyDown, ' ', 13}, 2, {0, 0, 1, 0}},
      {kPickNoTags, {' ', kKeyDown, 13}, 1, {0, 0, 0, 1}},
      {kPickTags, {'x', 0x13B, 27}, -1, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    StartScreen();
    Attributes a;
    a.items[3].tagged = 1;
    HeadlessPushKeys(c.keys);
    EXPECT_EQ(PickList(0x07, 0x70, a.items, kLine1, kLine2, 0, c.mode), c.result);
    std::vector<int> tags;
    for (int i = 0; i < 4; ++i) tags.push_back(a.items[i].tagged != 0);
    EXPECT_EQ(tags, c.tags) << "mode " << c.mode << ", " << c.keys.size() << " keys";
  }
}

TEST(PickList, MarksFollowTagging) {
  StartScreen();
  Attributes a;
  std::vector<std::string> marks;
  // Rows 5 and 6, column 1, are the marks of items 0 and 1. They are captured before each of the
  // four keys.
  HeadlessOnKeyWait([&] { marks.push_back(RowText(5, 1, 1) + RowText(6, 1, 1)); });
  HeadlessPushKeys({' ', kKeyDown, ' ', 27});
  PickList(0x07, 0x70, a.items, nullptr, nullptr, 0, kPickOneTag);
  HeadlessOnKeyWait(nullptr);
  const std::vector<std::string> expected = {"  ", "\xFB ", "\xFB ", " \xFB"};
  EXPECT_EQ(marks, expected);
}

// Each refusal returns -1 without reading a key, so only the 19-item call uses the End and Enter.
// End puts the bar on the last item, so that call returns 18.
TEST(PickList, DoesNotShowWhatDoesNotFit) {
  StartScreen();
  PickItem none[] = {{0, nullptr}};
  EXPECT_EQ(PickList(0x07, 0x70, none, kLine1, kLine2, 0, kPickTags), -1);
  std::vector<PickItem> many(21, PickItem{0, "item"});
  many.back().text = nullptr;  // 20 items: top 4, bottom 25 > 24
  EXPECT_EQ(PickList(0x07, 0x70, many.data(), kLine1, nullptr, 0, kPickTags), -1);
  many[19].text = nullptr;  // 19 items fit
  HeadlessPushKeys({kKeyEnd, 13});
  EXPECT_EQ(PickList(0x07, 0x70, many.data(), kLine1, nullptr, 0, kPickTags), 18);
  PickItem wide[] = {{0, "A long item text"}, {0, nullptr}};
  EXPECT_EQ(PickList(0x07, 0x70, wide, nullptr, nullptr, 62, kPickTags), -1);  // right 81
  EXPECT_EQ(HeadlessKeysLeft(), 0);
}

// With both header lines null no header is drawn. The list's top border then lands on row 2 at the
// given left column 5.
TEST(PickList, WithoutHeaderAtLeftColumnTheListStartsOnRow2) {
  StartScreen();
  Attributes a;
  std::string row2;
  HeadlessOnKeyWait([&] { row2 = RowText(2, 5, 10); });
  HeadlessPushKeys({27});
  PickList(0x07, 0x70, a.items, nullptr, nullptr, 5, kPickTags);
  HeadlessOnKeyWait(nullptr);
  EXPECT_EQ(row2, "\xD5[CHOOSE]\xB8");
}

}  // namespace
