#include "browser/browser_view.h"

#include <algorithm>
#include <cstring>

#include "browser/browser_state.h"
#include "browser/byte_count_text.h"
#include "config/config.h"
#include "output/entry_text.h"
#include "platform/keyboard.h"
#include "screen/format.h"
#include "screen/video_state.h"
#include "screen/windows.h"
#include "search/tables.h"

namespace {

constexpr int kListLeft = 1;
// The header's counts stand this far left of the frame's right corner.
constexpr int kCapacityFromCorner = 26;
constexpr int kTotalFromCorner = 18;
constexpr int kPositionColumn = 1;
constexpr int kKeyHelpColumn = 12;
constexpr int kNameFieldWidth = 100;  // of a list line on 80 columns
constexpr char kTagMark = 0x10;
constexpr uint8_t kShiftCapsLock = 0x40;

// The key help begins after the position field, which widens with a long list.
int keyHelpColumn = kKeyHelpColumn;
// Where the header's counts began when last drawn (on the frame of 80 columns before
// the first).
int countsColumn = 79 - kCapacityFromCorner;

constexpr const char* kAltKeyHelp =
    "[D=Del E=Edit L=List C|O=cOpy S=Shell W=WP I=info T=write P=Print]";
constexpr const char* kCtrlKeyHelp =
    "[D=Del G=zIdid C|O=cOpy R=Run T=wriTe P=Print U=Utag Space=Tag   ]";

int FrameTextColour() {
  return ConfigWord(kCfgFrameTextColour);
}

// The frame takes the screen's whole width: its right corner is the last column.
int RightColumn() {
  return gVideoState.columns - 1;
}

// The last column of the list lines and of the texts on the frame.
int LastTextColumn() {
  return RightColumn() - 1;
}

int ListWidth() {
  return LastTextColumn() - kListLeft + 1;
}

// Text on the top or bottom frame row from `column`, never on the frame's corner.
void PutFrameText(int row, int column, const std::string& text) {
  const int room = LastTextColumn() - column + 1;
  PutString(row, column, FrameTextColour(), text.c_str(), room);
}

}  // namespace

std::string ListLineText(int position) {
  const int entry = OrderIndex()[position];
  const FileEntry& e = EntryAt(entry);
  const std::string name = BuildEntryName(position, false);
  const std::string date = FormatDosDate(e.date, 8);
  // the name field is 100 characters on 80 columns and as much wider as the screen is
  const int nameWidth = kNameFieldWidth + std::max(gVideoState.columns - 80, 0);
  const std::string nameField =
      "%-" + std::to_string(nameWidth) + "." + std::to_string(nameWidth) + "s";
  std::string line;
  if (e.flags & (kFlagMoved | kFlagDeleted)) {
    const char* marker = (e.flags & kFlagMoved) ? "--->MOVED<--- " : "-->DELETED<-- ";
    line =
        FormatToString(("%8ld  %-8.8s  %14.14s  " + nameField).c_str(), e.size, date, marker, name);
  } else {
    line = FormatToString(("%8ld  %-8.8s  %-8.8s  %-4.4s %c" + nameField).c_str(), e.size, date,
                          FormatDosTime(e.time, 8), AttributeText(e.attributes),
                          (e.flags & kFlagDescription) ? '4' : ' ', name);
  }
  if ((e.flags & kFlagTagged) && !line.empty()) line[0] = kTagMark;
  return line;
}

void FormatListLine(int row, int colour, int position) {
  const std::string line = ListLineText(position);
  PutField(row, kListLeft, colour, line.c_str(), gBrowser.horizontalOffset, ListWidth());
}

void DrawBrowserFrame(const char* header) {
  const int last = gVideoState.rows - 1;
  const int colour = gBrowserRun.listColour;
  DrawWindow(0, 0, last, RightColumn(), colour, colour, 0, nullptr, nullptr);
  PutFrameText(0, 1, header);
  countsColumn = RightColumn() - kCapacityFromCorner;  // a new frame has no counts yet
  DrawHeaderCounts();
}

void DrawHeaderCounts() {
  std::string counts;
  int totalOffset = 0;  // from the counts' first column
  if (TableNarrowed()) {
    counts = FormatToString("[%,ld/%,ld]", Tables().storedCount, WholeStoredCount());
    totalOffset = static_cast<int>(counts.size());
  } else {
    // tables that grow have no capacity to show: the count stands in its place
    const int shown = Tables().growing ? Tables().storedCount : Tables().maxFiles;
    counts = FormatToString("[%,ld]", shown);
    totalOffset = std::max(kCapacityFromCorner - kTotalFromCorner, static_cast<int>(counts.size()));
  }
  const int capacityColumn = RightColumn() - kCapacityFromCorner;
  const int lastText = LastTextColumn();
  // the total keeps its closing bracket: a number too long for the room left is shown
  // in larger units
  const int room =
      lastText + 1 - (capacityColumn + totalOffset) - static_cast<int>(std::strlen("[TOT=]"));
  const std::string total = "[TOT=" + FittedCount(Tables().bytesFound, room) + "]";
  // counts too long for their place begin further left, so that they end at the corner
  const int width = totalOffset + static_cast<int>(total.size());
  const int column = std::min(capacityColumn, lastText + 1 - width);
  // the frame comes back behind counts shorter than the ones they replace
  const int clear = std::min(column, countsColumn);
  PutCharRun(0, clear, gBrowserRun.listColour, kFrameHorizontal, lastText - clear + 1);
  countsColumn = column;
  PutFrameText(0, column, counts);
  PutFrameText(0, column + totalOffset, total);
}

void RedrawList(bool keepRow) {
  BrowserRun& run = gBrowserRun;
  const int stored = Tables().storedCount;
  run.lastFilledRow = 1;
  for (int row = 1; row <= run.listRows; ++row) {
    const int position = run.top - 1 + row - 1;
    if (position < stored) {
      FormatListLine(row, run.listColour, position);
      run.lastFilledRow = row;
    } else {
      PutCharRun(row, kListLeft, run.listColour, ' ', ListWidth());
    }
  }
  if (!keepRow) run.cursorRow = 1;
  // a row kept from a longer list (or more rows) never points past the last entry
  if (run.cursorRow > run.lastFilledRow) run.cursorRow = run.lastFilledRow;
  if (run.cursorRow < 1) run.cursorRow = 1;
}

void RefreshStatus() {
  const BrowserRun& run = gBrowserRun;
  const int stored = Tables().storedCount;
  // a narrowed list may show nothing: no bar then
  const int current = stored > 0 ? run.top + run.cursorRow - 1 : 0;
  const std::string field = FormatToString("[%4.4ld,%4.4ld]", current, stored);
  PutFrameText(run.lastRow, kPositionColumn, field);
  // a list of 10,000 entries or more widens the field: the key help moves behind it
  keyHelpColumn = std::max(kKeyHelpColumn, kPositionColumn + static_cast<int>(field.size()));
  DrawScrollBar(0, run.lastRow, RightColumn(), run.listColour, current, stored);
  if (stored > 0) SetAttrRun(run.cursorRow, kListLeft, run.highlightColour, ListWidth());
}

void Unmark() {
  SetAttrRun(gBrowserRun.cursorRow, kListLeft, gBrowserRun.listColour, ListWidth());
}

void ShowKeyHelp(uint8_t shift, const char* normal) {
  std::string text;
  if (shift & kShiftAlt) {
    text = kAltKeyHelp;
  } else if (shift & kShiftCtrl) {
    text = kCtrlKeyHelp;
  } else if (shift & kShiftCapsLock) {
    text = FormatToString("[TAGGED-COUNT=%5.5ld  TAGGED-SIZE=%,10.10ld]", gBrowser.taggedCount,
                          gBrowser.taggedBytes);
  } else {
    text = normal;
  }
  const int row = gBrowserRun.lastRow;
  PutFrameText(row, keyHelpColumn, text);
  // the frame comes back behind a text shorter than the one it replaces
  const int end = keyHelpColumn + static_cast<int>(text.size());
  if (end <= LastTextColumn()) {
    PutCharRun(row, end, gBrowserRun.listColour, kFrameHorizontal, LastTextColumn() - end + 1);
  }
}
