// The per-file handler on deferred find records: it completes a record once the name has
// passed, and drops a file that is gone by then.
#include "search/handler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "config/config.h"
#include "platform/platform_fixture.h"
#include "search/options.h"
#include "search/tables.h"

namespace {

class DeferredHandler : public TwoDrives {
 protected:
  void SetUp() override {
    TwoDrives::SetUp();
    SetConfigDefaults(&gConfig);
    SearchOptions options;
    options.patternGiven = true;
    SetSearchOptions(options);
    ASSERT_TRUE(SetUpTables(50, 20));
  }
  void TearDown() override {
    FreeTables();
    SetSearchOptions(SearchOptions());
    gCurrentPattern = PreparedPattern();
    TwoDrives::TearDown();
  }
};

TEST_F(DeferredHandler, CompletesPassingNamesAndDropsVanishedFiles) {
  Write("c/keep.txt", "123");
  Write("c/gone.txt", "4567");
  Write("c/other.doc", "89");
  gCurrentPattern.searchSpec = "*.TXT";
  gCurrentPattern.fullNameTest = true;
  DosFindRecord found;
  found.deferDetails = true;
  SetSearchDirectory("C:\\");
  int offered = 0;
  for (int result = DosFindFirst("C:\\*.*", 0x27, &found); result == kDosOk;
       result = DosFindNext(&found)) {
    if (found.name == "GONE.TXT") {
      ASSERT_EQ(unlink((c_ + "/gone.txt").c_str()), 0);
    }
    Handler(found, "C:\\");
    ++offered;
  }
  EXPECT_EQ(offered, 3);
  ASSERT_EQ(Tables().storedCount, 1);
  EXPECT_STREQ(EntryName(0), "KEEP.TXT");
  EXPECT_EQ(EntryAt(0).size, 3u);
  EXPECT_EQ(EntryAt(0).attributes, kAttrArchive);
  EXPECT_GE(EntryAt(0).date, PackDosDate(2020, 1, 1));
  EXPECT_EQ(Tables().filesFound, 1);
}

// What the search makes of the text searcher's result: only its own normal end answers
// for the file.
TEST(SearcherResult, OnlyTheSearchersOwnEndAnswers) {
  struct Case {
    int result;
    SearcherAnswer answer;
  } cases[] = {
      {0x0000, SearcherAnswer::kNotFound}, {0x0001, SearcherAnswer::kFound},
      {0x0002, SearcherAnswer::kFailed},                                        // its usage error
      {0x0003, SearcherAnswer::kFound},    {0x001B, SearcherAnswer::kStopped},  // Esc
      {0x0100, SearcherAnswer::kStopped},  // ended by Ctrl+Break
      {0x0101, SearcherAnswer::kFailed},   // no swap target
      {0x0200, SearcherAnswer::kFailed},   // not found
      {0x0203, SearcherAnswer::kFailed},   {0x020F, SearcherAnswer::kFailed},  // SIGTERM
      {0x0305, SearcherAnswer::kFailed},   {0x0400, SearcherAnswer::kFailed},
      {0x0502, SearcherAnswer::kFailed},   {0x0602, SearcherAnswer::kFailed},
      {-1, SearcherAnswer::kFailed},  // the interpreter could not be started
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadSearcherResult(c.result), c.answer) << std::hex << c.result;
  }
}

}  // namespace
