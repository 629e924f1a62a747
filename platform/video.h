// Text video memory and the video BIOS of the DOS machine (interrupt 10h, the equipment
// word of interrupt 11h and the BIOS data area fields the program reads). The screen
// layer (screen/) is the only caller; it draws into VideoMemory() directly or through the
// BIOS calls below, and the active back end shows what is there:
//   - the terminal back end (platform/terminal_screen.cpp), when standard output is a
//     terminal: ncursesw on the alternate screen, only changed cells sent;
//   - the headless back end (platform/headless_screen.h), for tests: memory only.
// KOB_SCREEN=terminal or KOB_SCREEN=headless chooses explicitly.
//
// The terminal is the monitor; of a terminal taller than 50 rows the top 50 are used.
// The text mode is as wide as the monitor, from 80 to 255 columns (the wide text modes
// of later adapters): video memory holds the rows one after the other, each as many
// cells long as the BIOS's columns. A monitor narrower than 80 columns shows the left
// part of an 80-column mode; of one wider than 255 the left 255 are used.
// Before VideoOpenFullScreen the program is on the normal console: only the row the
// cursor stands on is shown, as a line of the terminal's normal screen (the search
// progress line; key polls show it at most every 10 ms, so call VideoPresent before
// console output follows it). After VideoCloseFullScreen the user's screen is back;
// video memory keeps its contents for the next open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard.h"

constexpr int kVideoMinColumns = 80;
constexpr int kVideoMaxColumns = 255;
constexpr int kVideoMaxRows = 50;
constexpr int kVideoBytes = kVideoMaxColumns * kVideoMaxRows * 2;  // 25,500

// Cell (row, column) lies at byte (row * columns + column) * 2, columns being the BIOS's
// (BiosDataColumns): the code page 437 character, then the attribute. What is written
// here shows at the next VideoPresent; every key read and every key poll presents, so
// drawing code never needs to.
uint8_t* VideoMemory();

// Brings the back end's picture up to date with video memory and the cursor.
void VideoPresent();

// The full screen: the back end takes the terminal (alternate screen, keys in raw mode)
// and shows the whole of video memory; closing gives the user's screen back, and also
// the terminal's normal modes after key polls of the console stage. Both are idempotent.
// The program opens it when the Browser starts and closes it before every child program
// and at exit (an exit handler closes it too, so that no end leaves the terminal raw).
void VideoOpenFullScreen();
void VideoCloseFullScreen();
bool VideoFullScreenIsOpen();

// Clears the console, the terminal's own screen where a child program writes, and puts
// its cursor at the top left, as a program started on a cleared screen expects to find
// it. Only while the full screen is closed (video memory is the full screen's picture;
// clearing it does not reach the console).
void VideoClearConsole();

// Interrupt 11h: the equipment word. Bits 4-5 are 11b for a monochrome display (a
// terminal without colours), 10b for an 80-column colour display.
uint16_t BiosEquipmentWord();

// BIOS data area: rows on screen (byte 84h plus 1), columns (word 4Ah), active display
// page (byte 62h). A resized terminal shows here the next time the rows or columns are
// read, as a mode changed behind the program's back: rows become the terminal's rows, at
// most 50, and columns its columns, 80 to 255. Video memory is laid out again for new
// columns: each row keeps its cells from the left, cut or filled with blanks.
int BiosDataRows();
int BiosDataColumns();
int BiosDataActivePage();

// Interrupt 10h, page 0 throughout.
int VideoGetMode();           // 0Fh: the mode, bit 7 as last set
void VideoSetMode(int mode);  // 00h: mode 3 or 7, columns kept; bit 7 keeps video memory
// The wide text modes: the mode's columns (80 to 255) set, video memory laid out for them
// as after a resize. A monitor narrower than the mode shows its left part.
void VideoSetColumns(int columns);
void VideoSelectPage(int page);                // 05h
void VideoSetCursorShape(int start, int end);  // 01h: start bit 5 hides the cursor
void VideoGetCursor(int* row, int* column, int* start, int* end);  // 03h
void VideoSetCursor(int row, int column);                          // 02h
// 06h (up) and 07h (down): lines 0 blanks the whole rectangle.
void VideoScroll(bool up, int lines, uint8_t attr, int top, int left, int bottom, int right);
void VideoReadCell(uint8_t* ch, uint8_t* attr);  // 08h: the cell under the cursor
void VideoWriteCell(uint8_t ch, uint8_t attr);   // 09h: count 1, the cursor stays
void VideoSetBlink(bool blink);                  // 10h/03h: bit 7 blinks, or bright background
bool VideoGetBlink();
bool VideoEgaInformation();            // 12h/10h: true when BL came back changed
int VideoDisplayCombination();         // 1Ah/00h: active display code, 0 unsupported
void VideoSelectScanLines(int lines);  // 12h/30h: 200, 350 or 400 (VGA only)
void VideoLoadRomFont(int height);     // 11h: 8, 14 or 16; rows = scan lines / height

// The host's part in line modes: true when the monitor shows at least `rows` text rows.
// A terminal with too few rows is asked once to grow (xterm's window resize request)
// and its size read again; the answer is still false when it did not grow.
bool VideoMonitorCanShow(int rows);

// The monitor's own rows as the mode's rows, as a fresh start on it takes them (at most
// 50): how a mode of the terminal's own height, which no line mode has, is set again.
// False, with nothing changed, when that is not `rows` now.
bool VideoUseMonitorRows(int rows);

// Empty when the terminal can take the full screen (80 columns, 25 rows at least),
// otherwise the message to print before the search.
std::string VideoMonitorProblem();

// Empty when the full screen can be driven here; otherwise why not, as a sentence part
// such as "the terminal type dumb cannot move the cursor". A terminal without cursor
// addressing, or no controlling terminal to read keys from, cannot hold the full screen.
std::string VideoScreenUnusable();

// ---- For the back ends and tests ----------------------------------------------------

// The adapter a back end's monitor is.
enum class VideoAdapter { kMonochrome, kCga, kEga, kVga };

// The BIOS's picture of the display, as a back end needs it to show video memory.
struct VideoBiosState {
  int mode = 3;
  int rows = 25;     // text rows of the current mode
  int columns = 80;  // text columns of the current mode, the row stride of video memory
  int cursorRow = 0, cursorColumn = 0;
  int cursorStart = 6, cursorEnd = 7;
  bool blink = true;  // attribute bit 7 blinks (true) or brightens the background
  int scanLines = 400;
  int fontHeight = 16;
  int page = 0;
};
const VideoBiosState& VideoBios();

// One implementation of the screen and keyboard. Every function is required.
struct VideoBackEnd {
  const char* name;
  // Key polls (KeyboardPeek) reach the back end at most this often.
  int poll_interval_ms;
  VideoAdapter (*adapter)();
  // The monitor's size now, in text rows and columns.
  void (*measure)(int* rows, int* columns);
  // Asks the monitor to show `rows` rows; true when it now does.
  bool (*grow)(int rows);
  void (*open)();
  void (*close)();  // also when not open: gives the terminal its normal modes back
  // Clears the console's screen and puts its cursor home (full screen closed).
  void (*clear_console)();
  // Shows video memory: the full screen when open, else the cursor's row on the console.
  void (*present)(const uint8_t* memory, const VideoBiosState& bios, bool full_screen);
  // Waits up to timeout_ms (0 = only look, -1 = forever) for input and pushes what it
  // decodes into the keyboard queue. False when no input can ever come.
  bool (*fetch_keys)(int timeout_ms);
  // Why the full screen cannot be shown on this monitor; empty when it can.
  std::string (*unusable)();
};

extern const VideoBackEnd kTerminalBackEnd;
extern const VideoBackEnd kHeadlessBackEnd;

// Selects a back end and resets the BIOS state to a fresh machine on its monitor (mode 3,
// or 7 on a monochrome monitor; rows from the monitor, at most 50; blank video memory).
// Without a call, the first service used selects by KOB_SCREEN, else by whether standard
// output is a terminal.
void VideoUseBackEnd(const VideoBackEnd* back_end);
const VideoBackEnd* VideoActiveBackEnd();
