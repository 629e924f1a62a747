/*
 * Each dialog copies the screen cells under its box into a stack buffer, draws the box, waits on
 * ReadKey and puts the copied cells back.
 */
#include "screen/dialogs.h"

#include <cstdint>

#include "platform/keyboard.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "screen/windows.h"

namespace {

constexpr int kDialogAttr = 0x0F;

// Rows 5 to 8, columns 1 to 78: the question box and its shadow.
constexpr int kAskTop = 5, kAskLeft = 1, kAskBottom = 8, kAskRight = 78;
// Rows 10 to 13, columns 2 to 70: the message box (no shadow).
constexpr int kMessageTop = 10, kMessageLeft = 2, kMessageBottom = 13, kMessageRight = 70;

// Two bytes per cell: the question area is 4 rows × 78 columns × 2 = 624 bytes, and the message
// area is 4 × 69 × 2 = 552.
constexpr int CellBytes(int top, int left, int bottom, int right) {
  return (bottom - top + 1) * (right - left + 1) * 2;
}

}  // namespace

int AskYesNo(const char* question) {
  uint8_t saved[CellBytes(kAskTop, kAskLeft, kAskBottom, kAskRight)];
  SaveRect(kAskTop, kAskLeft, kAskBottom, kAskRight, saved);
  // The rectangle saved above reaches one row and two columns past this window, the area the kAsk
  // constants give for the box and its shadow.
  DrawWindow(5, 1, 7, 76, kDialogAttr, kDialogAttr, 1, question, nullptr);
  PutText(6, 2, kDialogAttr, "Enter Y or N==>");
  // The answer stays 1 (no) unless a y or Y is read.
  int answer = 1;
  for (;;) {
    const KeyCode key = ReadKey();
    if (key == 'y' || key == 'Y') {
      answer = 0;
      break;
    }
    if (key == 'n' || key == 'N') break;
    // Checked after every key that is neither yes nor no.
    if (KeyboardInputEnded()) break;  // no answer can ever come: no
  }
  RestoreRect(kAskTop, kAskLeft, kAskBottom, kAskRight, saved);
  return answer;
}

void ShowMessage(const char* line1, const char* line2) {
  uint8_t saved[CellBytes(kMessageTop, kMessageLeft, kMessageBottom, kMessageRight)];
  SaveRect(kMessageTop, kMessageLeft, kMessageBottom, kMessageRight, saved);
  DrawWindow(kMessageTop, kMessageLeft, kMessageBottom, kMessageRight, kDialogAttr, kDialogAttr, 0,
             nullptr, "PRESS ANY KEY TO CONTIUNE");
  // "%-60.60s" cuts each line to 60 characters and pads shorter ones with blanks to 60.
  if (line1 != nullptr) PrintAt(11, 3, kDialogAttr, "%-60.60s", line1);
  if (line2 != nullptr) PrintAt(12, 3, kDialogAttr, "%-60.60s", line2);
  // Any key closes the box; which key it was is not used.
  ReadKey();
  RestoreRect(kMessageTop, kMessageLeft, kMessageBottom, kMessageRight, saved);
}
