#include "platform/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, EveryByteSurvivesTheRoundTripThroughUtf8) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << "byte " << byte;
    // The screen's glyph of a byte maps back to the same byte.
    if (byte > 0) {
      EXPECT_EQ(UnicodeToCp437(Cp437Glyph(static_cast<uint8_t>(byte))), byte);
    }
  }
}

TEST(Cp437, ConvertsKnownCharactersAndReplacesTheRest) {
  struct Case {
    std::string utf8, cp437;
  } cases[] = {
      {"caf\xC3\xA9", "caf\x82"},                // é
      {"\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},  // box drawing
      {"\xC3\x9F\xCE\xB2", "\xE1\xE1"},          // sharp s and beta share a cell
      {"\xE4\xB8\xAD", "_"},                     // a character the code page lacks
      {"a\xFF"
       "b",
       "a_b"},                       // not UTF-8
      {"\xC0\xAF", "__"},            // overlong form
      {"\xED\xA0\x80", "___"},       // a surrogate
      {"\xE2\x98\xBA", "\x01"},      // the smiley glyph
      {"line\r\n\f", "line\r\n\f"},  // control characters pass
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
  EXPECT_EQ(Cp437ToUtf8("\x82t\xE9"), "\xC3\xA9t\xCE\x98");
}
