// RunBrowser on the headless screen: what the keys do to the tags, the totals, the key
// help and the rows, where the end-to-end tests cannot set the state up.
#include <vector>

#include "browser/browser.h"
#include "browser/browser_view.h"
#include "browser/fixture.h"
#include "screen/keys.h"
#include "screen/line_modes.h"

namespace {

class RunBrowserTest : public BrowserUnitTest {
 protected:
  void SetUp() override {
    BrowserUnitTest::SetUp();
    for (int i = 0; i < 8; ++i) Add("C:\\", FoundFile("F" + std::to_string(i) + ".TXT", 100 + i));
  }
  // Runs the Browser over the keys (Esc ends it when they are used up).
  bool Browse(const std::vector<int>& keys, KeyCode* exitKey = nullptr, int* position = nullptr) {
    HeadlessPushKeys(keys);
    KeyCode key = 0;
    int at = -1;
    const bool chosen = RunBrowser(kPathViewHeader, kNormalKeyHelp, 0x1F, 0x70, &key, &at);
    if (exitKey) *exitKey = key;
    if (position) *position = at;
    return chosen;
  }
};

TEST_F(RunBrowserTest, TagAllCountsDeletedEntriesAndTIgnoresThem) {
  EntryAt(2).flags = kFlagDeleted;
  EntryAt(5).flags = kFlagMoved;
  // T on row 1 tags it and moves on; T on the deleted row 3 does nothing, not even move
  EXPECT_FALSE(Browse({'T', kKeyDown, 'T', 't'}));
  EXPECT_EQ(gBrowser.taggedCount, 1);
  EXPECT_EQ(gBrowser.taggedBytes, 100u);
  EXPECT_EQ(gBrowserRun.cursorRow, 3);

  EXPECT_FALSE(Browse({kKeyCtrlSpace}));
  EXPECT_EQ(gBrowser.taggedCount, Tables().storedCount);
  uint64_t bytes = 0;
  for (int i = 0; i < 8; ++i) bytes += 100 + i;
  EXPECT_EQ(gBrowser.taggedBytes, bytes);
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(HeadlessChar(row, 1), 0x10) << row;
  EXPECT_NE(HeadlessRow(3).find("-->DELETED<--"), std::string::npos);
  EXPECT_NE(HeadlessRow(6).find("--->MOVED<---"), std::string::npos);

  EXPECT_FALSE(Browse({kKeyCtrlU}));
  EXPECT_EQ(gBrowser.taggedCount, 0);
  EXPECT_EQ(gBrowser.taggedBytes, 0u);
  EXPECT_EQ(HeadlessChar(1, 1), ' ');
}

TEST_F(RunBrowserTest, KeyHelpFollowsTheShiftState) {
  std::vector<std::string> helps;
  HeadlessOnKeyWait([&] { helps.push_back(HeadlessRow(24).substr(12, 67)); });
  Browse({kKeyDown, kKeyCtrlSpace, kKeyDown});
  HeadlessOnKeyWait(nullptr);
  ASSERT_GE(helps.size(), 3u);
  EXPECT_EQ(helps[0], kNormalKeyHelp);
  EXPECT_EQ(helps[2].substr(0, 66),
            "[D=Del G=zIdid C|O=cOpy R=Run T=wriTe P=Print U=Utag Space=Tag   ]");
  EXPECT_EQ(helps[2][66], '\xCD');  // the longer text's tail gives way to the frame
}

TEST_F(RunBrowserTest, LeavingKeysAndKeysOutsideTheTable) {
  KeyCode key = 0;
  int position = -1;
  struct Case {
    std::vector<int> keys;
    bool chosen;
    KeyCode key;
    int position;
  } cases[] = {
      {{kKeyDown, 'g'}, true, 'G', 1},
      {{kKeyDown, kKeyDown, 'e'}, true, 'E', 2},
      {{0x13F}, true, 0x13F, 0},              // F5
      {{0x144}, true, 0x144, 0},              // F10
      {{0x158, 'Z', kKeyAltQ}, false, 0, 0},  // Shift+F5 and Z do nothing
      {{kKeyAltX}, false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Browse(c.keys, &key, &position), c.chosen);
    EXPECT_EQ(key, c.key);
    if (c.chosen) {
      EXPECT_EQ(position, c.position);
    }
    EXPECT_EQ(HeadlessKeysLeft(), 0);
  }
}

TEST_F(RunBrowserTest, ResizedTerminalGivesTheBrowserItsRows) {
  HeadlessStart(50);
  gVideoState = VideoState{};
  DetectVideo();
  ASSERT_EQ(gVideoState.rows, 50);
  // the rows a fresh start on the terminal would take; lower than 25, the rows stay
  struct Case {
    int monitor, rows;
  } cases[] = {{30, 30}, {20, 30}, {43, 43}, {60, 50}, {25, 25}};
  for (const Case& c : cases) {
    int waits = 0;
    HeadlessOnKeyWait([&] {
      if (++waits == 2) HeadlessResizeMonitor(c.monitor);
    });
    Browse({kKeyDown, kKeyDown, kKeyDown});
    HeadlessOnKeyWait(nullptr);
    EXPECT_EQ(gVideoState.rows, c.rows) << c.monitor;
    EXPECT_EQ(gBrowserRun.listRows, c.rows - 2) << c.monitor;
    // the frame's bottom corner on the new last row
    EXPECT_EQ(HeadlessChar(c.rows - 1, 0), 0xD4) << c.monitor;
    EXPECT_EQ(HeadlessChar(0, 0), 0xD5);
  }
}

// A terminal wider than 80 columns: the frame, the counts and the scroll bar stand at its
// right edge, the list lines run to the frame from the horizontal offset, and a resize to
// another width lays the Browser out again at that width.
TEST_F(RunBrowserTest, AWideTerminalGivesTheBrowserItsColumns) {
  const std::string directory = "C:\\" + std::string(70, 'D') + "\\";
  Add(directory, FoundFile("LONG.TXT", 5));
  HeadlessStart(25, VideoAdapter::kVga, 132);
  gVideoState = VideoState{};
  DetectVideo();
  ASSERT_EQ(gVideoState.columns, 132);
  Browse({kKeyRight, kKeyRight});
  EXPECT_EQ(HeadlessChar(0, 0), 0xD5);
  EXPECT_EQ(HeadlessChar(0, 131), 0xB8);
  EXPECT_EQ(HeadlessChar(24, 131), 0xBE);
  EXPECT_EQ(HeadlessChar(24, 130), 0xCD);  // the bottom frame behind the key help
  EXPECT_EQ(HeadlessChar(1, 131), 0xDB);   // the scroll bar's thumb, on the first entry
  EXPECT_EQ(HeadlessChar(2, 131), 0xB1);
  // the counts stand as far from the corner as on 80 columns
  EXPECT_EQ(HeadlessRow(0).substr(104, 27), "\xCD[3,000]\xCD[TOT=833]" + std::string(9, '\xCD'));
  // the line is 52 characters longer than on 80 columns, and shown from the offset
  const std::string line = ListLineText(8);
  EXPECT_EQ(line.size(), 136u + 52u);
  EXPECT_NE(line.find(directory + "LONG.TXT"), std::string::npos);
  EXPECT_EQ(HeadlessRow(9).substr(1, 130), line.substr(2, 130));

  // the columns a fresh start on the terminal would take: 80 to 255
  struct Case {
    int monitor, columns;
  } cases[] = {{100, 100}, {70, 80}, {300, 255}, {132, 132}};
  for (const Case& c : cases) {
    int waits = 0;
    HeadlessOnKeyWait([&] {
      if (++waits == 2) HeadlessResizeMonitor(25, c.monitor);
    });
    Browse({kKeyDown, kKeyDown, kKeyDown});
    HeadlessOnKeyWait(nullptr);
    EXPECT_EQ(gVideoState.columns, c.columns) << c.monitor;
    const std::string top = HeadlessRow(0);
    ASSERT_EQ(top.size(), static_cast<size_t>(c.columns)) << c.monitor;
    EXPECT_EQ(top.back(), '\xB8') << c.monitor;
    EXPECT_EQ(top.substr(c.columns - 27, 7), "[3,000]") << c.monitor;
    EXPECT_EQ(HeadlessChar(24, c.columns - 1), 0xBE) << c.monitor;
    EXPECT_EQ(HeadlessRow(9).substr(1, c.columns - 2), ListLineText(8).substr(2, c.columns - 2))
        << c.monitor;
  }
}

TEST_F(RunBrowserTest, EmptyTableReturnsAtOnce) {
  FreeTables();
  ASSERT_TRUE(SetUpTables(10, 10));
  EXPECT_FALSE(Browse({'G'}));
  EXPECT_EQ(HeadlessKeysLeft(), 1);
}

}  // namespace

namespace {

// More entries than 16 bits count, in the tables that grow without KOB.CFG: the
// position field, the header, tagging, sorting and the information screen count them all.
class LongListTest : public RunBrowserTest {
 protected:
  static constexpr int kCount = 70000;
  void SetUp() override {
    RunBrowserTest::SetUp();
    FreeTables();
    ASSERT_TRUE(SetUpGrowingTables());
    for (int i = 0; i < kCount; ++i) {
      if (i % 1000 == 0) SetSearchDirectory("C:\\D" + std::to_string(i / 1000) + "\\");
      AddFoundFile(FoundFile("F" + std::to_string(i) + ".TXT", 1), false);
    }
  }
};

TEST_F(LongListTest, PositionHeaderTagsSortAndInformationCountEveryEntry) {
  ASSERT_EQ(Tables().storedCount, kCount);
  std::string information;
  HeadlessOnKeyWait([&] {
    if (information.empty() && HeadlessRow(16).find("Config") != std::string::npos) {
      information = HeadlessRow(16) + "\n" + HeadlessRow(17) + "\n" + HeadlessRow(20);
    }
  });
  // the last entry: End twice; then tag every entry and look at the information
  EXPECT_FALSE(Browse({kKeyEnd, kKeyEnd, kKeyCtrlSpace, kKeyAltI, ' '}));
  HeadlessOnKeyWait(nullptr);
  EXPECT_EQ(HeadlessRow(24).substr(1, 13), "[70000,70000]") << HeadlessRow(24);
  // the key help moves behind the wider field
  EXPECT_EQ(HeadlessRow(24)[14], '[') << HeadlessRow(24);
  EXPECT_NE(HeadlessRow(0).find("[70,000]"), std::string::npos) << HeadlessRow(0);
  EXPECT_NE(HeadlessRow(0).find("[TOT=70,000]"), std::string::npos) << HeadlessRow(0);
  EXPECT_EQ(gBrowser.taggedCount, kCount);
  EXPECT_EQ(gBrowser.taggedBytes, uint64_t{kCount});
  EXPECT_NE(information.find("no limit"), std::string::npos) << information;
  EXPECT_NE(information.find("70,000 files in"), std::string::npos) << information;
  EXPECT_NE(information.find("Tagged: 70,000 files"), std::string::npos) << information;

  // a sort moves entry numbers past 65535 whole
  SetSortKey('S');
  SetSortOrder('D');
  EntryAt(kCount - 1).size = 5;
  SortEntries();
  EXPECT_EQ(OrderIndex()[0], static_cast<OrderSlot>(kCount - 1));
  EXPECT_STREQ(EntryName(OrderIndex()[0]), "F69999.TXT");
}

}  // namespace
