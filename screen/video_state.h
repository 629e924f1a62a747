// The screen primitives and keyboard of the text user interface: the display picture
// (cells of character and attribute, VideoState.columns by VideoState.rows), the cursor, and
// the write paths. Every window, menu, prompt and list draws through these; nothing above
// screen/ touches video memory itself.
//
// Order at start-up: GetVideoMode, DetectVideo, DetectMultitasker; afterwards only
// SetTextLines (screen/line_modes.h) changes VideoState.rows.
#pragma once

#include <cstdint>

// The detected display. One instance, gVideoState, owned by screen/video_state.cpp:
// DetectVideo fills it, SetTextLines changes rows and columns, the start-up code may
// replace screenSegment. Everyone else reads it.
struct VideoState {
  int16_t rows = 25;     // text rows on screen
  int16_t columns = 80;  // text columns on screen: 80, or more on a wide terminal
  uint16_t screenSegment = 0xB800;
  bool monoAdapter = false;
  bool colorAdapter = false;
  bool hasEga = false;
  bool hasVga = false;
  bool snowWait = false;    // kept as the CGA's flag: 25 rows and no line modes
  bool useBios = false;     // every cell through the video BIOS
  bool monoCursor = false;  // MONO set: the monochrome cursor scan lines
  bool multitasker = false;
};
extern VideoState gVideoState;

// Display set-up.
void DetectVideo();
int GetVideoMode();  // bit 7 cleared
void SetVideoMode(int mode);
uint16_t DetectMultitasker(uint16_t segment);  // 0: no multitasker
void MultitaskerPause();
int SetBlink(int on);  // 0 done, 1 when the adapter cannot (no EGA or VGA)

// Cursor.
int GetCursor(int* row, int* column);  // 1 when the cursor is hidden
void SetCursor(int row, int column);
void HideCursor();
void SetCursorShape(int kind);  // 9 block, anything else underline

// Clearing and scrolling.
void ClearScreen(int attr);
void ClearRect(int top, int left, int bottom, int right, int attr);
void ClearInterior(int top, int left, int bottom, int right, int attr);
void ScrollRectUp(int top, int left, int bottom, int right, int attr, int lines);
void ScrollRectDown(int top, int left, int bottom, int right, int attr, int lines);

// Writing characters. Writes are not clipped: in direct mode a text that runs past
// the last column continues on the next row (callers keep their text within the row).
void PutString(int row, int column, int attr, const char* text, int count);
void PutText(int row, int column, int attr, const char* text);
void PutChar(int row, int column, int attr, int ch);
void PutCharRun(int row, int column, int attr, int ch, int count);  // wraps, row 0 after last
void PutField(int row, int column, int attr, const char* text, int start, int width);

// Changing attributes; the characters stay.
void SetAttrRun(int row, int column, int attr, int count);
void SetAttrCell(int row, int column, int attr);
void SetAttrColumn(int row, int column, int attr, int count);  // stops at the last row
void GetAttr(int row, int column, int* attr);

// Saving the screen: buffer holds (character, attribute) pairs row by row,
// (bottom - top + 1) * (right - left + 1) * 2 bytes.
void SaveRect(int top, int left, int bottom, int right, uint8_t* buffer);
void RestoreRect(int top, int left, int bottom, int right, const uint8_t* buffer);

// The whole screen as one picture of rows * columns cells (rows 0 to rows - 1, every
// column), for a buffer of rows * columns * 2 bytes. A picture put back on a screen of
// other rows or columns gives back the part that fits, from the top left.
void SaveScreenPicture(int rows, int columns, uint8_t* buffer);
void RestoreScreenPicture(int rows, int columns, const uint8_t* buffer);
