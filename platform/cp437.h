// Code page 437, the program's character set, against Unicode and the host's UTF-8.
// Callers: the name map (host names <-> DOS names), the console, the terminal back end
// (glyphs of video memory) and every caller converting text that crosses to the host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The character a code page 437 byte stands for in text: 00h-1Fh and 7Fh are the control
// characters (line feed, form feed, ...), 80h-FFh the accented letters, box drawing and
// symbols.
char32_t Cp437ToUnicode(uint8_t byte);
// The glyph a code page 437 byte shows on the screen: as Cp437ToUnicode, but 01h-1Fh and
// 7Fh are the PC's pictures (smileys, arrows, the house); 00h shows as a blank.
char32_t Cp437Glyph(uint8_t byte);
// The code page 437 byte of a character, text or glyph form; -1 when the code page lacks it.
int UnicodeToCp437(char32_t character);

// Code page 437 <-> UTF-8 for text crossing the boundary (console, list files, messages).
// Control characters pass unchanged; text that is not UTF-8 and characters the code page
// lacks become '_', one for each byte or character.
std::string Cp437ToUtf8(const std::string& text);
std::string Utf8ToCp437(const std::string& text);

// Decodes one UTF-8 character at text[*at], advancing *at; -1 (and one byte consumed)
// where the bytes are not well-formed UTF-8 (overlong forms, surrogates and values past
// 10FFFFh included).
int32_t DecodeUtf8(std::string_view text, size_t* at);
void AppendUtf8(std::string* out, char32_t character);
