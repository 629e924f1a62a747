// kob in list mode with the display variables set: without a screen they change nothing
// the user sees.
#include <gtest/gtest.h>

#include "cli_run.h"

namespace {

TEST(DisplayVariables, MonoCgaAndBiosChangeNothingInListMode) {
  TempTree tree;
  tree.File("c/docs/a.txt", 10);
  tree.File("c/b.txt", 20);
  const std::map<std::string, std::string> plain = {{"KOB_DRIVES", "C=" + tree.Path("c")}};
  std::map<std::string, std::string> display = plain;
  display["MONO"] = "1";
  display["CGA"] = "1";
  display["BIOS"] = "1";
  const RunResult before = RunKob({"*.TXT", "/ONA"}, tree.Path("c"), plain);
  const RunResult after = RunKob({"*.TXT", "/ONA"}, tree.Path("c"), display);
  EXPECT_EQ(after.exitCode, 0);
  EXPECT_EQ(Names(after.out), (std::vector<std::string>{"C:\\DOCS\\A.TXT", "C:\\B.TXT"}));
  EXPECT_EQ(after.out, before.out);
  EXPECT_EQ(after.err, before.err);
}

}  // namespace
