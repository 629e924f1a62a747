/*
 * Runs a menu bar on row 0. It saves row 0 and the cursor, then allocates one block for the screen
 * under a pull-down. It spaces the titles evenly and moves between them with keys. Enter, Up, Down
 * or a title's letter opens PullDown, which saves and restores the area under its box in that
 * shared block. Left or Right inside a pull-down comes back as a pending key, which moves to the
 * next title and opens its pull-down.
 */
#include "screen/menu_bar.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"
#include "platform/far_memory.h"
#include "screen/video_state.h"
#include "screen/windows.h"

namespace {

// The screen under a pull-down: 24 rows of 80 cells.
constexpr size_t kPullDownBlock = 3840;

int Length(const char* text) {
  return static_cast<int>(std::strlen(text));
}

// Only codes below 100h are upper-cased. Extended key codes pass through unchanged.
KeyCode UpperKey(KeyCode key) {
  return key >= 0 && key < 0x100 ? static_cast<uint8_t>(AsciiUpper(static_cast<char>(key))) : key;
}

// One pull-down under its title. Returns 13 with the chosen item in *index, or Esc,
// Left or Right with *index = -1.
KeyCode PullDown(const MenuTitle& title, int* index, uint8_t* block, int normalAttr,
                 int highlightAttr) {
  int n = 0;
  int w = title.length;
  while (title.items[n].text != nullptr) {
    w = std::max(w, Length(title.items[n].text));
    ++n;
  }
  int left, right;
  // A title at column 66 with length 4 and w 20 gives right 70 and left 49. A title at column 1
  // gives left 0 and right 21.
  if (title.column >= 40) {  // the right half: the box ends under the title's end
    right = title.column + title.length;
    left = right - w - 1;
  } else {
    left = title.column - 1;
    right = left + w + 1;
  }
  // The saved area reaches one row below and one column right of the drawn box.
  SaveRect(1, left, n + 3, right + 1, block);
  DrawWindow(1, left, n + 2, right, normalAttr, normalAttr, 1, "", "");
  if (title.column >= 40) {
    PutChar(1, right, normalAttr, 0xB5);
    PutChar(1, right - title.length - 1, normalAttr, 0xCF);
  } else {
    PutChar(1, left, normalAttr, 0xC6);
    PutChar(1, left + title.length + 1, normalAttr, 0xCF);
  }
  for (int i = 0; i < n; ++i) PutText(2 + i, left + 1, normalAttr, title.items[i].text);

  // current counts from 1, so item i is shown on screen row i + 2.
  int current = 1;
  KeyCode result = 0;
  *index = -1;
  while (result == 0) {
    SetAttrRun(current + 1, left + 1, highlightAttr, w);
    KeyCode key = ReadKey();
    if (key == kKeyEnter) {
      *index = current - 1;
      result = kKeyEnter;
    } else if (key == kKeyEsc || key == kKeyLeft || key == kKeyRight) {
      result = key;
    } else if (key == kKeyUp) {
      SetAttrRun(current + 1, left + 1, normalAttr, w);
      // Up and Down wrap around: Up on the first item goes to item n.
      current = current == 1 ? n : current - 1;
    } else if (key == kKeyDown) {
      SetAttrRun(current + 1, left + 1, normalAttr, w);
      current = current == n ? 1 : current + 1;
    } else {
      SetAttrRun(current + 1, left + 1, normalAttr, w);
      // An item's key matches either as pressed or upper-cased, so 't' chooses an item keyed 'T',
      // and extended codes match directly.
      for (int i = 0; i < n; ++i) {
        if (title.items[i].key == key || title.items[i].key == UpperKey(key)) {
          *index = i;
          result = kKeyEnter;
          break;
        }
      }
    }
  }
  RestoreRect(1, left, n + 3, right + 1, block);
  return result;
}

}  // namespace

const MenuItem* MenuBar(MenuTitle* titles, int normalAttr, int highlightAttr) {
  int cursorRow = 0, cursorColumn = 0;
  int hidden = GetCursor(&cursorRow, &cursorColumn);
  HideCursor();
  uint8_t row0[80 * 2];
  SaveRect(0, 0, 0, 79, row0);
  auto* block = static_cast<uint8_t*>(FarAllocateBytes(kPullDownBlock));
  // On failure nothing on row 0 has been drawn yet.
  if (block == nullptr) {
    ErrorBox("Insufficient Memory to", "perform requested operation");
    return nullptr;
  }
  ClearRect(0, 0, 0, 79, normalAttr);
  int n = 0;
  while (titles[n].title != nullptr) ++n;
  // Six titles give a spacing of 13, so columns 1, 14, 27, 40, 53 and 66. The title at 40 and
  // those after it open their boxes right-aligned.
  int spacing = n > 0 ? 80 / n : 80;
  for (int i = 0; i < n; ++i) {
    titles[i].column = 1 + i * spacing;
    titles[i].length = Length(titles[i].title);
    PutText(0, titles[i].column, normalAttr, titles[i].title);
  }

  const MenuItem* chosen = nullptr;
  int current = 0;
  // pending is a key replayed instead of read. Left from a pull-down becomes key Left, moves the
  // bar, and turns pending into Enter. The next pass then opens the neighbour's pull-down and
  // clears pending.
  KeyCode pending = 0;
  bool done = n == 0;
  while (!done) {
    SetAttrRun(0, titles[current].column, highlightAttr, titles[current].length);
    KeyCode key = pending != 0 ? pending : ReadKey();
    if (pending == kKeyEnter) pending = 0;
    if (key == kKeyEsc) {
      done = true;
    } else if (key == kKeyEnter || key == kKeyUp || key == kKeyDown) {
      int index = -1;
      KeyCode result = PullDown(titles[current], &index, block, normalAttr, highlightAttr);
      if (result == kKeyEnter) {
        chosen = &titles[current].items[index];
        done = true;
      } else if (result == kKeyEsc) {
        pending = 0;
      } else {
        pending = result;
      }
    } else if (key == kKeyRight || key == kKeyLeft) {
      SetAttrRun(0, titles[current].column, normalAttr, titles[current].length);
      // The bar wraps around: with n = 6, Left from title 0 goes to title 5.
      current = key == kKeyRight ? (current + 1) % n : (current + n - 1) % n;
      if (pending == key) pending = kKeyEnter;
    } else {
      KeyCode upper = UpperKey(key);
      // A letter opens its title at once through the pending Enter. The loop does not stop at a
      // match, so with duplicate letters the last title wins.
      for (int i = 0; i < n; ++i) {
        if (titles[i].key == upper) {
          SetAttrRun(0, titles[current].column, normalAttr, titles[current].length);
          current = i;
          pending = kKeyEnter;
        }
      }
    }
  }

  // The cursor shape comes back only if the cursor was shown before.
  if (!hidden) SetCursorShape(1);
  FarFree(block);
  RestoreRect(0, 0, 0, 79, row0);
  SetCursor(cursorRow, cursorColumn);
  return chosen;
}
