/*
 * Drives MenuBar over BrowserMenu on a fresh headless screen with scripted keys. The tests check
 * which item key it returns, how the bar and pull-downs are drawn, and that the screen is put
 * back. Callbacks set with HeadlessOnKeyWait capture the screen while the menu waits for a key.
 * Checks after the call see what it left behind. The last test uses up far memory to reach the
 * error path that MenuBar shares with PickList.
 */
#include <string>
#include <vector>

#include "browser/browser_menu.h"
#include "platform/far_memory.h"
#include "screen/keys.h"
#include "screen/menu_bar.h"
#include "screen/pick_list.h"
#include "screen_fixture.h"

namespace {

constexpr int kNormal = 0x30;
constexpr int kHighlight = 0x0F;

// Returns the chosen item's key, or -1 when MenuBar returns nullptr. The HeadlessKeysLeft check
// fails any case whose script has keys left after the choice.
KeyCode Choose(const std::vector<int>& keys) {
  StartScreen();
  HeadlessPushKeys(keys);
  const MenuItem* item = MenuBar(BrowserMenu(), kNormal, kHighlight);
  EXPECT_EQ(HeadlessKeysLeft(), 0);
  return item == nullptr ? -1 : item->key;
}

TEST(MenuBar, ChoosingItems) {
  struct Case {
    std::vector<int> keys;
    KeyCode chosen;  // -1: nothing
  } cases[] = {
      {{'f', kKeyEnd, 13}, 'T'},  // F opens File; End is no key there
      {{'F', kKeyDown, 13}, kKeyCtrlSpace},
      {{'f', kKeyUp, 13}, kKeyF3},                  // Up from the first: the last
      {{'f', 't'}, 'T'},                            // t inside File
      {{'t', kKeyCtrlD}, kKeyCtrlD},                // Ctrl+D inside Tagged
      {{'f', kKeyAltD}, kKeyAltD},                  // Alt+D inside File
      {{'f', kKeyRight, 13}, kKeyAltP},             // Right: the Print pull-down
      {{'f', kKeyLeft, 13}, kKeyF1},                // Left wraps to Help
      {{'f', 27, 27}, -1},                          // Esc, Esc
      {{'f', 27, kKeyRight, 13, 13}, kKeyAltP},     // back on the bar at File
      {{kKeyRight, kKeyRight, kKeyDown, 13}, 'T'},  // Tagged's first item
      {{kKeyLeft, 13, 13}, kKeyF1},
      {{'m', kKeyUp, kKeyUp, kKeyUp, kKeyUp, kKeyUp, 13}, kKeyAlt5},  // 50 line display
      {{'m', '5'}, -2},
      {{'e', 'g'}, 'G'},
      {{'q', 'z', 27}, -1},  // unknown keys: nothing
  };
  // The loop reads these replaced keys and result, not the ones in the initializer.
  cases[13].chosen = -1;  // '5' is no item key in Misc (Alt+5 is); the script ends: Esc
  cases[13].keys = {'m', '5', 27, 27};
  for (const Case& c : cases) {
    EXPECT_EQ(Choose(c.keys), c.chosen) << c.keys.size() << " keys, first " << c.keys[0];
  }
}

// Ten Downs from the first File item reach the entry whose key is kKeyCtrlEnter.
TEST(MenuBar, SmartLaunchItemStandsForCtrlEnter) {
  std::vector<int> keys = {'f'};
  for (int i = 0; i < 10; ++i) keys.push_back(kKeyDown);
  keys.push_back(13);
  EXPECT_EQ(Choose(keys), kKeyCtrlEnter);
}

// The bar is captured once, at the first key wait, when File is current. Column 1 (the F of File)
// shows kHighlight. Columns 0 and 14 (the P of Print) show kNormal. Titles sit 13 columns apart
// from column 1, for example Misc at 1 + 3 * 13 = 40. After Esc, row 0 gets back its user text and
// attribute 0x1E.
TEST(MenuBar, BarLayoutAndRowRestored) {
  StartScreen();
  PutText(0, 0, 0x1E, "USER ROW 0");
  std::string bar;
  std::vector<int> title_attrs;
  HeadlessOnKeyWait([&] {
    if (!bar.empty()) return;
    bar = RowText(0);
    for (int column : {0, 1, 4, 14}) title_attrs.push_back(HeadlessAttr(0, column));
  });
  HeadlessPushKeys({27});
  EXPECT_EQ(MenuBar(BrowserMenu(), kNormal, kHighlight), nullptr);
  HeadlessOnKeyWait(nullptr);
  std::string expected_bar(80, ' ');
  const char* titles[] = {"File", "Print", "Tagged", "Misc", "Exit", "Help"};
  for (int i = 0; i < 6; ++i)
    expected_bar.replace(1 + i * 13, std::string(titles[i]).size(), titles[i]);
  EXPECT_EQ(bar, expected_bar);
  EXPECT_EQ(title_attrs[0], kNormal);
  EXPECT_EQ(title_attrs[1], kHighlight);
  EXPECT_EQ(title_attrs[3], kNormal);
  const int columns[] = {1, 14, 27, 40, 53, 66};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(BrowserMenu()[i].column, columns[i]);
  EXPECT_EQ(RowText(0, 0, 11), "USER ROW 0 ");
  EXPECT_EQ(HeadlessAttr(0, 0), 0x1E);
}

// A screen filled with '.' in attribute 0x1E shows what each pull-down covers. The File box spans
// columns 0 to 30 and rows 1 to 16, and Help spans columns 47 to 70 and rows 1 to 3. The shadow
// cells keep their '.' but take attribute 0x07. The cell at (bottom+1, left) keeps 0x1E, so the
// shadow starts one column right of the box.
TEST(MenuBar, PullDownGeometry) {
  struct Case {
    int title_key;
    int left, right, bottom;  // box; the shadow one row and column beyond
  } cases[] = {
      {'F', 0, 30, 16},
      {'H', 47, 70, 3},
  };
  for (const Case& c : cases) {
    StartScreen();
    PutCharRun(0, 0, 0x1E, '.', 80 * 25);
    std::vector<std::string> rows;
    std::vector<int> shadow;
    HeadlessOnKeyWait([&] {
      // Capture only once, and only after the pull-down is drawn: until then row 1 at the box's
      // left column still holds the fill.
      if (!rows.empty() || HeadlessChar(1, c.left) == '.') return;
      for (int row = 0; row <= c.bottom + 1; ++row) rows.push_back(RowText(row));
      shadow = {HeadlessAttr(c.bottom + 1, c.left + 1), HeadlessAttr(c.bottom + 1, c.right + 1),
                HeadlessAttr(2, c.right + 1), HeadlessAttr(c.bottom + 1, c.left)};
    });
    HeadlessPushKeys({c.title_key, 27, 27});
    MenuBar(BrowserMenu(), kNormal, kHighlight);
    HeadlessOnKeyWait(nullptr);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[c.bottom][c.left], '\xD4');
    EXPECT_EQ(rows[c.bottom][c.right], '\xBE');
    EXPECT_EQ(rows[c.bottom][c.right + 1], '.');
    EXPECT_EQ(rows[c.bottom + 1][c.left], '.');
    const std::vector<int> shadow_expected = {0x07, 0x07, 0x07, 0x1E};
    EXPECT_EQ(shadow, shadow_expected);
    if (c.title_key == 'F') {
      EXPECT_EQ(rows[1].substr(0, 6), "\xC6\xCD\xCD\xCD\xCD\xCF");  // joined under "File"
      EXPECT_EQ(rows[2].substr(1, 21), "Toggle tag status...T");
    } else {
      EXPECT_EQ(rows[1].substr(65, 6), "\xCF\xCD\xCD\xCD\xCD\xB5");  // under "Help"
      EXPECT_EQ(rows[2].substr(48, 22), "Help................F1");
    }
    // After Esc, Esc every row the pull-down and its shadow touched is back to the fill.
    for (int row = 1; row < 25; ++row) EXPECT_EQ(RowText(row), std::string(80, '.')) << row;
  }
}

// With far memory used up, the menu and the pick list show the error box and give
// nothing, leaving the screen as it was.
TEST(MenuBar, NoMemoryForThePullDownShowsTheErrorBox) {
  // Allocating the largest free block until none is left, or until an allocation fails, leaves no
  // far memory for the pull-down or the list. The blocks are freed only after both calls. Each
  // call shows the box once and reads one 'x', so `shown` holds two snapshots. Each one is 62
  // wide: a border, 19 blanks, the 22-character message, 19 blanks and a border.
  StartScreen();
  PutText(0, 0, 0x1E, "USER ROW 0");
  std::vector<void*> hogs;
  while (FarLargestFree() > 0) {
    void* hog = FarAllocate(FarLargestFree());
    if (hog == nullptr) break;
    hogs.push_back(hog);
  }
  std::vector<std::string> shown;
  HeadlessOnKeyWait([&] { shown.push_back(RowText(1, 0, 62)); });
  HeadlessPushKeys({'x'});
  EXPECT_EQ(MenuBar(BrowserMenu(), kNormal, kHighlight), nullptr);
  PickItem items[] = {{0, "ROnly"}, {0, nullptr}};
  HeadlessPushKeys({'x'});
  EXPECT_EQ(PickList(0x07, 0x70, items, "line", nullptr, 0, kPickTags), -1);
  HeadlessOnKeyWait(nullptr);
  for (void* hog : hogs) FarFree(hog);
  ASSERT_EQ(shown.size(), 2u);
  for (const std::string& row : shown) {
    EXPECT_EQ(row, "\xB3" + std::string(19, ' ') + "Insufficient Memory to" + std::string(19, ' ') +
                       "\xB3");
  }
  EXPECT_EQ(RowText(0, 0, 11), "USER ROW 0 ");
  EXPECT_EQ(HeadlessKeysLeft(), 0);
}

}  // namespace
