// The glyph a PC shows for each of the 256 code page 437 character codes, as Unicode:
// the terminal back end draws video memory with it. Unlike text conversion, the control
// codes have glyphs here (10h is the tag mark ►, 01h the smiling face), as on a PC screen.
#pragma once

#include <cstdint>

// Code 00h shows as a blank; FFh as a no-break space.
char32_t Cp437Glyph(uint8_t code);

// The code page 437 code whose glyph is `glyph`, or -1 when the code page has none.
// Used for typed characters outside ASCII.
int UnicodeToCp437(char32_t glyph);
