// Movement, tagging and leaving keys. A move by one row changes only attributes;
// stepping past the first or last list row scrolls the list area by one line and draws
// the one new line; page keys, shifts and tagging of everything redraw.
#include <algorithm>

#include "browser/browser_state.h"
#include "browser/browser_view.h"
#include "browser/commands.h"
#include "config/config.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "search/tables.h"

namespace {

// The list's first column, just inside the frame; the tag mark is drawn here, so it shows only
// while the horizontal offset is 1.
constexpr int kListLeft = 1;

// The list ends before the frame's right corner, the screen's last column.
int ListRight() {
  return gVideoState.columns - 2;
}

// The count the table holds: when the list is narrowed, only the entries shown.
int Stored() {
  return Tables().storedCount;
}

// Keeps the offset between 1 and kHorizontalOffsetMax: from 3, a shift of -8 gives -5, which
// becomes 1.
CommandEnd Shift(int by) {
  gBrowser.horizontalOffset = std::clamp(gBrowser.horizontalOffset + by, 1, kHorizontalOffsetMax);
  return CommandEnd::kRedrawKeepRow;
}

// The exit key tells the caller how the Browser was left; 0 is a plain quit.
CommandEnd Leave(KeyCode key) {
  gBrowserRun.leave = true;
  gBrowserRun.exitKey = key;
  return CommandEnd::kStatus;
}

}  // namespace

CommandEnd BarDown(int) {
  BrowserRun& run = gBrowserRun;
  if (run.cursorRow == run.listRows) {
    // Rows show entries top to top + listRows - 1 (1-based). With top 1, 20 rows and 20 stored, 20
    // >= 20 and nothing scrolls.
    if (run.top + run.listRows - 1 >= Stored()) return CommandEnd::kStatus;
    ++run.top;
    // The bar is taken off while its row still holds the line it marked, before the scroll moves
    // that text up.
    Unmark();
    ScrollRectUp(1, kListLeft, run.listRows, ListRight(), run.listColour, 1);
    // The position is 0-based: with top 2 and 20 rows, the new bottom line is position 20, the
    // 21st entry.
    FormatListLine(run.listRows, run.listColour, run.top + run.listRows - 2);
  } else if (run.cursorRow < run.lastFilledRow) {
    Unmark();
    ++run.cursorRow;
  }
  return CommandEnd::kStatus;
}

CommandEnd BarUp(int) {
  BrowserRun& run = gBrowserRun;
  if (run.cursorRow == 1) {
    if (run.top == 1) return CommandEnd::kStatus;
    --run.top;
    Unmark();
    ScrollRectDown(1, kListLeft, run.listRows, ListRight(), run.listColour, 1);
    // The new top line is position top - 1, the 0-based form of the new top.
    FormatListLine(1, run.listColour, run.top - 1);
    // On a short page, the line pushed down fills one more row, up to a full list.
    run.lastFilledRow = std::min(run.lastFilledRow + 1, run.listRows);
  } else {
    Unmark();
    --run.cursorRow;
  }
  return CommandEnd::kStatus;
}

CommandEnd PageDown(int) {
  BrowserRun& run = gBrowserRun;
  if (Stored() <= run.listRows) return CommandEnd::kStatus;
  // Moves only while a next page starts within the stored count: with 45 stored, 20 rows and top
  // 21, top becomes 41, which shows entries 41 to 45. From 41 it stays.
  if (run.top + run.listRows <= Stored()) run.top += run.listRows;
  return CommandEnd::kRedrawTop;
}

CommandEnd PageUp(int) {
  BrowserRun& run = gBrowserRun;
  if (Stored() <= run.listRows) return CommandEnd::kStatus;
  run.top = std::max(run.top - run.listRows, 1);
  return CommandEnd::kRedrawTop;
}

CommandEnd BarHome(int) {
  Unmark();
  gBrowserRun.cursorRow = 1;
  // A second Home in a row queues Ctrl+Home, the first page.
  if (gBrowserRun.previousKey == kKeyHome) gBrowserRun.pendingKey = kKeyCtrlHome;
  return CommandEnd::kStatus;
}

CommandEnd BarEnd(int) {
  Unmark();
  gBrowserRun.cursorRow = gBrowserRun.lastFilledRow;
  if (gBrowserRun.previousKey == kKeyEnd) gBrowserRun.pendingKey = kKeyCtrlEnd;
  return CommandEnd::kStatus;
}

CommandEnd FirstPage(int) {
  gBrowserRun.top = 1;
  gBrowser.horizontalOffset = 1;
  return CommandEnd::kRedrawTop;
}

CommandEnd LastPage(int) {
  BrowserRun& run = gBrowserRun;
  // With 45 stored and 20 rows, top is 26, so the last page is full. The queued End then puts the
  // bar on its last row.
  run.top = Stored() <= run.listRows ? 1 : Stored() - run.listRows + 1;
  gBrowser.horizontalOffset = 1;
  run.pendingKey = kKeyEnd;
  return CommandEnd::kRedrawTop;
}

CommandEnd ShiftLeftOne(int) {
  return Shift(1);
}

CommandEnd ShiftLeftEight(int) {
  return Shift(8);
}

CommandEnd ShiftRightOne(int) {
  return Shift(-1);
}

CommandEnd ShiftRightEight(int) {
  return Shift(-8);
}

CommandEnd ToggleTag(int position) {
  // The position is 0-based in the shown order. A deleted entry cannot be tagged.
  const int entry = OrderIndex()[position];
  const FileEntry& e = EntryAt(entry);
  if (e.flags & kFlagDeleted) return CommandEnd::kStatus;
  const bool tag = !(e.flags & kFlagTagged);
  SetEntryTag(entry, tag);
  if (gBrowser.horizontalOffset == 1) {
    PutChar(gBrowserRun.cursorRow, kListLeft, gBrowserRun.listColour, tag ? 0x10 : ' ');
  } else {
    // the mark's column is off the screen's left edge: the line shows its own state
    FormatListLine(gBrowserRun.cursorRow, gBrowserRun.listColour, position);
  }
  // The queued Down moves the bar on, so repeated presses tag successive rows.
  gBrowserRun.pendingKey = kKeyDown;
  return CommandEnd::kStatus;
}

CommandEnd UntagAll(int) {
  ClearAllTags();
  return CommandEnd::kRedrawKeepRow;
}

CommandEnd TagAll(int) {
  TagEveryEntry();
  return CommandEnd::kRedrawKeepRow;
}

CommandEnd QuitBrowser(int) {
  return Leave(0);
}

CommandEnd ExitToDirectory(int) {
  return Leave('G');
}

CommandEnd ExitAndRun(int) {
  return Leave('E');
}

CommandEnd EnterAction(int) {
  // 0 does nothing. 2, 3 and 4 queue the archive shell, the extension's command and the lister.
  // Any other value leaves with Enter as the exit key.
  switch (ConfigWord(kCfgEnterAction)) {
    case 0:
      return CommandEnd::kStatus;
    case 2:
      gBrowserRun.pendingKey = 'S';
      return CommandEnd::kStatus;
    case 3:
      gBrowserRun.pendingKey = kKeyCtrlEnter;
      return CommandEnd::kStatus;
    case 4:
      gBrowserRun.pendingKey = kKeyAltL;
      return CommandEnd::kStatus;
    default:
      return Leave(kKeyEnter);
  }
}
