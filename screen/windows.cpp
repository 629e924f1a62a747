/*
 * Draws framed pop-up windows with an optional shadow and bracketed captions, the error box, a
 * scroll bar and formatted one-row text, all through the primitives of video_state. PrintAtArgs
 * formats into the shared printLine through AddToLine. ErrorBox saves the cells it covers, draws,
 * waits for a key and puts the cells back.
 */
#include "screen/windows.h"

#include <algorithm>
#include <cstring>

#include "platform/keyboard.h"
#include "screen/video_state.h"

namespace {

// Room for one screen row and the terminating zero.
char printLine[81];

struct LineSink {
  size_t length = 0;
};

void AddToLine(char c, void* context) {
  auto* sink = static_cast<LineSink*>(context);
  // Characters past the 80th are dropped; length never passes 80, so the terminating zero always
  // fits.
  if (sink->length < sizeof printLine - 1) printLine[sink->length++] = c;
}

// "[text]" centred on one border row; false when the text is empty or does not fit.
bool DrawCaption(int row, int left, int width, int attr, const char* text) {
  int n = static_cast<int>(std::strlen(text)) + 2;
  // n counts the two brackets, so below 3 means an empty text. "ERROR MESSAGE" (13 characters) in
  // a 62-wide window gives n = 15 and the '[' at left + 23.
  if (n < 3 || n >= width) return false;
  int c = left + (width - n) / 2;
  PutChar(row, c, attr, '[');
  PutText(row, c + 1, attr, text);
  PutChar(row, c + n - 1, attr, ']');
  return true;
}

}  // namespace

void DrawBox(int top, int left, int bottom, int right, int fillAttr, int frameAttr) {
  ClearInterior(top, left, bottom, right, fillAttr);
  PutChar(top, left, frameAttr, kFrameTopLeft);
  PutChar(top, right, frameAttr, kFrameTopRight);
  PutChar(bottom, left, frameAttr, kFrameBottomLeft);
  PutChar(bottom, right, frameAttr, kFrameBottomRight);
  int inner = right - left - 1;
  if (inner > 0) {
    PutCharRun(top, left + 1, frameAttr, kFrameHorizontal, inner);
    PutCharRun(bottom, left + 1, frameAttr, kFrameHorizontal, inner);
  }
  for (int row = top + 1; row <= bottom - 1; ++row) {
    PutChar(row, left, frameAttr, kFrameVertical);
    PutChar(row, right, frameAttr, kFrameVertical);
  }
}

int DrawShadow(int top, int left, int bottom, int right) {
  if (top + 1 > bottom || bottom + 1 > gVideoState.rows - 1 || right + 1 > 79) return 1;
  SetAttrRun(bottom + 1, left + 1, kShadowAttr, right - left + 1);
  SetAttrColumn(top + 1, right + 1, kShadowAttr, bottom - top + 1);
  return 0;
}

void DrawWindow(int top, int left, int bottom, int right, int fillAttr, int frameAttr, int shadow,
                const char* title, const char* footer) {
  DrawBox(top, left, bottom, right, fillAttr, frameAttr);
  if (shadow == 1) DrawShadow(top, left, bottom, right);
  int width = right - left + 1;
  if (title != nullptr && !DrawCaption(top, left, width, frameAttr, title)) return;
  if (footer != nullptr) DrawCaption(bottom, left, width, frameAttr, footer);
}

void PrintAtArgs(int row, int column, int attr, const char* format,
                 std::span<const FormatArg> args) {
  LineSink sink;
  FormatText(AddToLine, &sink, format, args);
  printLine[sink.length] = 0;
  PutText(row, column, attr, printLine);
}

void ErrorBox(const char* line1, const char* line2) {
  int row = 0, column = 0;
  int hidden = GetCursor(&row, &column);
  HideCursor();
  // Five rows by 63 columns: the window's rows 0 to 3 and columns 0 to 61, plus the shadow's row 4
  // and column 62.
  uint8_t saved[5 * 63 * 2];
  SaveRect(0, 0, 4, 62, saved);
  DrawWindow(0, 0, 3, 61, kErrorBoxAttr, kErrorBoxAttr, 1, "ERROR MESSAGE",
             "PRESS ANY KEY TO CONTINUE");
  PrintAt(1, 1, kErrorBoxAttr, "%|60.60s", line1);
  PrintAt(2, 1, kErrorBoxAttr, "%|60.60s", line2);
  KeyboardRead();
  RestoreRect(0, 0, 4, 62, saved);
  // The shape is set again only when the cursor was visible; it becomes the underline of kind 1,
  // whatever shape it had before.
  if (hidden == 0) SetCursorShape(1);
}

int DrawScrollBar(int top, int bottom, int column, int attr, int position, int total) {
  int length = bottom - top - 1;
  // length is the number of rows strictly between top and bottom, so the track needs at least six.
  if (length - 1 < 5) return 1;
  for (int row = top + 1; row <= bottom - 1; ++row) PutChar(row, column, attr, 0xB1);
  int offset;
  if (position == 1 || total <= 0) {
    offset = 0;
  } else if (position == total) {
    offset = length - 1;
  } else {
    long q = static_cast<long>(position) * 100 / total;
    // The thumb moves in whole percent. Top 2 and bottom 13 give length 10; position 3 of 8 gives
    // q = 37 and offset 10 * 37 * 100 / 10000 = 3, so the thumb lands on row 2 + 4 = 6. Positions
    // 1 and total pin it to the track's ends.
    offset = static_cast<int>(static_cast<long>(length) * q * 100 / 10000);
  }
  PutChar(top + std::min(offset + 1, length), column, attr, 0xDB);
  return 0;
}
