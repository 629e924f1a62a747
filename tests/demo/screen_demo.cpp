// A small program that shows the screen layer on the terminal back end, for the
// end-to-end tests (not shipped). Each mode draws one thing and answers keys:
//   keys     shows the KeyCode of every key; Ctrl+X ends
//   glyphs   a window, the tag mark, the shade and every code page 437 character;
//            b switches bit 7 from blinking to bright background
//   menu     the Browser's menu bar; shows the chosen item's key
//   edit     the line editor on "HELLO"; shows the text and the ending key
//   bar      50 lines of list with a bar moved by Up and Down; Esc ends
//   console  the progress line on the normal screen, then "Press any key"
//   rows     shows the rows the BIOS reports after every key; Esc ends
// Every mode ends with exit code 0; a terminal below 80x25 is refused with code 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "browser/browser_menu.h"
#include "platform/console.h"
#include "platform/video.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/line_modes.h"
#include "screen/menu_bar.h"
#include "screen/video_state.h"
#include "screen/windows.h"

namespace {

void StartFullScreen() {
  VideoOpenFullScreen();
  ClearScreen(0x07);
  HideCursor();
}

int ShowKeys() {
  StartFullScreen();
  PutText(0, 0, 0x1F, "KEYS: press keys, Ctrl+X ends");
  int count = 0;
  for (;;) {
    KeyCode key = ReadKey();
    if (key == 0x18) return 0;
    ++count;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%03X", key);
    PrintAt(2, 0, 0x07, "KEY %u: %s  ", count, hex);
  }
}

int ShowGlyphs() {
  StartFullScreen();
  DrawWindow(2, 2, 8, 41, 0x1F, 0x1E, 1, "GLYPHS", "ANY KEY");
  PutChar(4, 4, 0x1F, 0x10);
  PutChar(4, 6, 0x1F, 0xB1);
  PutText(4, 8, 0x1F, "TAG SHADE");
  PutText(6, 4, 0x70, "BLACK ON GREY");
  PutText(6, 20, 0xCE, "BLINK OR BRIGHT");
  for (int code = 0; code < 256; ++code) PutChar(12 + code / 64, code % 64, 0x07, code);
  // Bright text on its own base colour, then text in its own background colour.
  const int kSameColour[] = {0x7F, 0x08, 0x19, 0x2A, 0x3B, 0x4C, 0x5D, 0x6E, 0x77, 0x11};
  for (int i = 0; i < 10; ++i) PutChar(10, 50 + i, kSameColour[i], 'A' + i);
  while (ReadKey() == 'b') SetBlink(0);  // b: bit 7 brightens the background instead
  return 0;
}

int ShowMenu() {
  StartFullScreen();
  PutText(1, 0, 0x07, "Press / for the menu");
  for (;;) {
    KeyCode key = ReadKey();
    if (key == 27) return 0;
    if (key != '/') continue;
    const MenuItem* item = MenuBar(BrowserMenu(), 0x30, 0x0F);
    if (item == nullptr) {
      PutText(20, 0, 0x07, "CHOSEN: NONE    ");
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%03X", item->key);
      PrintAt(20, 0, 0x07, "CHOSEN: %s    ", hex);
    }
  }
}

int ShowEdit() {
  StartFullScreen();
  PutText(4, 10, 0x07, "EDIT:");
  char buffer[21] = "HELLO";
  KeyCode key = EditLine(5, 10, buffer, 20, 0x70, 20);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%03X", key);
  PrintAt(7, 10, 0x07, "RESULT [%s] KEY %s", buffer, hex);
  HideCursor();
  ReadKey();
  return 0;
}

int ShowBar() {
  SetTextLines(50);
  StartFullScreen();
  int rows = gVideoState.rows;
  for (int row = 0; row < rows; ++row) {
    PrintAt(row, 0, 0x1E, "%-4u C:\\SOME\\DIRECTORY\\FILE%04u.TXT   12,345  01-02-93  12:34p", row,
            row);
    PutCharRun(row, 60, 0x1E, ' ', 20);
  }
  int bar = 1;
  SetAttrRun(bar, 0, 0x70, 80);
  for (;;) {
    KeyCode key = ReadKey();
    if (key == 27) return 0;
    int next = bar;
    if (key == kKeyDown && bar < rows - 1) next = bar + 1;
    if (key == kKeyUp && bar > 0) next = bar - 1;
    SetAttrRun(bar, 0, 0x1E, 80);
    SetAttrRun(next, 0, 0x70, 80);
    bar = next;
  }
}

int ShowConsole() {
  ConsoleWrite("Drives to be searched are:C\n");
  int row = 0, column = 0;
  GetCursor(&row, &column);
  PutText(row, 0, 0x07, "SEARCHING DRIVE C, FILES FOUND=");
  PutChar(row, 44, 0x07, 0x10);  // a control code shows as its glyph
  for (int count = 1; count <= 3; ++count) {
    PrintAt(row, 32, 0x07, "%-8u", count);
    KeyWaiting();
  }
  VideoPresent();
  ConsoleWrite("\nPress any key\n");
  KeyCode key = ReadKey();
  ConsoleWrite("Got " + std::to_string(key) + "\n");
  ConsoleFlush();
  return 0;
}

int ShowRows() {
  StartFullScreen();
  for (;;) {
    PrintAt(0, 0, 0x07, "ROWS %u STATE %u   ", GetRowsFromBios(), gVideoState.rows);
    KeyCode key = ReadKey();
    if (key == 27) return 0;
    if (key == '5') SetTextLines(50);
    if (key == '4') SetTextLines(43);
    if (key == '2') SetTextLines(25);
    if (key == 'r' && GetRowsFromBios() != gVideoState.rows) {
      if (SetTextLines(gVideoState.rows) != 0)
        gVideoState.rows = static_cast<int16_t>(GetRowsFromBios());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "keys";
  std::string problem = VideoMonitorProblem();
  if (!problem.empty()) {
    ConsoleWrite(problem + "\n");
    ConsoleFlush();
    return 1;
  }
  GetVideoMode();
  DetectVideo();
  int result = 2;
  if (mode == "keys") result = ShowKeys();
  if (mode == "glyphs") result = ShowGlyphs();
  if (mode == "menu") result = ShowMenu();
  if (mode == "edit") result = ShowEdit();
  if (mode == "bar") result = ShowBar();
  if (mode == "console") result = ShowConsole();
  if (mode == "rows") result = ShowRows();
  VideoCloseFullScreen();
  return result;
}
