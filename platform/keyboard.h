// The keyboard BIOS of the DOS machine (interrupt 16h): a queue of keystrokes, each an
// ASCII character and a PC scan code, and the shift state. The active back end fills the
// queue: the terminal decodes what the terminal sends, the headless back end plays a
// script. The program reads keys through ReadKey (screen/keys.h), not from here.
#pragma once

#include <cstdint>

// One keystroke as interrupt 16h function 00h returns it. shift holds the shift-state
// bits that were down with this key when the back end could learn them (terminals tell
// Ctrl only through the key itself, so most keys carry none).
struct BiosKeystroke {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  uint8_t shift = 0;
};

// Shift-state bits of function 02h.
enum : uint8_t {
  kShiftRight = 0x01,
  kShiftLeft = 0x02,
  kShiftCtrl = 0x04,
  kShiftAlt = 0x08,
};

// Function 00h: waits for a keystroke and removes it. When no key can ever come (the
// headless script is used up, the terminal's input has ended) it returns Esc, so that
// every dialog ends instead of waiting forever.
BiosKeystroke KeyboardRead();

// True once a read found that no key can ever come (see KeyboardRead).
bool KeyboardInputEnded();

// Function 01h: true when a keystroke is waiting (it stays in the queue). Cheap enough
// to call for every file of a search: the back end's input is polled at most every few
// milliseconds, and the screen is brought up to date at the same time.
bool KeyboardPeek(BiosKeystroke* key = nullptr);

// Waits up to timeout_ms for a keystroke (the screen is brought up to date first);
// true when one is waiting (it stays in the queue) or when no key can ever come, so that
// the next read ends at once. A resized terminal ends the wait early.
bool KeyboardWait(int timeout_ms);

// Function 02h: the shift state of the last keystroke read.
uint8_t KeyboardShiftFlags();

// For the back ends: appends a keystroke to the queue (the queue holds 64).
void KeyboardPush(const BiosKeystroke& key);
// For the back ends and tests: empties the queue and the shift state.
void KeyboardReset();
