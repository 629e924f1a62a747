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
  SearchOptions options;
  options.descriptionText = "QUARTER";
  SetSearchOptions(options);
  gWalker.walkPath = "C:\\OTHER";
  gWalker.currentDescription = "kept";

  EXPECT_EQ(LookUpDescription("C:\\DOC\\", "NOTES.TXT"), "Meeting notes");
  EXPECT_EQ(LookUpDescription("C:\\DOC", "README.TXT"), "What to read first");
  EXPECT_EQ(LookUpDescription("C:\\DOC\\", "MISSING.TXT"), "");
  EXPECT_EQ(LookUpDescription("C:\\", "NOTES.TXT"), "");  // no DESCRIPT.ION there

  EXPECT_EQ(gSearchOptions.descriptionText, "QUARTER");
  EXPECT_EQ(gWalker.walkPath, "C:\\OTHER");
  EXPECT_EQ(gWalker.currentDescription, "kept");
  SetSearchOptions(SearchOptions());
  gWalker = WalkerState();
}

TEST_F(DescriptionLookUp, ALineBelongsToTheNameItsFirstWordSpells) {
  Directory("c/doc");
  Write("c/doc/descript.ion",
        "ba.txt line of BA.TXT\r\n"
        "a.txtx line of A.TXTX\n"
        "a.doc line of A.DOC\n"
        "x a.txt line of X, naming A.TXT later\n"
        "A.TXT line of A.TXT\n"
        "a.txt a second line of A.TXT\n"
        "\"my notes.txt\" line of MY NOTES.TXT\n"
        "\"my\" line of MY\n"
        "\"half open.txt line of nothing\n"
        "\"no text.txt\"\n"
        "bare.txt\n");
  struct Case {
    const char* name;
    const char* description;
  };
  const Case cases[] = {
      {"A.TXT", "line of A.TXT"},  // not BA.TXT's, A.TXTX's or X's, which hold the name too
      {"a.txt", "line of A.TXT"},  // case-blind
      {"BA.TXT", "line of BA.TXT"},
      {"A.DOC", "line of A.DOC"},
      {"A", ""},  // the base name alone names no line
      {"MY NOTES.TXT", "line of MY NOTES.TXT"},
      {"MY", "line of MY"},
      {"NOTES.TXT\"", ""},
      {"HALF", ""},
      {"NO TEXT.TXT", ""},  // a line without a description describes nothing
      {"BARE.TXT", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookUpDescription("C:\\DOC\\", c.name), c.description) << c.name;
  }
}

}  // namespace
