#include "platform/video.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

uint8_t gMemory[kVideoBytes];
VideoBiosState gBios;
const VideoBackEnd* gBackEnd = nullptr;
bool gFullScreen = false;
int gMonitorRows = 25;
int gMonitorColumns = 80;

const VideoBackEnd* BackEnd() {
  if (gBackEnd == nullptr) {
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
  return gBackEnd;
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

void BlankCells(int top, int left, int bottom, int right, uint8_t attr) {
  for (int row = top; row <= bottom; ++row) {
    uint8_t* cell = gMemory + row * kVideoRowBytes + left * 2;
    for (int column = left; column <= right; ++column) {
      *cell++ = ' ';
      *cell++ = attr;
    }
  }
}

// A resized monitor changes the rows, as an outside program's mode change would.
void MeasureMonitor() {
  int rows = 0, columns = 0;
  BackEnd()->measure(&rows, &columns);
  if (rows == gMonitorRows && columns == gMonitorColumns) return;
  gMonitorRows = rows;
  gMonitorColumns = columns;
  gBios.rows = std::clamp(rows, 1, AdapterRowCap());
  gBios.cursor_row = std::min(gBios.cursor_row, gBios.rows - 1);
}

}  // namespace

void VideoUseBackEnd(const VideoBackEnd* back_end) {
  if (gBackEnd != nullptr && gFullScreen) gBackEnd->close();
  gFullScreen = false;
  gBackEnd = back_end;
  gBios = VideoBiosState{};
  back_end->measure(&gMonitorRows, &gMonitorColumns);
  VideoAdapter adapter = back_end->adapter();
  if (adapter == VideoAdapter::kMonochrome) {
    gBios.mode = 7;
    gBios.cursor_start = 11;
    gBios.cursor_end = 12;
    gBios.font_height = 14;
    gBios.scan_lines = 350;
  } else if (adapter == VideoAdapter::kEga) {
    gBios.font_height = 14;
    gBios.scan_lines = 350;
  } else if (adapter == VideoAdapter::kCga) {
    gBios.font_height = 8;
    gBios.scan_lines = 200;
  }
  gBios.rows = std::clamp(gMonitorRows, 1, AdapterRowCap());
  gBios.cursor_row = gBios.rows - 1;  // the console's last line, as after a scroll
  BlankCells(0, 0, kVideoMaxRows - 1, kVideoColumns - 1, 0x07);
  KeyboardReset();
}

const VideoBackEnd* VideoActiveBackEnd() {
  return BackEnd();
}

const VideoBiosState& VideoBios() {
  BackEnd();
  return gBios;
}

uint8_t* VideoMemory() {
  BackEnd();
  return gMemory;
}

void VideoPresent() {
  BackEnd()->present(gMemory, gBios, gFullScreen);
}

void VideoOpenFullScreen() {
  if (gFullScreen) return;
  BackEnd()->open();
  gFullScreen = true;
  VideoPresent();
}

void VideoCloseFullScreen() {
  if (gFullScreen) VideoPresent();
  BackEnd()->close();
  gFullScreen = false;
}

void VideoClearConsole() {
  if (!gFullScreen) BackEnd()->clear_console();
}

bool VideoFullScreenIsOpen() {
  return gFullScreen;
}

uint16_t BiosEquipmentWord() {
  // Bits 4-5: 11b monochrome 80x25, 10b colour 80x25; bit 0: diskettes present.
  return IsMonochrome() ? 0x0031 : 0x0021;
}

int BiosDataRows() {
  BackEnd();
  MeasureMonitor();
  return gBios.rows;
}

int BiosDataColumns() {
  return kVideoColumns;
}

int BiosDataActivePage() {
  BackEnd();
  return gBios.page;
}

int VideoGetMode() {
  BackEnd();
  return gBios.mode;
}

void VideoSetMode(int mode) {
  BackEnd();
  bool keep = (mode & 0x80) != 0;
  gBios.mode = mode;
  int plain = mode & 0x7F;
  // The mode's own font: the adapter's default height for its scan lines.
  gBios.font_height = gBios.scan_lines >= 400 ? 16 : gBios.scan_lines >= 350 ? 14 : 8;
  gBios.rows = std::min(25, AdapterRowCap());
  gBios.page = 0;
  gBios.cursor_row = 0;
  gBios.cursor_column = 0;
  bool mono = plain == 7;
  gBios.cursor_start = mono ? 11 : 6;
  gBios.cursor_end = mono ? 12 : 7;
  gBios.blink = true;
  if (!keep) BlankCells(0, 0, kVideoMaxRows - 1, kVideoColumns - 1, 0x07);
}

void VideoSelectPage(int page) {
  BackEnd();
  gBios.page = std::clamp(page, 0, 7);
}

void VideoSetCursorShape(int start, int end) {
  BackEnd();
  gBios.cursor_start = start & 0x3F;
  gBios.cursor_end = end & 0x1F;
}

void VideoGetCursor(int* row, int* column, int* start, int* end) {
  BackEnd();
  if (row) *row = gBios.cursor_row;
  if (column) *column = gBios.cursor_column;
  if (start) *start = gBios.cursor_start;
  if (end) *end = gBios.cursor_end;
}

void VideoSetCursor(int row, int column) {
  BackEnd();
  // The BIOS keeps any position; a position off the screen just hides the cursor.
  gBios.cursor_row = std::clamp(row, 0, 255);
  gBios.cursor_column = std::clamp(column, 0, 255);
}

void VideoScroll(bool up, int lines, uint8_t attr, int top, int left, int bottom, int right) {
  BackEnd();
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, gBios.rows - 1);
  right = std::min(right, kVideoColumns - 1);
  if (bottom < top || right < left) return;
  int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) {
    BlankCells(top, left, bottom, right, attr);
    return;
  }
  size_t width = static_cast<size_t>(right - left + 1) * 2;
  if (up) {
    for (int row = top; row + lines <= bottom; ++row) {
      std::memmove(gMemory + row * kVideoRowBytes + left * 2,
                   gMemory + (row + lines) * kVideoRowBytes + left * 2, width);
    }
    BlankCells(bottom - lines + 1, left, bottom, right, attr);
  } else {
    for (int row = bottom; row - lines >= top; --row) {
      std::memmove(gMemory + row * kVideoRowBytes + left * 2,
                   gMemory + (row - lines) * kVideoRowBytes + left * 2, width);
    }
    BlankCells(top, left, top + lines - 1, right, attr);
  }
}

void VideoReadCell(uint8_t* ch, uint8_t* attr) {
  BackEnd();
  if (gBios.cursor_row >= kVideoMaxRows || gBios.cursor_column >= kVideoColumns) {
    *ch = ' ';
    *attr = 0x07;
    return;
  }
  const uint8_t* cell = gMemory + gBios.cursor_row * kVideoRowBytes + gBios.cursor_column * 2;
  *ch = cell[0];
  *attr = cell[1];
}

void VideoWriteCell(uint8_t ch, uint8_t attr) {
  BackEnd();
  if (gBios.cursor_row >= kVideoMaxRows || gBios.cursor_column >= kVideoColumns) return;
  uint8_t* cell = gMemory + gBios.cursor_row * kVideoRowBytes + gBios.cursor_column * 2;
  cell[0] = ch;
  cell[1] = attr;
}

void VideoSetBlink(bool blink) {
  BackEnd();
  gBios.blink = blink;
}

bool VideoGetBlink() {
  BackEnd();
  return gBios.blink;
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
  if (lines == 200 || lines == 350 || lines == 400) gBios.scan_lines = lines;
}

void VideoLoadRomFont(int height) {
  VideoAdapter adapter = BackEnd()->adapter();
  if (adapter != VideoAdapter::kEga && adapter != VideoAdapter::kVga) return;
  if (height != 8 && height != 14 && height != 16) return;
  gBios.font_height = height;
  gBios.rows = std::clamp(gBios.scan_lines / height, 1, kVideoMaxRows);
}

bool VideoMonitorCanShow(int rows) {
  BackEnd();
  MeasureMonitor();
  if (gMonitorRows >= rows) return true;
  bool grown = gBackEnd->grow(rows);
  int before = gBios.rows;
  MeasureMonitor();
  gBios.rows = before;  // growing on request is not a change behind the program's back
  return grown && gMonitorRows >= rows;
}

std::string VideoScreenUnusable() {
  return BackEnd()->unusable();
}

std::string VideoMonitorProblem() {
  BackEnd();
  MeasureMonitor();
  if (gMonitorRows >= 25 && gMonitorColumns >= kVideoColumns) return {};
  return "KOB needs a terminal of at least 80 columns and 25 rows (this one has " +
         std::to_string(gMonitorColumns) + "x" + std::to_string(gMonitorRows) + ").";
}
