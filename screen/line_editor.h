// The line editor: one line of text edited in place, a field of `length` characters
// shown through `width` cells at (row, column) that scroll sideways. Overwrite mode at
// the start, Insert toggles; if the first key is a character, the old text is discarded
// (type-over). Every text the program asks for goes through it. Only 20h-7Eh can be
// typed; characters 80h and above in the text it is given (a code page 437 name) stay as
// they are unless edited over, and control characters become blanks.
#pragma once

#include "screen/keys.h"

// buffer holds at least length + 1 bytes; on return it holds the text without trailing
// blanks, whatever key ended the editing (Esc included: callers that cancel keep their
// own copy). Returns the ending key: 13 Enter, 27 Esc, or any key the editor does not
// use (Up, Down, Tab, function keys, control characters, characters 7Fh and above).
// Callers pass length >= width.
KeyCode EditLine(int row, int column, char* buffer, int length, int attr, int width);

// The same editor for a caller that reads the keys itself, to act on the text while it
// is typed (the Browser's filter field): StartLineEdit shows the field, each key goes
// through LineEditKey, and EndLineEdit strips the trailing blanks as EditLine does on
// return. In between, buffer holds exactly length characters, padded with blanks.
struct LineEdit {
  int row = 0;
  int column = 0;
  char* buffer = nullptr;
  int length = 0;
  int attr = 0;
  int width = 0;
  int cursor = 0;  // index of the cursor's character
  int scroll = 0;  // index of the first character shown
  bool pastEnd = false;
  bool insert = false;
  bool first = true;
  bool cursorHidden = false;  // how the cursor was when the editing started
};

void StartLineEdit(LineEdit* edit, int row, int column, char* buffer, int length, int attr,
                   int width);
// Acts on one key; false (and nothing done) for a key that ends the editing.
bool LineEditKey(LineEdit* edit, KeyCode key);
// The field and the cursor shown again (after the caller drew elsewhere), the cursor's
// shape telling insert from overwrite.
void ShowLineEdit(const LineEdit& edit);
void EndLineEdit(LineEdit* edit);
