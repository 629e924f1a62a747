// The description look-up the Browser uses: it reads a DESCRIPT.ION by its parameters and
// leaves the search's options and the walker's state as they were.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform_fixture.h"
#include "search/options.h"
#include "search/walker.h"

namespace {

using DescriptionLookUp = TwoDrives;

TEST_F(DescriptionLookUp, ReadsTheDirectorysFileAndLeavesTheSearchAlone) {
  Directory("c/doc");
  Write("c/doc/descript.ion", "readme.txt What to read first\r\nnotes.txt Meeting notes\n");
  gSearchOptions = SearchOptions();
  gSearchOptions.descriptionText = "QUARTER";
  gWalker.walkPath = "C:\\OTHER";
  gWalker.currentDescription = "kept";

  EXPECT_EQ(LookUpDescription("C:\\DOC\\", "NOTES.TXT"), "Meeting notes");
  EXPECT_EQ(LookUpDescription("C:\\DOC", "README.TXT"), "What to read first");
  EXPECT_EQ(LookUpDescription("C:\\DOC\\", "MISSING.TXT"), "");
  EXPECT_EQ(LookUpDescription("C:\\", "NOTES.TXT"), "");  // no DESCRIPT.ION there

  EXPECT_EQ(gSearchOptions.descriptionText, "QUARTER");
  EXPECT_EQ(gWalker.walkPath, "C:\\OTHER");
  EXPECT_EQ(gWalker.currentDescription, "kept");
  gSearchOptions = SearchOptions();
  gWalker = WalkerState();
}

}  // namespace
