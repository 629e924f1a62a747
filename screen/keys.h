// Keys and time for the text user interface. A KeyCode is the character code for
// character keys (1-255), 100h + the scan code for keys that give ASCII 0 (function keys,
// cursor keys, Alt combinations), 10Ah for Ctrl+Enter and 139h for Ctrl+Space.
#pragma once

#include <cstdint>

using KeyCode = int;

// The key codes the screen layer itself uses; the Browser's own keys live with it.
enum : KeyCode {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeySpace = 32,
  kKeyCtrlEnter = 0x10A,
  kKeyCtrlSpace = 0x139,
  kKeyF1 = 0x13B,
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
  kKeyCtrlEnd = 0x175,
  kKeyCtrlHome = 0x177,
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
