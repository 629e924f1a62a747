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
