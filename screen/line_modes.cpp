#include "screen/line_modes.h"

#include "platform/video.h"
#include "screen/video_state.h"

namespace {

struct LineModeSettings {
  int rows;        // what the mode shows
  int scanLines;   // VGA only; 0 = not set
  int fontHeight;  // the ROM font loaded
  int cursorStart, cursorEnd;
};

LineModeSettings SettingsFor(int lines, bool vga) {
  if (vga) {
    if (lines == 50) return {50, 400, 8, 6, 7};
    if (lines == 43) return {43, 350, 8, 6, 7};
    return {25, 400, 16, 6, 7};
  }
  // An EGA cannot show 50 lines: asking for 50 gives 25.
  if (lines == 43) return {43, 0, 8, 5, 7};
  return {25, 0, 14, 11, 13};
}

}  // namespace

int SetTextLines(int lines) {
  const VideoState& v = gVideoState;
  if (v.monoAdapter || v.snowWait || (!v.hasEga && !v.hasVga)) return 1;
  bool keep = false;
  if (lines > 100) {
    lines -= 100;
    keep = true;
  }
  LineModeSettings settings = SettingsFor(lines, v.hasVga);
  if (!VideoMonitorCanShow(settings.rows)) return 1;
  // A count no line mode has is the terminal's own height (a fresh start on it, or a
  // resize, gave the program those rows): the 25-line mode stretched to it again while
  // the terminal still has it, else the 25-line mode.
  const bool own = lines != 25 && lines != 43 && lines != 50;

  int row = 0, column = 0;
  VideoGetCursor(&row, &column, nullptr, nullptr);
  if (row >= (own ? lines : settings.rows)) {  // a cursor below the new last row goes home
    row = 0;
    column = 0;
  }
  if (settings.scanLines != 0) VideoSelectScanLines(settings.scanLines);
  VideoSetMode(keep ? 0x83 : 0x03);
  VideoLoadRomFont(settings.fontHeight);
  if (own && !VideoUseMonitorRows(lines) && row >= settings.rows) row = column = 0;
  VideoSetCursorShape(settings.cursorStart, settings.cursorEnd);
  gVideoState.rows = static_cast<int16_t>(BiosDataRows());
  gVideoState.columns = static_cast<int16_t>(BiosDataColumns());
  if (keep) VideoSetCursor(row, column);
  return 0;
}

int GetRowsFromBios() {
  return BiosDataRows();
}

int UseRowsFromBios() {
  gVideoState.rows = static_cast<int16_t>(BiosDataRows());
  gVideoState.columns = static_cast<int16_t>(BiosDataColumns());
  return gVideoState.rows;
}

int GetColumnsFromBios() {
  return BiosDataColumns();
}

int UseColumnsFromBios() {
  gVideoState.columns = static_cast<int16_t>(BiosDataColumns());
  return gVideoState.columns;
}

int SetTextColumns(int columns) {
  VideoSetColumns(columns);
  return UseColumnsFromBios();
}
