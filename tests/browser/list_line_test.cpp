// The list lines and the path a command acts on.
#include "browser/browser_view.h"
#include "browser/entry_file.h"
#include "browser/fixture.h"

namespace {

using ListLine = BrowserUnitTest;

// A string of only spaces gives npos; npos + 1 wraps to 0, so the whole text is erased.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST_F(ListLine, FieldsInBothViewsAndTheMarks) {
  Add("C:\\DOS\\", FoundFile("COMMAND.COM", 54619));
  AddMember("C:\\DL\\", "TOOLS.ZIP", "README.TXT", 1234);
  Add("C:\\", FoundFile("BIG.ISO", 123456789));
  SetSearchDirectory("C:\\DOC\\");
  // The true flag gives this entry's line a mark character just before its path.
  AddFoundFile(FoundFile("NOTE.TXT", 5), true);  // found through its description

  struct Case {
    int position;
    int view;
    std::string line;
  } cases[] = {
      {0, 0, "   54619  03/14/96  13:05:42  ---A  C:\\DOS\\COMMAND.COM"},
      {0, 1, "   54619  03/14/96  13:05:42  ---A   COMMAND  COM  C:\\DOS\\"},
      {1, 0, "    1234  12/31/95  00:00:00  ---A  C:\\DL\\TOOLS.ZIP(README.TXT)"},
      {1, 1, "    1234  12/31/95  00:00:00  ---A  (README   TXT) C:\\DL\\TOOLS.ZIP"},
      {2, 0, "123456789  03/14/96  13:05:42  ---A  C:\\BIG.ISO"},
      {3, 0, "       5  03/14/96  13:05:42  ---A 4C:\\DOC\\NOTE.TXT"},
  };
  for (const Case& c : cases) {
    SetConfigWord(kCfgListView, c.view);
    const std::string line = ListLineText(c.position);
    EXPECT_EQ(Trimmed(line), c.line) << c.position << " view " << c.view;
    // The 9-digit size "123456789" takes one column more than the 8-column field the others pad
    // to, so that line is 137 long, not 136.
    EXPECT_EQ(line.size(), c.position == 2 ? 137u : 136u);
  }

  // tagged: the mark replaces the first character, a 9-digit size's first digit too
  EntryAt(OrderIndex()[2]).flags |= kFlagTagged;
  SetConfigWord(kCfgListView, 0);
  EXPECT_EQ(Trimmed(ListLineText(2)),
            "\x10"
            "23456789  03/14/96  13:05:42  ---A  C:\\BIG.ISO");
  EntryAt(OrderIndex()[0]).flags |= kFlagMoved;
  // A moved entry shows the MOVED text in place of its time and attributes.
  EXPECT_EQ(Trimmed(ListLineText(0)), "   54619  03/14/96  --->MOVED<---   C:\\DOS\\COMMAND.COM");
  EntryAt(OrderIndex()[1]).flags |= kFlagDeleted | kFlagTagged;
  EXPECT_EQ(Trimmed(ListLineText(1)),
            "\x10   1234  12/31/95  -->DELETED<--   C:\\DL\\TOOLS.ZIP(README.TXT)");
}

TEST_F(ListLine, ShownFromTheHorizontalOffset) {
  Add("C:\\DOS\\", FoundFile("COMMAND.COM", 54619));
  gBrowserRun.listColour = 0x1F;
  const std::string line = ListLineText(0);
  for (int offset : {1, 40, 80}) {
    gBrowser.horizontalOffset = offset;
    // Draws list position 0 on row 3. The offset is 1-based, so offset 80 starts at character 79.
    FormatListLine(3, 0x1F, 0);
    std::string expected = line.substr(static_cast<size_t>(offset - 1), 78);
    // At offset 80 the 136-character line leaves 57 characters, and the rest of the 78 columns is
    // padded.
    expected.resize(78, ' ');
    EXPECT_EQ(HeadlessRow(3).substr(1, 78), expected) << offset;
  }
}

TEST_F(ListLine, CommandsActOnTheArchiveOfAMemberAndOnADiskFileWhole) {
  Add("C:\\DOCS\\", FoundFile("NOTES (OLD).TXT"));
  AddMember("C:\\DL\\", "TOOLS (2).ZIP", "README.TXT");
  AddMember("C:\\DL\\", "TOOLS.ZIP", "A(1).TXT");
  EXPECT_EQ(CommandPath(0), "C:\\DOCS\\NOTES (OLD).TXT");
  // A member's command path is its archive's, with parentheses in the name kept as they are.
  EXPECT_EQ(CommandPath(1), "C:\\DL\\TOOLS (2).ZIP");
  EXPECT_EQ(CommandPath(2), "C:\\DL\\TOOLS.ZIP");
}

}  // namespace
