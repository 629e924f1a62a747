// What a terminal sends for each key, decoded into BIOS keystrokes (ASCII and PC scan
// code). Pure: the terminal back end feeds it the bytes it reads, the headless back end
// the bytes of a typed script. Alt is the Escape prefix: a lone Escape is told apart by
// the caller's short wait (`final`). Ctrl+Enter arrives as a line feed, Ctrl+Space as a
// NUL byte; both keep the BIOS's way of telling them (see ReadKey).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/keyboard.h"

enum class KeyDecode {
  kKey,         // *key holds a keystroke; *used bytes were consumed
  kIgnored,     // *used bytes were a sequence no PC key gives (mouse, focus, unknown)
  kIncomplete,  // the bytes begin a sequence that needs more; nothing consumed
};

// Decodes the key at the start of bytes[0..count). With `final` set no more bytes will
// follow soon, so an unfinished sequence is decided now: a lone ESC is the Esc key,
// ESC and one byte is Alt with that key.
KeyDecode DecodeTerminalKey(const uint8_t* bytes, size_t count, bool final, BiosKeystroke* key,
                            size_t* used);

// The scan code of the key that types an ASCII character (letters, digits, punctuation,
// control characters), as a US keyboard gives it; 0 when there is none.
uint8_t ScanCodeOfChar(uint8_t ascii);
