// Keys and time for the text user interface. A KeyCode is the character code for
// character keys (1-255), 100h + the scan code for keys that give ASCII 0 (function keys,
// cursor keys, Alt combinations), 10Ah for Ctrl+Enter and 139h for Ctrl+Space.
#pragma once

#include <cstdint>

using KeyCode = int;

// The named keys: Ctrl letters are their control codes, Alt combinations and function keys
// 100h + the scan code.
enum : KeyCode {
  kKeyCtrlA = 0x01,
  kKeyCtrlC = 0x03,
  kKeyCtrlD = 0x04,
  kKeyCtrlG = 0x07,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyCtrlO = 0x0F,
  kKeyCtrlP = 0x10,
  kKeyCtrlR = 0x12,
  kKeyCtrlT = 0x14,
  kKeyCtrlU = 0x15,
  kKeyCtrlV = 0x16,
  kKeyEsc = 27,
  kKeySpace = 32,
  kKeyCtrlEnter = 0x10A,
  kKeyAltQ = 0x110,
  kKeyAltW = 0x111,
  kKeyAltE = 0x112,
  kKeyAltT = 0x114,
  kKeyAltI = 0x117,
  kKeyAltO = 0x118,
  kKeyAltP = 0x119,
  kKeyAltA = 0x11E,
  kKeyAltS = 0x11F,
  kKeyAltD = 0x120,
  kKeyAltL = 0x126,
  kKeyAltZ = 0x12C,
  kKeyAltX = 0x12D,
  kKeyAltC = 0x12E,
  kKeyAltV = 0x12F,
  kKeyCtrlSpace = 0x139,
  kKeyF1 = 0x13B,
  kKeyF2 = 0x13C,
  kKeyF3 = 0x13D,
  kKeyF8 = 0x142,
  kKeyF9 = 0x143,
  kKeyF10 = 0x144,
  kKeyHome = 0x147,
  kKeyUp = 0x148,
  kKeyPgUp = 0x149,
  kKeyLeft = 0x14B,
  kKeyRight = 0x14D,
  kKeyEnd = 0x14F,
  kKeyDown = 0x150,
  kKeyPgDn = 0x151,
  kKeyInsert = 0x152,
  kKeyDelete = 0x153,
  kKeyAltF2 = 0x169,
  kKeyAltF3 = 0x16A,
  kKeyAltF4 = 0x16B,
  kKeyAltF5 = 0x16C,
  kKeyCtrlLeft = 0x173,
  kKeyCtrlRight = 0x174,
  kKeyCtrlEnd = 0x175,
  kKeyCtrlHome = 0x177,
  kKeyAlt2 = 0x179,
  kKeyAlt4 = 0x17B,
  kKeyAlt5 = 0x17C,
};

// Waits for one key and returns its KeyCode (the screen is brought up to date first).
KeyCode ReadKey();

// True when a key is waiting; it stays for ReadKey. Cheap enough to ask for every file
// of a search.
bool KeyWaiting();

// Waits up to `hundredths` hundredths of a second for a key; true when one is waiting
// (it stays for ReadKey) or when no key can ever come. A resized terminal ends the wait
// early, so that a caller watching the rows sees the change at once.
bool KeyArrives(int hundredths);

// Upper-cases `set` in place, then reads keys until one whose ASCII character, upper-
// cased, is in the set; keys with ASCII 0 are ignored. Stores that character in *out
// (27 when the keyboard has no more input at all, so that no caller waits forever).
void WaitKeyInSet(char* out, char* set);

// Discards every key waiting.
void FlushKeys();

// Waits until at least `count` hundredths of a second have passed by the DOS clock.
void Delay(int count);
// Hundredths from `start` to `now` (both since midnight), across one midnight.
int32_t HundredthsBetween(int32_t start, int32_t now);

// 1 stores the time of day (hundredths since midnight) as the start, 2 as the end, both
// returning 0; 3 returns the hundredths from start to end (across midnight too).
int32_t Stopwatch(int kind);
