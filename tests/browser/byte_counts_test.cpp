// Byte counts on the Browser's frame and the information screen: a total too long for
// its room is shown in larger units with the unit named, and the texts keep their
// brackets and stay inside their windows at every total up to 2^63.
#include <cstdint>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/browser_view.h"
#include "browser/byte_count_text.h"
#include "browser/commands.h"
#include "browser/fixture.h"
#include "screen/keys.h"

namespace {

TEST(ByteCountText, WholeWhenItFitsElseTheSmallestUnitThatDoes) {
  struct Case {
    uint64_t bytes;
    int room;
    std::string count, bytesText;
  } cases[] = {
      {0, 12, "0", "0 bytes"},
      {999'999'999, 12, "999,999,999", "976,562 KB"},
      {5'368'709'120, 13, "5,368,709,120", "5,242,880 KB"},  // 5 GB
      {5'368'709'120, 12, "5,242,880K", "5,242,880 KB"},
      {uint64_t{1} << 62, 12, "4,194,304T", "4,194,304 TB"},
      {UINT64_MAX >> 1, 12, "8,388,608T", "8,388,608 TB"},  // 2^63 - 1, rounded
      {UINT64_MAX, 2, "16E", "16 EB"},                      // nothing fits: the largest unit stands
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittedCount(c.bytes, c.room), c.count) << c.bytes;
    EXPECT_EQ(FittedBytes(c.bytes, c.room), c.bytesText) << c.bytes;
  }
  // 1,536 bytes in a room of 3: 2K (rounded up from 1.5)
  EXPECT_EQ(FittedCount(1536, 3), "2K");
  EXPECT_EQ(FittedCount(1535, 3), "1K");
}

class ByteCountsTest : public BrowserUnitTest {
 protected:
  // Runs the Browser over the keys; `watch` sees the screen at each wait for a key.
  void Browse(const std::vector<int>& keys) {
    HeadlessPushKeys(keys);
    KeyCode key = 0;
    int at = -1;
    RunBrowser(kPathViewHeader, kNormalKeyHelp, 0x1F, 0x70, &key, &at);
  }
  // The text between the first "[TOT=" of the top row and the next "]" included.
  static std::string Total() {
    const std::string top = HeadlessRow(0);
    const size_t at = top.find("[TOT=");
    if (at == std::string::npos) return "";
    const size_t close = top.find(']', at);
    return close == std::string::npos ? top.substr(at) : top.substr(at, close - at + 1);
  }
};

TEST_F(ByteCountsTest, TotalKeepsItsBracketAndTheFrameItsCorner) {
  struct Case {
    uint64_t size;
    std::string total;
  } cases[] = {
      {999'999'999, "[TOT=999,999,999]"},
      {uint64_t{5} << 30, "[TOT=5,242,880K]"},
      {uint64_t{1} << 62, "[TOT=4,194,304T]"},
      {(uint64_t{1} << 63) - 1, "[TOT=8,388,608T]"},
  };
  for (const Case& c : cases) {
    FreeTables();
    ASSERT_TRUE(SetUpTables(3000, 300));
    Add("C:\\", FoundFile("BIG.DAT", c.size));
    Browse({});
    EXPECT_EQ(Total(), c.total) << HeadlessRow(0);
    EXPECT_EQ(HeadlessChar(0, 79), 0xB8) << HeadlessRow(0);  // the corner
    EXPECT_LE(HeadlessRow(0).find("[TOT="), 78u - c.total.size() + 1);
  }
}

TEST_F(ByteCountsTest, NarrowedCountsLeaveTheTotalRoomForItsBracket) {
  for (int i = 0; i < 3; ++i)
    Add("C:\\", FoundFile("BIG" + std::to_string(i) + ".DAT", uint64_t{1} << 61));
  NarrowTable(2);
  Browse({});
  WidenTable();
  const std::string top = HeadlessRow(0);
  EXPECT_NE(top.find("[2/3][TOT=6,442,450,944G]"), std::string::npos) << top;
  EXPECT_EQ(HeadlessChar(0, 79), 0xB8);
}

TEST_F(ByteCountsTest, InformationLinesFitTheirWindow) {
  for (uint64_t size : {uint64_t{5} << 30, uint64_t{1} << 62, (uint64_t{1} << 63) - 1}) {
    FreeTables();
    ASSERT_TRUE(SetUpTables(30000, 300));
    gBrowser = BrowserTotals{};
    Add("C:\\", FoundFile("BIG.DAT", size));
    std::vector<std::string> rows;
    HeadlessOnKeyWait([&] {
      if (rows.empty() && HeadlessRow(15).find("INFO.") != std::string::npos) {
        for (int row = 16; row <= 22; ++row) rows.push_back(HeadlessRow(row));
      }
    });
    // tag the file, then the information screen
    Browse({'T', kKeyAltI, ' '});
    HeadlessOnKeyWait(nullptr);
    ASSERT_EQ(rows.size(), 7u) << size;
    for (const std::string& row : rows) {
      EXPECT_EQ(static_cast<uint8_t>(row[40]), 0xB3) << row;  // the window's right side
    }
    const auto text = [](const std::string& row) {
      const std::string inside = row.substr(3, 37);
      return inside.substr(0, inside.find_last_not_of(' ') + 1);
    };
    const std::string found = text(rows[2]);
    const std::string tagged = text(rows[4]);
    if (size == uint64_t{5} << 30) {
      EXPECT_EQ(found, " Found:       5,368,709,120 bytes");
      EXPECT_EQ(tagged, "Tagged:     1 files 5,242,880 KB");
    } else if (size == uint64_t{1} << 62) {
      EXPECT_EQ(found, " Found:       4,398,046,511,104 MB");
      EXPECT_EQ(tagged, "Tagged:     1 files 4,294,967,296 GB");
    } else {
      EXPECT_EQ(found, " Found:       8,796,093,022,208 MB");
      EXPECT_EQ(tagged, "Tagged:     1 files 8,589,934,592 GB");
    }
  }
}

}  // namespace
