#include "screen/line_editor.h"

#include <algorithm>
#include <cstring>

#include "screen/video_state.h"

namespace {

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

KeyCode EditLine(int row, int column, char* buffer, int length, int attr, int width) {
  SetCursor(row, column);
  int saved_row = 0, saved_column = 0;
  int hidden = GetCursor(&saved_row, &saved_column);
  SetCursorShape(1);
  SetAttrRun(row, column, attr, width);

  // A clean field: exactly length characters, blanks after the text's end and in place
  // of control characters.
  bool ended = false;
  for (int i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(buffer[i]);
    if (c == 0) ended = true;
    if (ended || !Kept(c)) buffer[i] = ' ';
  }
  buffer[length] = 0;
  PutString(row, column, attr, buffer, width);

  int p = 0;  // cursor index
  int s = 0;  // first visible character
  bool past_end = false;
  bool insert = false;
  bool first = true;
  int max_scroll = std::max(length - width, 0);
  KeyCode key;
  for (;;) {
    SetCursorShape(insert ? 9 : 1);
    key = ReadKey();
    if (first) {
      first = false;
      if (Typeable(key)) {
        std::memset(buffer, ' ', static_cast<size_t>(length));
        PutString(row, column, attr, buffer, width);
      }
    }
    bool end_key = false;
    if (Typeable(key)) {
      if (insert && !past_end && p < length - 1) {
        std::memmove(buffer + p + 1, buffer + p, static_cast<size_t>(length - 1 - p));
      }
      buffer[p] = static_cast<char>(key);
      if (p < length - 1) {
        ++p;
      } else {
        past_end = true;
      }
    } else {
      switch (key) {
        case kKeyRight:
          if (p < length - 1) {
            ++p;
          } else {
            past_end = true;
          }
          break;
        case kKeyLeft:
          past_end = false;
          if (p > 0) --p;
          break;
        case kKeyHome:
          p = 0;
          s = 0;
          past_end = false;
          break;
        case kKeyEnd: {
          int q = length;
          while (q > 0 && buffer[q - 1] == ' ') --q;
          if (q < length) {
            p = q;
            past_end = false;
          } else {
            p = length - 1;
            past_end = true;
          }
          s = std::clamp(p + 1 <= width ? 0 : p - width + 1, 0, max_scroll);
          break;
        }
        case kKeyBackspace:
          if (past_end) {
            past_end = false;
          } else if (p > 0) {
            --p;
          }
          buffer[p] = ' ';
          break;
        case kKeyDelete:
          if (!past_end) {
            std::memmove(buffer + p, buffer + p + 1, static_cast<size_t>(length - 1 - p));
          }
          buffer[past_end ? p : length - 1] = ' ';
          break;
        case kKeyCtrlEnd:
          std::memset(buffer + p, ' ', static_cast<size_t>(length - p));
          break;
        case kKeyInsert:
          insert = !insert;
          break;
        default:
          end_key = true;
          break;
      }
    }
    if (end_key) break;
    if (p - s >= width) s = p - width + 1;
    if (p < s) s = p;
    s = std::clamp(s, 0, max_scroll);
    PutString(row, column, attr, buffer + s, width);
    SetCursor(row, column + p - s);
  }
  int text_length = length;
  while (text_length > 0 && buffer[text_length - 1] == ' ') --text_length;
  buffer[text_length] = 0;
  if (hidden) HideCursor();
  return key;
}
