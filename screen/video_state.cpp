/*
 * Draws and reads the text screen, either straight in video memory or cell by cell through the
 * video BIOS when gVideoState.useBios is set, and each public call picks its path on that flag.
 * DetectVideo fills gVideoState from the BIOS equipment word, the EGA and display-combination
 * queries and the MONO, CGA and BIOS environment variables. The draw calls then read its rows,
 * columns and useBios. Direct addresses use the BIOS's current column count, while the BIOS path's
 * row-end stop and PutCharRun's wrap use gVideoState.columns.
 */
#include "screen/video_state.h"

#include <algorithm>
#include <cstring>

#include "platform/environment.h"
#include "platform/video.h"

VideoState gVideoState;

namespace {

// Video memory holds its rows as wide as the BIOS's columns: a mode changed behind the
// program's back (a resized terminal) moves the rows at once, so every address is made
// with the BIOS's columns of the moment.
int Stride() {
  return VideoBios().columns;
}

uint8_t* CellAt(int row, int column) {
  // Two bytes per cell, character then attribute: row 2, column 5 in an 80-column BIOS mode is
  // byte (2 * 80 + 5) * 2 = 330.
  return VideoMemory() + (row * Stride() + column) * 2;
}

// Direct writes past the end of video memory go nowhere (on a PC they would land in
// other memory); a cell offset is kept inside the 50 rows video memory holds.
bool InMemory(int row, int column) {
  const int stride = Stride();
  int offset = row * stride + column;
  // Only the end of video memory is checked, not the row width, so a column past the row's end
  // passes and addresses a cell on a later row.
  return row >= 0 && column >= 0 && offset < stride * kVideoMaxRows;
}

int LastColumn() {
  // gVideoState's columns, not the BIOS's, mark where the BIOS path stops and where PutCharRun
  // wraps.
  return gVideoState.columns - 1;
}

// The BIOS path moves the cursor; multi-cell operations put it back afterwards.
struct SavedCursor {
  int row, column;
  // Taken at the start of a BIOS-path operation; the destructor puts the cursor back on whichever
  // return leaves the scope.
  SavedCursor() { VideoGetCursor(&row, &column, nullptr, nullptr); }
  ~SavedCursor() { VideoSetCursor(row, column); }
};

void BiosWrite(int row, int column, uint8_t ch, uint8_t attr) {
  VideoSetCursor(row, column);
  VideoWriteCell(ch, attr);
}

uint8_t BiosReadChar(int row, int column, uint8_t* attr) {
  VideoSetCursor(row, column);
  uint8_t ch = 0;
  VideoReadCell(&ch, attr);
  return ch;
}

}  // namespace

void DetectVideo() {
  VideoState& v = gVideoState;
  v.hasEga = false;
  v.snowWait = false;
  v.monoAdapter = false;
  v.colorAdapter = false;
  // Both bits of the equipment word's initial video mode set mean the monochrome adapter, with
  // memory at segment B000h; anything else is taken as colour at B800h.
  if ((BiosEquipmentWord() & 0x30) == 0x30) {
    v.monoAdapter = true;
    v.screenSegment = 0xB000;
  } else {
    v.colorAdapter = true;
    v.screenSegment = 0xB800;
  }
  // Only the first four flags are cleared above; hasVga, monoCursor and useBios are only ever set
  // here, so a second call keeps them set.
  if (VideoEgaInformation()) v.hasEga = true;
  if (v.colorAdapter && !v.hasEga) v.snowWait = true;
  int display = VideoDisplayCombination();
  if (display == 7 || display == 8) v.hasVga = true;
  if (DosGetEnv("MONO")) v.monoCursor = true;
  if (DosGetEnv("CGA")) v.snowWait = true;
  if (DosGetEnv("BIOS")) v.useBios = true;
  // the adapters of 25 rows only still have the monitor's width
  v.rows = static_cast<int16_t>(v.monoAdapter || v.snowWait ? 25 : BiosDataRows());
  v.columns = static_cast<int16_t>(BiosDataColumns());
  // CellAt adds no page offset, so page 0 is made the visible page.
  if (!v.monoAdapter && BiosDataActivePage() != 0) VideoSelectPage(0);
}

int GetVideoMode() {
  return VideoGetMode() & 0x7F;
}

void SetVideoMode(int mode) {
  VideoSetMode(mode);
}

// No multitasker on this machine shadows video memory.
uint16_t DetectMultitasker(uint16_t) {
  // The segment is ignored; 0 means no multitasker.
  return 0;
}

void MultitaskerPause() {}

int SetBlink(int on) {
  if (!gVideoState.hasEga && !gVideoState.hasVga) return 1;
  VideoSetBlink(on != 0);
  return 0;
}

int GetCursor(int* row, int* column) {
  int start = 0;
  VideoGetCursor(row, column, &start, nullptr);
  return (start & 0x20) ? 1 : 0;
}

void SetCursor(int row, int column) {
  VideoSetCursor(row, column);
}

void HideCursor() {
  VideoSetCursorShape(0x26, 7);
}

void SetCursorShape(int kind) {
  bool mono = gVideoState.monoAdapter || gVideoState.monoCursor;
  int bottom = mono ? 11 : 6;
  VideoSetCursorShape(kind == 9 ? 0 : bottom, bottom + 1);
}

void ClearScreen(int attr) {
  // A scroll of zero lines blanks the whole rectangle in attr.
  VideoScroll(true, 0, static_cast<uint8_t>(attr), 0, 0, gVideoState.rows - 1, LastColumn());
  VideoSetCursor(0, 0);
}

void ClearRect(int top, int left, int bottom, int right, int attr) {
  if (bottom < top || right < left) return;
  VideoScroll(true, 0, static_cast<uint8_t>(attr), top, left, bottom, right);
}

void ClearInterior(int top, int left, int bottom, int right, int attr) {
  // One cell in from each edge; a box only two rows or two columns across leaves an empty
  // rectangle, which ClearRect skips.
  ClearRect(top + 1, left + 1, bottom - 1, right - 1, attr);
}

void ScrollRectUp(int top, int left, int bottom, int right, int attr, int lines) {
  if (bottom < top || right < left) return;
  VideoScroll(true, lines, static_cast<uint8_t>(attr), top, left, bottom, right);
}

void ScrollRectDown(int top, int left, int bottom, int right, int attr, int lines) {
  if (bottom < top || right < left) return;
  VideoScroll(false, lines, static_cast<uint8_t>(attr), top, left, bottom, right);
}

void PutString(int row, int column, int attr, const char* text, int count) {
  if (text == nullptr) return;
  if (gVideoState.useBios) {
    SavedCursor saved;
    for (int i = 0; i < count && text[i] != 0; ++i) {
      // The direct path below has no such stop: it checks only that the cell lies in video memory,
      // so a long text goes on to the next row.
      if (column + i > LastColumn()) break;  // the BIOS path stops at the row's end
      BiosWrite(row, column + i, static_cast<uint8_t>(text[i]), static_cast<uint8_t>(attr));
    }
    return;
  }
  for (int i = 0; i < count && text[i] != 0; ++i) {
    if (!InMemory(row, column + i)) break;
    uint8_t* cell = CellAt(row, column + i);
    cell[0] = static_cast<uint8_t>(text[i]);
    cell[1] = static_cast<uint8_t>(attr);
  }
}

void PutText(int row, int column, int attr, const char* text) {
  if (text == nullptr) return;
  PutString(row, column, attr, text, static_cast<int>(std::strlen(text)));
}

void PutChar(int row, int column, int attr, int ch) {
  char one[2] = {static_cast<char>(ch), 0};
  if (ch == 0) {  // a NUL cell is a character like any other here
    // PutString ends at the first zero byte and would draw nothing, so the zero cell is written
    // here on either path.
    if (gVideoState.useBios) {
      SavedCursor saved;
      BiosWrite(row, column, 0, static_cast<uint8_t>(attr));
    } else if (InMemory(row, column)) {
      CellAt(row, column)[0] = 0;
      CellAt(row, column)[1] = static_cast<uint8_t>(attr);
    }
    return;
  }
  PutString(row, column, attr, one, 1);
}

void PutCharRun(int row, int column, int attr, int ch, int count) {
  for (int i = 0; i < count; ++i) {
    PutChar(row, column, attr, ch);
    if (++column > LastColumn()) {
      column = 0;
      // After the last column the run goes on at column 0 of the next row, and after the last row
      // at row 0: on 25 by 80, column 79 of row 24 is followed by row 0, column 0.
      if (++row > gVideoState.rows - 1) row = 0;
    }
  }
}

void PutField(int row, int column, int attr, const char* text, int start, int width) {
  int length = text == nullptr ? 0 : static_cast<int>(std::strlen(text));
  int shown = 0;
  // start counts from 1. With "HELLO", start 2 and width 6, shown is min(6, 4) = 4, so "ELLO" is
  // written and two blanks follow; a start of 0 or past the text blanks the whole width.
  if (start >= 1 && start <= length) {
    shown = std::min(width, length - start + 1);
    PutString(row, column, attr, text + start - 1, shown);
  }
  if (width > shown) PutCharRun(row, column + shown, attr, ' ', width - shown);
}

void SetAttrRun(int row, int column, int attr, int count) {
  if (gVideoState.useBios) {
    SavedCursor saved;
    for (int i = 0; i < count && column + i <= LastColumn(); ++i) {
      uint8_t oldAttr = 0;
      // The BIOS writes character and attribute together, so each character is read and written
      // back with the new attribute.
      uint8_t ch = BiosReadChar(row, column + i, &oldAttr);
      BiosWrite(row, column + i, ch, static_cast<uint8_t>(attr));
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (!InMemory(row, column + i)) break;
    CellAt(row, column + i)[1] = static_cast<uint8_t>(attr);
  }
}

void SetAttrCell(int row, int column, int attr) {
  SetAttrRun(row, column, attr, 1);
}

void SetAttrColumn(int row, int column, int attr, int count) {
  for (int i = 0; i < count && row + i <= gVideoState.rows - 1; ++i) {
    SetAttrRun(row + i, column, attr, 1);
  }
}

void GetAttr(int row, int column, int* attr) {
  if (gVideoState.useBios) {
    SavedCursor saved;
    uint8_t value = 0;
    BiosReadChar(row, column, &value);
    *attr = value;
    return;
  }
  *attr = InMemory(row, column) ? CellAt(row, column)[1] : 0;
}

void SaveRect(int top, int left, int bottom, int right, uint8_t* buffer) {
  if (bottom < top || right < left) return;
  int width = right - left + 1;
  if (gVideoState.useBios) {
    SavedCursor saved;
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        buffer[0] = BiosReadChar(row, column, &buffer[1]);
        buffer += 2;
      }
    }
    return;
  }
  for (int row = top; row <= bottom; ++row, buffer += width * 2) {
    if (!InMemory(row, left) || !InMemory(row, right)) {
      // A row outside video memory is saved as zeros, so the rows after it keep their offsets in
      // the buffer.
      std::memset(buffer, 0, static_cast<size_t>(width) * 2);
      continue;
    }
    std::memcpy(buffer, CellAt(row, left), static_cast<size_t>(width) * 2);
  }
}

void RestoreRect(int top, int left, int bottom, int right, const uint8_t* buffer) {
  if (bottom < top || right < left) return;
  int width = right - left + 1;
  if (gVideoState.useBios) {
    SavedCursor saved;
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        BiosWrite(row, column, buffer[0], buffer[1]);
        buffer += 2;
      }
    }
    return;
  }
  for (int row = top; row <= bottom; ++row, buffer += width * 2) {
    if (!InMemory(row, left) || !InMemory(row, right)) continue;
    std::memcpy(CellAt(row, left), buffer, static_cast<size_t>(width) * 2);
  }
}

void SaveScreenPicture(int rows, int columns, uint8_t* buffer) {
  SaveRect(0, 0, rows - 1, columns - 1, buffer);
}

void RestoreScreenPicture(int rows, int columns, const uint8_t* buffer) {
  // With the same width the picture's rows lie one after another as the screen's do, so one
  // RestoreRect puts back as many rows as the screen now has.
  if (columns == gVideoState.columns) {
    RestoreRect(0, 0, std::min(rows, static_cast<int>(gVideoState.rows)) - 1, columns - 1, buffer);
    return;
  }
  const int shown = std::min(columns, static_cast<int>(gVideoState.columns));
  for (int row = 0; row < rows && row < gVideoState.rows; ++row) {
    // Rows are found by the picture's own width: a 132-column picture on an 80-column screen gives
    // shown 80, and row 3 comes from byte 3 * 132 * 2 = 792, with that row's last 52 cells left
    // out.
    RestoreRect(row, 0, row, shown - 1, buffer + static_cast<size_t>(row) * columns * 2);
  }
}
