/*
 * Edits one fixed-size text field in place. StartLineEdit must run first: it turns the buffer into
 * exactly length characters and draws the field. Each LineEditKey call then changes the buffer,
 * cursor, scroll and pastEnd, and redraws width cells starting at scroll. EndLineEdit trims the
 * trailing blanks and hides the cursor again if it was hidden at the start. EditLine chains the
 * three steps around ReadKey.
 */
#include "screen/line_editor.h"

#include <algorithm>
#include <cstring>

#include "screen/video_state.h"

namespace {

// Codes 7Fh and up, and every code from 100h, fall through to the key switch instead.
bool Typeable(KeyCode key) {
  return key >= 0x20 && key <= 0x7E;
}

// What a field shows and keeps of the text it is given: what can be typed, and the
// code page's letters above 7Fh that a name brings along (CAFé.TXT), which cannot be
// typed but are never taken from the text either.
bool Kept(unsigned char c) {
  return (c >= 0x20 && c <= 0x7E) || c >= 0x80;
}

}  // namespace

void StartLineEdit(LineEdit* edit, int row, int column, char* buffer, int length, int attr,
                   int width) {
  *edit = LineEdit{};
  edit->row = row;
  edit->column = column;
  edit->buffer = buffer;
  edit->length = length;
  edit->attr = attr;
  edit->width = width;
  SetCursor(row, column);
  int savedRow = 0, savedColumn = 0;
  edit->cursorHidden = GetCursor(&savedRow, &savedColumn) != 0;
  SetCursorShape(1);
  SetAttrRun(row, column, attr, width);

  // A clean field: exactly length characters, blanks after the text's end and in place
  // of control characters.
  bool ended = false;
  // Everything from the first NUL on becomes blank. For example, "AB\0x" with length 5 gives "AB
  // ". The NUL is written at buffer[length], so the buffer needs length + 1 bytes.
  for (int i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(buffer[i]);
    if (c == 0) ended = true;
    if (ended || !Kept(c)) buffer[i] = ' ';
  }
  buffer[length] = 0;
  PutString(row, column, attr, buffer, width);
}

bool LineEditKey(LineEdit* edit, KeyCode key) {
  char* buffer = edit->buffer;
  const int length = edit->length;
  const int width = edit->width;
  int& p = edit->cursor;
  int& s = edit->scroll;
  bool& pastEnd = edit->pastEnd;
  const int maxScroll = std::max(length - width, 0);
  // Only the very first key decides type-over. If it is a cursor key, the old text is kept for
  // good.
  if (edit->first) {
    edit->first = false;
    if (Typeable(key)) {
      std::memset(buffer, ' ', static_cast<size_t>(length));
      PutString(edit->row, edit->column, edit->attr, buffer, width);
    }
  }
  if (Typeable(key)) {
    // In insert mode the text from the cursor shifts right and the last character drops off. On
    // the last cell, or past the end, the key overwrites.
    if (edit->insert && !pastEnd && p < length - 1) {
      std::memmove(buffer + p + 1, buffer + p, static_cast<size_t>(length - 1 - p));
    }
    buffer[p] = static_cast<char>(key);
    // At the last cell the cursor stays put and pastEnd is set, so another character replaces that
    // last cell.
    if (p < length - 1) {
      ++p;
    } else {
      pastEnd = true;
    }
  } else {
    switch (key) {
      case kKeyRight:
        if (p < length - 1) {
          ++p;
        } else {
          pastEnd = true;
        }
        break;
      case kKeyLeft:
        pastEnd = false;
        if (p > 0) --p;
        break;
      case kKeyHome:
        p = 0;
        s = 0;
        pastEnd = false;
        break;
      case kKeyEnd: {
        // q ends up as the text length without trailing blanks. With length 10 and "ABC", the
        // cursor goes to 3. A full field puts it on cell 9 with pastEnd set.
        int q = length;
        while (q > 0 && buffer[q - 1] == ' ') --q;
        if (q < length) {
          p = q;
          pastEnd = false;
        } else {
          p = length - 1;
          pastEnd = true;
        }
        s = std::clamp(p + 1 <= width ? 0 : p - width + 1, 0, maxScroll);
        break;
      }
      // Backspace blanks a cell without pulling the following text left. When pastEnd is set, it
      // clears the last cell where it stands.
      case kKeyBackspace:
        if (pastEnd) {
          pastEnd = false;
        } else if (p > 0) {
          --p;
        }
        buffer[p] = ' ';
        break;
      // Delete pulls the rest of the field left and blanks the last cell. Past the end, only the
      // cursor's own cell is blanked.
      case kKeyDelete:
        if (!pastEnd) {
          std::memmove(buffer + p, buffer + p + 1, static_cast<size_t>(length - 1 - p));
        }
        buffer[pastEnd ? p : length - 1] = ' ';
        break;
      case kKeyCtrlEnd:
        std::memset(buffer + p, ' ', static_cast<size_t>(length - p));
        break;
      case kKeyInsert:
        edit->insert = !edit->insert;
        break;
      // The ending key returns here, before any redraw, so the field keeps its last state.
      default:
        return false;
    }
  }
  // This keeps the cursor inside the shown window. With width 10, cursor 12 and scroll 0, scroll
  // becomes 3.
  if (p - s >= width) s = p - width + 1;
  if (p < s) s = p;
  s = std::clamp(s, 0, maxScroll);
  PutString(edit->row, edit->column, edit->attr, buffer + s, width);
  SetCursor(edit->row, edit->column + p - s);
  return true;
}

void ShowLineEdit(const LineEdit& edit) {
  PutString(edit.row, edit.column, edit.attr, edit.buffer + edit.scroll, edit.width);
  SetCursor(edit.row, edit.column + edit.cursor - edit.scroll);
  SetCursorShape(edit.insert ? 9 : 1);
}

void EndLineEdit(LineEdit* edit) {
  char* buffer = edit->buffer;
  int textLength = edit->length;
  while (textLength > 0 && buffer[textLength - 1] == ' ') --textLength;
  buffer[textLength] = 0;
  if (edit->cursorHidden) HideCursor();
}

KeyCode EditLine(int row, int column, char* buffer, int length, int attr, int width) {
  LineEdit edit;
  StartLineEdit(&edit, row, column, buffer, length, attr, width);
  KeyCode key;
  for (;;) {
    SetCursorShape(edit.insert ? 9 : 1);
    key = ReadKey();
    if (!LineEditKey(&edit, key)) break;
  }
  EndLineEdit(&edit);
  return key;
}
