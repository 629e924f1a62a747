// The tagged count and bytes after sequences of tagging, untagging and deleting keys:
// every entry that leaves the tagged set (by T, by untag all, by being deleted) takes its
// size out of the totals. The files are real, so that deleting one deletes it.
#include <ostream>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/browser_view.h"
#include "browser/fixture.h"
#include "platform/find.h"
#include "screen/keys.h"
#include "support/temp_tree.h"

namespace {

// F0.TXT .. F4.TXT on rows 1 to 5: each size has its own digit, so the bytes name the
// files they count.
constexpr uint64_t kSizes[] = {10000, 2000, 300, 40, 5};
constexpr int kFiles = 5;

struct TagCase {
  const char* name;
  std::vector<int> keys;  // Esc ends the Browser when they are used up
  int count;
  uint64_t bytes;
  // One character per row: '-' untagged, 'T' tagged, 'D' deleted, 'X' deleted and tagged.
  const char* rows;
};

std::ostream& operator<<(std::ostream& out, const TagCase& c) {
  return out << c.name;
}

const TagCase kCases[] = {
    {"TagOne", {'T'}, 1, 10000, "T----"},
    {"TagTwoUntagTheSecond", {'T', 'T', kKeyUp, 'T'}, 1, 10000, "T----"},
    {"TagAndUntagTheSame", {'T', kKeyUp, 'T'}, 0, 0, "-----"},
    {"SpaceUntagsTheMiddleOfThree", {' ', ' ', ' ', kKeyUp, kKeyUp, ' '}, 2, 10300, "T-T--"},
    {"UntagTwiceRetagOnce",
     {'T', 'T', kKeyUp, kKeyUp, 'T', 'T', kKeyUp, kKeyUp, 'T'},
     1,
     10000,
     "T----"},
    {"TagAllThenUntagTheFirst", {kKeyCtrlSpace, 'T'}, 4, 2345, "-TTTT"},
    {"TagAllThenUntagAll", {kKeyCtrlSpace, 'U'}, 0, 0, "-----"},
    {"UntagAllThenTagOne", {'T', 'T', kKeyCtrlU, 'T'}, 1, 300, "--T--"},
    {"DeleteATaggedEntry", {'T', 'T', kKeyUp, kKeyAltD, 'Y'}, 1, 10000, "TD---"},
    {"DeleteAnUntaggedEntry", {'T', kKeyAltD, 'Y'}, 1, 10000, "TD---"},
    {"DeleteAndLeaveATaggedEntry", {'T', kKeyUp, kKeyAltD, 'N'}, 1, 10000, "T----"},
    {"TIgnoresADeletedEntry", {'T', kKeyUp, kKeyAltD, 'Y', 'T'}, 0, 0, "D----"},
    {"DeleteTheTagged", {'T', kKeyDown, 'T', kKeyCtrlD, 'Y'}, 0, 0, "D-D--"},
    {"DeleteEveryEntry", {kKeyCtrlSpace, kKeyCtrlD, 'Y'}, 0, 0, "DDDDD"},
    {"TagAllCountsADeletedEntry", {kKeyDown, kKeyAltD, 'Y', kKeyCtrlSpace}, 5, 12345, "TXTTT"},
    {"UntagAllClearsADeletedEntry",
     {kKeyDown, kKeyAltD, 'Y', kKeyCtrlSpace, kKeyCtrlU},
     0,
     0,
     "-D---"},
};

class TagTotals : public BrowserUnitTest, public ::testing::WithParamInterface<TagCase> {
 protected:
  void SetUp() override {
    BrowserUnitTest::SetUp();
    drives_.Map("C=" + tree_.root());
    for (int i = 0; i < kFiles; ++i) {
      const std::string file = "F" + std::to_string(i) + ".TXT";
      tree_.File(file, kSizes[i]);
      DosFindRecord found;
      ASSERT_EQ(DosFindFirst(("C:\\" + file).c_str(), 0, &found), kDosOk);
      Add("C:\\", found);
    }
  }
  TempTree tree_{"kob-tags"};
  DriveMap drives_;
};

TEST_P(TagTotals, CountAndBytesFollowTheTaggedEntries) {
  const TagCase& c = GetParam();
  HeadlessPushKeys(c.keys);
  KeyCode key = 0;
  int position = -1;
  EXPECT_FALSE(RunBrowser(kPathViewHeader, kNormalKeyHelp, 0x1F, 0x70, &key, &position));
  EXPECT_EQ(HeadlessKeysLeft(), 0);
  EXPECT_EQ(gBrowser.taggedCount, c.count);
  EXPECT_EQ(gBrowser.taggedBytes, c.bytes);
  std::string rows;
  for (int i = 0; i < kFiles; ++i) {
    const uint8_t flags = EntryAt(i).flags;
    const bool tagged = (flags & kFlagTagged) != 0;
    const bool deleted = (flags & kFlagDeleted) != 0;
    rows += deleted ? (tagged ? 'X' : 'D') : (tagged ? 'T' : '-');
    // the screen shows the mark, and a deleted entry's file is gone
    EXPECT_EQ(HeadlessChar(i + 1, 1), tagged ? 0x10 : ' ') << "row " << i + 1;
    EXPECT_EQ(tree_.Exists("F" + std::to_string(i) + ".TXT"), !deleted) << i;
  }
  EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Keys, TagTotals, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TagCase>& run) {
                           return std::string(run.param.name);
                         });

}  // namespace
