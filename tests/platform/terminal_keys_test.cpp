// What terminals send, decoded into BIOS keystrokes: the parts a key script cannot show
// (unfinished sequences, the Escape wait, sequences no PC key gives).
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_keys.h"

namespace {

// Holds the three outputs of one DecodeTerminalKey call: the verdict, how many input bytes it
// consumed, and the keystroke.
struct Decoded {
  KeyDecode result;
  size_t used;
  BiosKeystroke key;
};

// final tells the decoder that no more bytes will follow, because the Escape wait is over. A
// prefix that could still grow is then decoded as it stands instead of being reported as
// kIncomplete.
Decoded Decode(const std::string& bytes, bool final) {
  Decoded d{KeyDecode::kIgnored, 0, {}};
  d.result = DecodeTerminalKey(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), final,
                               &d.key, &d.used);
  return d;
}

// kIncomplete always consumes 0 bytes, so the caller keeps the bytes and tries again once more
// arrive. With final, the same bytes either become a key or are dropped with their count consumed,
// so they cannot stall the input.
TEST(DecodeTerminalKey, UnfinishedSequencesWaitUnlessFinal) {
  struct Case {
    std::string bytes;
    bool final;
    KeyDecode result;
    size_t used;
    int ascii, scan;
  } cases[] = {
      {"\x1b", false, KeyDecode::kIncomplete, 0, 0, 0},
      {"\x1b", true, KeyDecode::kKey, 1, 0x1B, 0x01},  // a lone Escape after the wait
      {"\x1b[", false, KeyDecode::kIncomplete, 0, 0, 0},
      {"\x1b[", true, KeyDecode::kKey, 2, 0, 0x1A},  // Alt+[
      {"\x1b[1;5", false, KeyDecode::kIncomplete, 0, 0, 0},
      {"\x1b[1;5", true, KeyDecode::kIgnored, 5, 0, 0},
      {"\x1b\x1b", false, KeyDecode::kIncomplete, 0, 0, 0},
      {"\x1b\x1b", true, KeyDecode::kKey, 1, 0x1B, 0x01},  // Esc, then Esc again
      {"\x1b\x1b[A", true, KeyDecode::kKey, 4, 0, 0x98},   // Alt+Up
      {"\xc3", false, KeyDecode::kIncomplete, 0, 0, 0},
      {"\xc3", true, KeyDecode::kIgnored, 1, 0, 0},
      {"\xe2\x94\x80", true, KeyDecode::kKey, 3, 0xC4, 0},   // ─ typed: its code page byte
      {"\xe2\x82\xac", true, KeyDecode::kIgnored, 3, 0, 0},  // € is not in code page 437
      {"\x1b[I", true, KeyDecode::kIgnored, 3, 0, 0},        // focus report
      {"\x1b[200~", true, KeyDecode::kIgnored, 6, 0, 0},     // bracketed paste mark
      {"\x1b[M", true, KeyDecode::kIgnored, 3, 0, 0},
      {"ab", false, KeyDecode::kKey, 1, 'a', 0x1E},
      {"\x1b[Z", true, KeyDecode::kKey, 3, 0, 0x0F},  // Shift+Tab
      {"\x1bOM", true, KeyDecode::kKey, 3, 0x0D, 0x1C},
      {"\x1b[2^", true, KeyDecode::kKey, 4, 0, 0x92},  // rxvt Ctrl+Insert
      {"\x1bOa", true, KeyDecode::kKey, 3, 0, 0x8D},   // rxvt Ctrl+Up
  };
  // For "\x1b\x1b" only the first Escape is consumed, and the second is left for the next call.
  // For "ab" each call takes one byte.
  for (const Case& c : cases) {
    Decoded d = Decode(c.bytes, c.final);
    SCOPED_TRACE(testing::Message()
                 << "bytes of length " << c.bytes.size() << ", final " << c.final);
    EXPECT_EQ(d.result, c.result);
    EXPECT_EQ(d.used, c.used);
    // ascii and scan mean something only when a key was produced, so the other verdicts skip them.
    if (c.result == KeyDecode::kKey) {
      EXPECT_EQ(d.key.ascii, c.ascii);
      EXPECT_EQ(d.key.scan, c.scan);
    }
  }
}

// An Escape followed by one of these bytes is already complete, so final makes no difference. Both
// bytes are consumed as a single Alt keystroke.
TEST(DecodeTerminalKey, AltWithSpaceTabAndControlKeysIsOneKeyNeverALoneEsc) {
  struct Case {
    std::string bytes;
    int ascii, scan;
  } cases[] = {
      {"\x1b ", 0x20, 0x39},                   // Alt+Space: ASCII 20h
      {"\x1b\t", 0x00, 0xA5},                  // Alt+Tab: the enhanced keyboard's code
      {"\x1b\x01", 0x01, 0x1E},                // Alt+Ctrl+A
      {"\x1b\x1a", 0x1A, 0x2C},                // Alt+Ctrl+Z
      {"\x1b\n", 0x0A, 0x1C},                  // Alt+Ctrl+Enter
      {std::string("\x1b\0", 2), 0x20, 0x39},  // Alt+Ctrl+Space
      {"\x1b\x1c", 0x1C, 0x2B},                // Alt+Ctrl+backslash
      {"\x1b\r", 0x00, 0x1C},                  // Alt+Enter, as before
      {"\x1b\x7f", 0x00, 0x0E},                // Alt+Backspace, as before
  };
  for (const Case& c : cases) {
    for (bool final : {false, true}) {
      Decoded d = Decode(c.bytes, final);
      SCOPED_TRACE(testing::Message()
                   << "second byte " << int(uint8_t(c.bytes[1])) << ", final " << final);
      EXPECT_EQ(d.result, KeyDecode::kKey);
      EXPECT_EQ(d.used, 2u);
      EXPECT_EQ(d.key.ascii, c.ascii);
      EXPECT_EQ(d.key.scan, c.scan);
      // shift is a bit mask, so only the Alt bit is checked and other bits may also be set.
      EXPECT_TRUE(d.key.shift & kShiftAlt);
    }
  }
}

TEST(DecodeTerminalKey, ModifiersReachTheShiftState) {
  // A NUL byte decodes as Ctrl+Space: it carries the space character and scan code 0x39, not NUL.
  Decoded ctrl_space = Decode(std::string(1, '\0'), false);
  EXPECT_EQ(ctrl_space.key.ascii, ' ');
  EXPECT_EQ(ctrl_space.key.scan, 0x39);
  EXPECT_EQ(ctrl_space.key.shift, kShiftCtrl);
  Decoded space = Decode(" ", false);
  EXPECT_EQ(space.key.shift, 0);
  // In the xterm form "1;m", the modifier value m is 3 for Alt, 2 for Shift and 5 for Ctrl. It
  // sets the shift state and can also change the scan code, as for Shift+F1 and Ctrl+F10.
  Decoded alt_f2 = Decode("\x1b[1;3Q", false);
  EXPECT_EQ(alt_f2.key.shift, kShiftAlt);
  Decoded shift_f1 = Decode("\x1b[1;2P", false);
  EXPECT_EQ(shift_f1.key.scan, 0x54);
  Decoded ctrl_f10 = Decode("\x1b[21;5~", false);
  EXPECT_EQ(ctrl_f10.key.scan, 0x67);
}

}  // namespace
