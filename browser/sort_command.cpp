// F9: the sort dialog. The key and then the order are asked in a box over the list;
// the spinner turns after "Sorting in progress please wait.." while the sort runs.
#include "browser/browser_state.h"
#include "browser/commands.h"
#include "browser/narrow.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "screen/windows.h"
#include "search/sort.h"

namespace {

constexpr int kDialogAttr = 0x0F;
constexpr int kInputAttr = 0x70;

void AskBox(const char* title, const char* prompt, int inputColumn) {
  DrawWindow(5, 10, 8, 63, kDialogAttr, kDialogAttr, 1, title, "Press ESC to cancel");
  PutText(6, 11, kDialogAttr, prompt);
  PutText(6, inputColumn, kInputAttr, " ");
}

}  // namespace

CommandEnd SortList(int) {
  AskBox("Sort by Name, Ext, Date, Size, Path, Tag", "Enter N,E,D,S,P,or T-->", 34);
  char keys[] = "NnEeDdSsPpTt\x1b";
  char key = 0;
  WaitKeyInSet(&key, keys);
  if (key == kKeyEsc) return CommandEnd::kRedrawTop;
  SetSortKey(key);

  AskBox("Sort Ascending or Descending", "Enter A, or D-->", 26);
  char orders[] = "AaDd\x1b";
  char order = 0;
  WaitKeyInSet(&order, orders);
  if (order == kKeyEsc) return CommandEnd::kRedrawTop;  // the new key stays, unsorted
  SetSortOrder(order);

  PutChar(6, 26, kInputAttr, gSort.key);
  PutChar(6, 27, kInputAttr, gSort.order);
  PutText(7, 11, kDialogAttr, "Sorting in progress please wait..");
  SortWholeList();
  gBrowserRun.top = 1;
  return CommandEnd::kRedrawTop;
}
