/*
 * Keeps one emulated text-mode video memory and one BIOS video state for the whole program, and
 * hands both to a back end chosen on first use. KOB_SCREEN names terminal or headless; otherwise a
 * terminal on standard output selects the terminal back end. Every public entry calls BackEnd
 * first, so VideoUseBackEnd has set the state up before it is read. The BIOS-style calls only edit
 * memory and state, and the screen changes only through VideoPresent. Row and column queries
 * measure the monitor again, so a resized window appears to the program as a mode change.
 */
#include "platform/video.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Two bytes a cell, character then attribute, row after row at bios.columns cells a row, so the
// layout moves whenever the width changes (see SetColumns).
uint8_t memory[kVideoBytes];
VideoBiosState bios;
const VideoBackEnd* backEnd = nullptr;
// Passed to the back end's present, which draws the full screen when it is set and the console row
// when it is not.
bool fullScreen = false;
// The last size the back end measured; MeasureMonitor compares against it to detect a resize.
int monitorRows = 25;
int monitorColumns = 80;

// Chosen once. An unrecognised KOB_SCREEN value falls through to the isatty test.
const VideoBackEnd* BackEnd() {
  if (backEnd == nullptr) {
    const char* choice = std::getenv("KOB_SCREEN");
    const VideoBackEnd* chosen = &kHeadlessBackEnd;
    if (choice != nullptr && std::strcmp(choice, "terminal") == 0) {
      chosen = &kTerminalBackEnd;
    } else if (choice != nullptr && std::strcmp(choice, "headless") == 0) {
      chosen = &kHeadlessBackEnd;
    } else if (isatty(STDOUT_FILENO)) {
      chosen = &kTerminalBackEnd;
    }
    VideoUseBackEnd(chosen);
  }
  return backEnd;
}

bool IsMonochrome() {
  return BackEnd()->adapter() == VideoAdapter::kMonochrome;
}

// The most rows the adapter shows: a monochrome display and a CGA have 25.
int AdapterRowCap() {
  VideoAdapter adapter = BackEnd()->adapter();
  return (adapter == VideoAdapter::kMonochrome || adapter == VideoAdapter::kCga) ? 25
                                                                                 : kVideoMaxRows;
}

// No bounds check is made here. Example: with 80 columns, row 2 column 3 starts at byte (2*80+3)*2
// = 326.
uint8_t* CellAt(int row, int column) {
  return memory + (row * bios.columns + column) * 2;
}

// Both bounds are inclusive. Each row restarts at CellAt because rows lie bios.columns cells
// apart, not the rectangle's width apart.
void BlankCells(int top, int left, int bottom, int right, uint8_t attr) {
  for (int row = top; row <= bottom; ++row) {
    uint8_t* cell = CellAt(row, left);
    for (int column = left; column <= right; ++column) {
      *cell++ = ' ';
      *cell++ = attr;
    }
  }
}

// The columns of a text mode on the monitor: its own, within what a mode can have.
int ModeColumns() {
  return std::clamp(monitorColumns, kVideoMinColumns, kVideoMaxColumns);
}

// Video memory laid out for `columns` a row: every row keeps its cells from the left,
// cut at the new width or filled with blanks to it.
void SetColumns(int columns) {
  const int before = bios.columns;
  if (columns == before) return;
  const size_t kept = static_cast<size_t>(std::min(before, columns)) * 2;
  // Rows move in place within one buffer, so the order matters. Narrowing copies top down, because
  // each destination lies at or before its source. Widening copies bottom up, so no row is
  // overwritten before it has moved. Example: going from 80 to 132 columns moves row 1 from byte
  // 160 to byte 264.
  if (columns < before) {
    for (int row = 1; row < kVideoMaxRows; ++row) {
      std::memmove(memory + row * columns * 2, memory + row * before * 2, kept);
    }
  } else {
    for (int row = kVideoMaxRows - 1; row >= 0; --row) {
      std::memmove(memory + row * columns * 2, memory + row * before * 2, kept);
    }
  }
  bios.columns = columns;
  // The cells right of the old width still hold bytes of the old layout.
  if (columns > before) BlankCells(0, before, kVideoMaxRows - 1, columns - 1, 0x07);
}

// A resized monitor changes the rows and columns, as an outside program's mode change
// would.
void MeasureMonitor() {
  int rows = 0, columns = 0;
  BackEnd()->measure(&rows, &columns);
  // An unchanged size leaves bios alone, so rows the program set, for example by a font load, last
  // until the window really changes.
  if (rows == monitorRows && columns == monitorColumns) return;
  monitorRows = rows;
  monitorColumns = columns;
  bios.rows = std::clamp(rows, 1, AdapterRowCap());
  bios.cursorRow = std::min(bios.cursorRow, bios.rows - 1);
  SetColumns(ModeColumns());
}

}  // namespace

void VideoUseBackEnd(const VideoBackEnd* back_end) {
  // The previous back end's full screen is closed, then all BIOS state starts again from its
  // defaults.
  if (backEnd != nullptr && fullScreen) backEnd->close();
  fullScreen = false;
  backEnd = back_end;
  bios = VideoBiosState{};
  back_end->measure(&monitorRows, &monitorColumns);
  VideoAdapter adapter = back_end->adapter();
  // VGA keeps the defaults. The other adapters get their own font height and scan lines, and
  // monochrome also gets mode 7 with its 11 to 12 cursor.
  if (adapter == VideoAdapter::kMonochrome) {
    bios.mode = 7;
    bios.cursorStart = 11;
    bios.cursorEnd = 12;
    bios.fontHeight = 14;
    bios.scanLines = 350;
  } else if (adapter == VideoAdapter::kEga) {
    bios.fontHeight = 14;
    bios.scanLines = 350;
  } else if (adapter == VideoAdapter::kCga) {
    bios.fontHeight = 8;
    bios.scanLines = 200;
  }
  bios.rows = std::clamp(monitorRows, 1, AdapterRowCap());
  bios.columns = ModeColumns();
  bios.cursorRow = bios.rows - 1;  // the console's last line, as after a scroll
  // All kVideoMaxRows rows are blanked, not only the visible ones, so rows that later come into
  // view start out blank.
  BlankCells(0, 0, kVideoMaxRows - 1, bios.columns - 1, 0x07);
  KeyboardReset();
}

const VideoBackEnd* VideoActiveBackEnd() {
  return BackEnd();
}

const VideoBiosState& VideoBios() {
  BackEnd();
  return bios;
}

uint8_t* VideoMemory() {
  BackEnd();
  return memory;
}

void VideoPresent() {
  BackEnd()->present(memory, bios, fullScreen);
}

void VideoOpenFullScreen() {
  if (fullScreen) return;
  BackEnd()->open();
  fullScreen = true;
  VideoPresent();
}

void VideoCloseFullScreen() {
  // Pending changes reach the full screen before it closes. close is called even when the screen
  // is not open, which lets the terminal back end leave a raw key mode.
  if (fullScreen) VideoPresent();
  BackEnd()->close();
  fullScreen = false;
}

void VideoClearConsole() {
  if (!fullScreen) BackEnd()->clear_console();
}

bool VideoFullScreenIsOpen() {
  return fullScreen;
}

uint16_t BiosEquipmentWord() {
  // Bits 4-5: 11b monochrome 80x25, 10b colour 80x25; bit 0: diskettes present.
  return IsMonochrome() ? 0x0031 : 0x0021;
}

int BiosDataRows() {
  BackEnd();
  MeasureMonitor();
  return bios.rows;
}

int BiosDataColumns() {
  BackEnd();
  MeasureMonitor();
  return bios.columns;
}

int BiosDataActivePage() {
  BackEnd();
  return bios.page;
}

int VideoGetMode() {
  BackEnd();
  return bios.mode;
}

void VideoSetMode(int mode) {
  BackEnd();
  // Bit 7 asks to keep memory, and the stored mode keeps that bit. Example: 83h is mode 3 with
  // memory kept.
  bool keep = (mode & 0x80) != 0;
  bios.mode = mode;
  int plain = mode & 0x7F;
  // The mode's own font: the adapter's default height for its scan lines.
  bios.fontHeight = bios.scanLines >= 400 ? 16 : bios.scanLines >= 350 ? 14 : 8;
  // The columns stay as they are; the rows go back to 25, or the adapter's cap, whatever the
  // monitor has.
  bios.rows = std::min(25, AdapterRowCap());
  bios.page = 0;
  bios.cursorRow = 0;
  bios.cursorColumn = 0;
  bool mono = plain == 7;
  bios.cursorStart = mono ? 11 : 6;
  bios.cursorEnd = mono ? 12 : 7;
  bios.blink = true;
  if (!keep) BlankCells(0, 0, kVideoMaxRows - 1, bios.columns - 1, 0x07);
}

void VideoSetColumns(int columns) {
  BackEnd();
  SetColumns(std::clamp(columns, kVideoMinColumns, kVideoMaxColumns));
}

void VideoSelectPage(int page) {
  BackEnd();
  bios.page = std::clamp(page, 0, 7);
}

void VideoSetCursorShape(int start, int end) {
  BackEnd();
  // Six bits of the start are kept, so bit 5 (20h) survives; the terminal back end reads that bit
  // as a hidden cursor.
  bios.cursorStart = start & 0x3F;
  bios.cursorEnd = end & 0x1F;
}

void VideoGetCursor(int* row, int* column, int* start, int* end) {
  BackEnd();
  if (row) *row = bios.cursorRow;
  if (column) *column = bios.cursorColumn;
  if (start) *start = bios.cursorStart;
  if (end) *end = bios.cursorEnd;
}

void VideoSetCursor(int row, int column) {
  BackEnd();
  // The BIOS keeps any position; a position off the screen just hides the cursor.
  bios.cursorRow = std::clamp(row, 0, 255);
  bios.cursorColumn = std::clamp(column, 0, 255);
}

void VideoScroll(bool up, int lines, uint8_t attr, int top, int left, int bottom, int right) {
  BackEnd();
  // The window is clipped to the current mode. Zero lines, or at least the window's height, blanks
  // the whole window. Example: scrolling rows 0 to 24 up by 1 moves rows 1..24 to 0..23 and blanks
  // row 24.
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, bios.rows - 1);
  right = std::min(right, bios.columns - 1);
  if (bottom < top || right < left) return;
  int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) {
    BlankCells(top, left, bottom, right, attr);
    return;
  }
  size_t width = static_cast<size_t>(right - left + 1) * 2;
  if (up) {
    // Moving up goes top down and moving down goes bottom up, so each source row is read before it
    // is overwritten.
    for (int row = top; row + lines <= bottom; ++row) {
      std::memmove(CellAt(row, left), CellAt(row + lines, left), width);
    }
    BlankCells(bottom - lines + 1, left, bottom, right, attr);
  } else {
    for (int row = bottom; row - lines >= top; --row) {
      std::memmove(CellAt(row, left), CellAt(row - lines, left), width);
    }
    BlankCells(top, left, top + lines - 1, right, attr);
  }
}

void VideoReadCell(uint8_t* ch, uint8_t* attr) {
  BackEnd();
  // The cursor may be set anywhere up to 255. A read outside video memory gives a grey blank, and
  // a write outside it is dropped.
  if (bios.cursorRow >= kVideoMaxRows || bios.cursorColumn >= bios.columns) {
    *ch = ' ';
    *attr = 0x07;
    return;
  }
  const uint8_t* cell = CellAt(bios.cursorRow, bios.cursorColumn);
  *ch = cell[0];
  *attr = cell[1];
}

void VideoWriteCell(uint8_t ch, uint8_t attr) {
  BackEnd();
  if (bios.cursorRow >= kVideoMaxRows || bios.cursorColumn >= bios.columns) return;
  uint8_t* cell = CellAt(bios.cursorRow, bios.cursorColumn);
  cell[0] = ch;
  cell[1] = attr;
}

void VideoSetBlink(bool blink) {
  BackEnd();
  bios.blink = blink;
}

bool VideoGetBlink() {
  BackEnd();
  return bios.blink;
}

bool VideoEgaInformation() {
  VideoAdapter adapter = BackEnd()->adapter();
  return adapter == VideoAdapter::kEga || adapter == VideoAdapter::kVga;
}

int VideoDisplayCombination() {
  return BackEnd()->adapter() == VideoAdapter::kVga ? 8 : 0;
}

void VideoSelectScanLines(int lines) {
  if (BackEnd()->adapter() != VideoAdapter::kVga) return;
  // Other counts are ignored. The value is used only at the next mode set or font load.
  if (lines == 200 || lines == 350 || lines == 400) bios.scanLines = lines;
}

void VideoLoadRomFont(int height) {
  VideoAdapter adapter = BackEnd()->adapter();
  if (adapter != VideoAdapter::kEga && adapter != VideoAdapter::kVga) return;
  if (height != 8 && height != 14 && height != 16) return;
  bios.fontHeight = height;
  // Example: 400 scan lines with the 8-line font gives 50 rows, before the clamp.
  bios.rows = std::clamp(bios.scanLines / height, 1, kVideoMaxRows);
}

bool VideoMonitorCanShow(int rows) {
  BackEnd();
  MeasureMonitor();
  if (monitorRows >= rows) return true;
  bool grown = backEnd->grow(rows);
  // Saved before measuring again, because MeasureMonitor would take the grown size for a resize
  // and set the rows to it.
  int before = bios.rows;
  MeasureMonitor();
  if (!grown || monitorRows < rows) return false;  // a size seen here is the user's own
  bios.rows = before;  // growing on request is not a change behind the program's back
  return true;
}

bool VideoUseMonitorRows(int rows) {
  BackEnd();
  MeasureMonitor();
  // The request is accepted only when the monitor's rows, capped as the adapter allows, equal it.
  // Example: a 50-row window on a CGA caps to 25, so 25 is accepted and 50 refused.
  if (std::clamp(monitorRows, 1, AdapterRowCap()) != rows) return false;
  bios.rows = rows;
  return true;
}

std::string VideoScreenUnusable() {
  return BackEnd()->unusable();
}

std::string VideoMonitorProblem() {
  BackEnd();
  MeasureMonitor();
  // Judges the monitor, not the current mode.
  if (monitorRows >= 25 && monitorColumns >= kVideoMinColumns) return {};
  return "KOB needs a terminal of at least 80 columns and 25 rows (this one has " +
         std::to_string(monitorColumns) + "x" + std::to_string(monitorRows) + ").";
}
