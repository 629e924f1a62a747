// Commands that show without changing anything: the information screen, the line
// modes and the description of an entry found through its description.
#include <string>

#include "browser/browser_state.h"
#include "browser/byte_count_text.h"
#include "browser/commands.h"
#include "browser/screen_save.h"
#include "ems/expanded_memory.h"
#include "platform/far_memory.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/line_modes.h"
#include "screen/windows.h"
#include "search/tables.h"
#include "search/walker.h"

namespace {

constexpr int kInfoAttr = 0x70;
constexpr int kInfoWidth = 37;  // the information window's columns 3 to 39

// A nonzero result means the mode was not set, so the rows stay as they were and only the top is
// redrawn.
CommandEnd SwitchLines(int lines) {
  // an adapter or a terminal that cannot show the mode keeps its rows: only redrawn
  if (SetTextLines(lines) != 0) return CommandEnd::kRedrawTop;
  return CommandEnd::kRestart;
}

}  // namespace

CommandEnd ShowInformation(int) {
  const FileTable& t = Tables();
  // While expanded memory is in use, the directory limit shown is the frame's fixed capacity, not
  // the table's bound.
  const int maxDirectories = gExpandedMemory.inUse ? kFrameDirectories : t.directoryBound;
  // The largest free far block is counted in paragraphs; multiplying by kParagraph turns it into
  // bytes.
  const uint64_t freeMemory = static_cast<uint64_t>(FarLargestFree()) * kParagraph;
  SaveBrowserScreen();
  DrawWindow(15, 2, 23, 40, kInfoAttr, kInfoAttr, 1, "KOB5.2 Mar 14 1996 INFO.",
             "..PRESS ANY KEY TO CONTINUE..");
  if (t.growing) {
    PrintAt(16, 3, kInfoAttr, "Config: no limit on files or dirs");
  } else {
    PrintAt(16, 3, kInfoAttr, "Config: %,5.5d files and %3.3d dirs", t.maxFiles, maxDirectories);
  }
  // lastDirectory is an index counted from zero, so adding one gives the number of directories.
  PrintAt(17, 3, kInfoAttr, " Found: %,5.5ld files in  %3.3ld dirs", t.storedCount,
          t.lastDirectory + 1);
  // the byte counts fit the window: too long for it, they are shown in larger units
  const std::string found = " Found:       ";
  // The byte count gets the columns the label leaves: 37 minus the 14-character label gives 23.
  PrintAt(18, 3, kInfoAttr, "%s%s", found,
          FittedBytes(t.diskBytesFound, kInfoWidth - static_cast<int>(found.size())));
  PrintAt(19, 3, kInfoAttr, " Compr: %,5.5ld files in compr files", t.membersFound);
  // The label's length depends on the formatted count, so the room left for the bytes is taken
  // from the built string.
  const std::string tagged = FormatToString("Tagged: %,5.5ld files ", gBrowser.taggedCount);
  PrintAt(20, 3, kInfoAttr, "%s%s", tagged,
          FittedBytes(gBrowser.taggedBytes, kInfoWidth - static_cast<int>(tagged.size())));
  PrintAt(21, 3, kInfoAttr, "Memory Available     %,8.8lu bytes", freeMemory);
  PrintAt(22, 3, kInfoAttr, "Search time  %8.8s seconds", gBrowser.searchTime);
  ReadKey();
  RestoreBrowserScreen();
  return CommandEnd::kStatus;
}

CommandEnd Lines25(int) {
  return SwitchLines(25);
}

CommandEnd Lines43(int) {
  return SwitchLines(43);
}

CommandEnd Lines50(int) {
  return SwitchLines(50);
}

CommandEnd ShowDescription(int position) {
  const int entry = OrderIndex()[position];
  // Entries without a description return at once, before the screen is saved.
  if (!(EntryAt(entry).flags & kFlagDescription)) return CommandEnd::kStatus;
  SaveBrowserScreen();
  const std::string description = LookUpDescription(EntryDirectory(entry), EntryName(entry));
  // With the bar on row 6 or lower the window covers rows 0 to 4, otherwise rows 10 to 14.
  const int top = gBrowserRun.cursorRow >= 6 ? 0 : 10;
  DrawWindow(top, 0, top + 4, 79, kInfoAttr, kInfoAttr, 1, "4DOS DESCRIPTION",
             "ESC=EXIT  ENTER=ACCEPT");
  PrintAt(top + 1, 1, kInfoAttr, "%-78.78s", description);
  // The description fills up to three rows of 78 characters: a 100-character text puts characters
  // 0 to 77 on the first row and 78 to 99 on the second, and anything past 234 is not shown.
  if (description.size() >= 78) PrintAt(top + 2, 1, kInfoAttr, "%-78.78s", description.substr(78));
  if (description.size() >= 156) {
    PrintAt(top + 3, 1, kInfoAttr, "%-78.78s", description.substr(156));
  }
  ReadKey();
  RestoreBrowserScreen();
  return CommandEnd::kStatus;
}
