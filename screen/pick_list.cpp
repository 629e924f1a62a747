/*
 * Shows a pick list window, with an optional header box on rows 0 to 3 above it. The user moves
 * the highlight, and may tag items unless tagMode is kPickNoTags. The tagged fields are written in
 * place and stay as they are after Esc. Both saved areas are put back before returning.
 */
#include "screen/pick_list.h"

#include <algorithm>
#include <cstring>

#include "platform/far_memory.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "screen/windows.h"

namespace {

int Length(const char* text) {
  return static_cast<int>(std::strlen(text));
}

}  // namespace

int PickList(int normalAttr, int highlightAttr, PickItem* items, const char* line1,
             const char* line2, int left, int tagMode) {
  int n = 0;
  // The list is at least 6 cells wide, even for short item texts.
  int w = 6;
  while (items[n].text != nullptr) {
    w = std::max(w, Length(items[n].text));
    ++n;
  }
  int headerRight = 40;
  if (line1 != nullptr) headerRight = std::max(headerRight, Length(line1) + 2);
  if (line2 != nullptr) headerRight = std::max(headerRight, Length(line2) + 2);
  // Without a header, a nonzero left puts the list at row 2. Otherwise it starts at row 4, below
  // the header box.
  int top = (left != 0 && line1 == nullptr && line2 == nullptr) ? 2 : 4;
  // An empty list returns -1 before anything is saved or drawn.
  if (n == 0) return -1;
  int bottom = top + n + 1;
  int right = left + w + 3;
  // A list that would not fit returns -1 undrawn. With 25 rows, top 4 and 20 items, bottom is 25,
  // which is past row 24.
  if (bottom > gVideoState.rows - 1 || right > 79) return -1;

  // Two bytes per cell.
  auto* underList = static_cast<uint8_t*>(
      FarAllocateBytes(static_cast<size_t>((bottom - top + 1) * (right - left + 1) * 2)));
  if (underList == nullptr) {
    ErrorBox("Insufficient Memory to", "perform requested operation");
    return -1;
  }
  int cursorRow = 0, cursorColumn = 0;
  int hidden = GetCursor(&cursorRow, &cursorColumn);
  SaveRect(top, left, bottom, right, underList);
  uint8_t underHeader[4 * 80 * 2];
  SaveRect(0, 0, 3, 79, underHeader);
  HideCursor();

  if (line1 != nullptr) {
    const char* footer = tagMode == kPickNoTags ? "ESC=CANCEL  ENTER=SELECT HIGHLIGHTED"
                                                : "ESC=CANCEL  SPACE=TAG  ENTER=OK";
    DrawWindow(0, 0, 3, headerRight, normalAttr, normalAttr, 0,
               "SELECT ITEM USING UP/DOWN CURSOR KEYS", footer);
    PutString(1, 1, normalAttr, line1, 78);
    if (line2 != nullptr) PutString(2, 1, normalAttr, line2, 78);
  }
  DrawWindow(top, left, bottom, right, normalAttr, normalAttr, 0, "CHOOSE", nullptr);
  for (int i = 0; i < n; ++i) {
    PutText(top + 1 + i, left + 2, normalAttr, items[i].text);
    // Items already tagged show their mark when the list opens.
    bool marked = tagMode != kPickNoTags && items[i].tagged != 0;
    PutChar(top + 1 + i, left + 1, normalAttr, marked ? kPickTagMark : ' ');
  }

  int current = 0;
  int previous = 0;
  KeyCode key;
  do {
    SetAttrRun(top + 1 + previous, left + 1, normalAttr, w);
    SetAttrRun(top + 1 + current, left + 1, highlightAttr, w);
    key = ReadKey();
    previous = current;
    switch (key) {
      case kKeyHome:
        current = 0;
        break;
      case kKeyEnd:
        current = n - 1;
        break;
      case kKeyDown:
        // Unlike the menus, the highlight stops at the ends instead of wrapping.
        current = std::min(current + 1, n - 1);
        break;
      case kKeyUp:
        current = std::max(current - 1, 0);
        break;
      case kKeySpace:
        if (tagMode == kPickNoTags) break;
        // One-tag mode clears every mark first. Space on the item already tagged then toggles it
        // back on, so it stays tagged.
        if (tagMode == kPickOneTag) {
          for (int i = 0; i < n; ++i) {
            items[i].tagged = 0;
            PutChar(top + 1 + i, left + 1, normalAttr, ' ');
          }
        }
        items[current].tagged = items[current].tagged ? 0 : 1;
        // The current row is highlighted, so its mark is drawn in highlightAttr.
        PutChar(top + 1 + current, left + 1, highlightAttr,
                items[current].tagged ? kPickTagMark : ' ');
        break;
      default:
        break;
    }
  } while (key != kKeyEnter && key != kKeyEsc);

  RestoreRect(top, left, bottom, right, underList);
  RestoreRect(0, 0, 3, 79, underHeader);
  FarFree(underList);
  SetCursor(cursorRow, cursorColumn);
  if (!hidden) SetCursorShape(1);
  // Enter returns the highlighted index in every tag mode. Callers that tag read the tags from
  // items.
  return key == kKeyEnter ? current : -1;
}
