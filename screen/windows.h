// Windows, boxes and the formatted screen write. Every pop-up is a framed window drawn
// over the screen and removed by putting the saved cells back: the caller saves the area
// the window covers with SaveRect before drawing (with a shadow, one row and one column
// more) and restores it with RestoreRect when the window closes. Windows nest strictly.
#pragma once

#include <span>

#include "screen/format.h"

// Frame characters (code page 437): double horizontal lines, single vertical lines.
enum : unsigned char {
  kFrameTopLeft = 0xD5,
  kFrameTopRight = 0xB8,
  kFrameBottomLeft = 0xD4,
  kFrameBottomRight = 0xBE,
  kFrameHorizontal = 0xCD,
  kFrameVertical = 0xB3,
};

constexpr int kShadowAttr = 0x07;
constexpr int kErrorBoxAttr = 0x70;

// Blanks the interior in fillAttr and draws the frame on the outermost cells.
void DrawBox(int top, int left, int bottom, int right, int fillAttr, int frameAttr);
// Greys the row below and the column right of the window (attribute 7, characters stay);
// 1 when the shadow would leave the screen or the window is one row high (nothing drawn).
int DrawShadow(int top, int left, int bottom, int right);
// DrawBox, the shadow when shadow is 1, then "[title]" centred on the top border and
// "[footer]" on the bottom one. A null title or footer draws nothing; an empty title, or
// one that does not fit, draws neither title nor footer.
void DrawWindow(int top, int left, int bottom, int right, int fillAttr, int frameAttr, int shadow,
                const char* title, const char* footer);

// Formats with the format engine (at most one screen row, 80 characters) and writes the
// text at (row, column) in attr.
void PrintAtArgs(int row, int column, int attr, const char* format,
                 std::span<const FormatArg> args);
template <typename... Args>
void PrintAt(int row, int column, int attr, const char* format, const Args&... args) {
  auto list = MakeFormatArgs(args...);
  PrintAtArgs(row, column, attr, format, list);
}

// The "ERROR MESSAGE" box at the top left, each line centred in 60 columns (cut to 60);
// returns after any key, with the screen and the cursor as they were.
void ErrorBox(const char* line1, const char* line2);

// A scroll bar in `column` on the rows between top and bottom (both exclusive) for entry
// `position` (from 1) of `total`; 1 when the track is shorter than six rows (nothing drawn).
int DrawScrollBar(int top, int bottom, int column, int attr, int position, int total);
