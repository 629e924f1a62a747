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

int PickList(int normal_attr, int highlight_attr, PickItem* items, const char* line1,
             const char* line2, int left, int tag_mode) {
  int n = 0;
  int w = 6;
  while (items[n].text != nullptr) {
    w = std::max(w, Length(items[n].text));
    ++n;
  }
  int header_right = 40;
  if (line1 != nullptr) header_right = std::max(header_right, Length(line1) + 2);
  if (line2 != nullptr) header_right = std::max(header_right, Length(line2) + 2);
  int top = (left != 0 && line1 == nullptr && line2 == nullptr) ? 2 : 4;
  if (n == 0) return -1;
  int bottom = top + n + 1;
  int right = left + w + 3;
  if (bottom > gVideoState.rows - 1 || right > 79) return -1;

  auto* under_list = static_cast<uint8_t*>(
      FarAllocateBytes(static_cast<size_t>((bottom - top + 1) * (right - left + 1) * 2)));
  if (under_list == nullptr) {
    ErrorBox("Insufficient Memory to", "perform requested operation");
    return -1;
  }
  int cursor_row = 0, cursor_column = 0;
  int hidden = GetCursor(&cursor_row, &cursor_column);
  SaveRect(top, left, bottom, right, under_list);
  uint8_t under_header[4 * 80 * 2];
  SaveRect(0, 0, 3, 79, under_header);
  HideCursor();

  if (line1 != nullptr) {
    const char* footer = tag_mode == kPickNoTags ? "ESC=CANCEL  ENTER=SELECT HIGHLIGHTED"
                                                 : "ESC=CANCEL  SPACE=TAG  ENTER=OK";
    DrawWindow(0, 0, 3, header_right, normal_attr, normal_attr, 0,
               "SELECT ITEM USING UP/DOWN CURSOR KEYS", footer);
    PutString(1, 1, normal_attr, line1, 78);
    if (line2 != nullptr) PutString(2, 1, normal_attr, line2, 78);
  }
  DrawWindow(top, left, bottom, right, normal_attr, normal_attr, 0, "CHOOSE", nullptr);
  for (int i = 0; i < n; ++i) {
    PutText(top + 1 + i, left + 2, normal_attr, items[i].text);
    bool marked = tag_mode != kPickNoTags && items[i].tagged != 0;
    PutChar(top + 1 + i, left + 1, normal_attr, marked ? kPickTagMark : ' ');
  }

  int current = 0;
  int previous = 0;
  KeyCode key;
  do {
    SetAttrRun(top + 1 + previous, left + 1, normal_attr, w);
    SetAttrRun(top + 1 + current, left + 1, highlight_attr, w);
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
        current = std::min(current + 1, n - 1);
        break;
      case kKeyUp:
        current = std::max(current - 1, 0);
        break;
      case kKeySpace:
        if (tag_mode == kPickNoTags) break;
        if (tag_mode == kPickOneTag) {
          for (int i = 0; i < n; ++i) {
            items[i].tagged = 0;
            PutChar(top + 1 + i, left + 1, normal_attr, ' ');
          }
        }
        items[current].tagged = items[current].tagged ? 0 : 1;
        PutChar(top + 1 + current, left + 1, highlight_attr,
                items[current].tagged ? kPickTagMark : ' ');
        break;
      default:
        break;
    }
  } while (key != kKeyEnter && key != kKeyEsc);

  RestoreRect(top, left, bottom, right, under_list);
  RestoreRect(0, 0, 3, 79, under_header);
  FarFree(under_list);
  SetCursor(cursor_row, cursor_column);
  if (!hidden) SetCursorShape(1);
  return key == kKeyEnter ? current : -1;
}
