#include "platform/terminal_keys.h"

#include "platform/ascii.h"
#include "platform/cp437.h"

namespace {

constexpr uint8_t kEsc = 0x1B;

// Scan codes of a US keyboard for 20h-7Eh, by character.
constexpr uint8_t kPrintableScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// Keys that give ASCII 0 on a PC, with their scan codes plain, with Shift, Ctrl and Alt.
enum class Special { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };
struct SpecialScans {
  uint8_t plain, shift, ctrl, alt;
};
constexpr SpecialScans kSpecialScans[] = {
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
};

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
uint8_t ShiftFromModifier(int modifier) {
  if (modifier < 2) return 0;
  int bits = modifier - 1;
  uint8_t shift = 0;
  if (bits & 1) shift |= kShiftLeft;
  if (bits & (2 | 8)) shift |= kShiftAlt;
  if (bits & 4) shift |= kShiftCtrl;
  return shift;
}

BiosKeystroke SpecialKey(Special which, uint8_t shift) {
  const SpecialScans& s = kSpecialScans[static_cast<int>(which)];
  uint8_t scan = (shift & kShiftAlt)    ? s.alt
                 : (shift & kShiftCtrl) ? s.ctrl
                 : (shift & kShiftLeft) ? s.shift
                                        : s.plain;
  return {0, scan, shift};
}

// Function key n (1-12).
BiosKeystroke FunctionKey(int n, uint8_t shift) {
  uint8_t scan;
  if (n <= 10) {
    int base = (shift & kShiftAlt)    ? 0x68
               : (shift & kShiftCtrl) ? 0x5E
               : (shift & kShiftLeft) ? 0x54
                                      : 0x3B;
    scan = static_cast<uint8_t>(base + n - 1);
  } else {
    int base = (shift & kShiftAlt)    ? 0x8B
               : (shift & kShiftCtrl) ? 0x89
               : (shift & kShiftLeft) ? 0x87
                                      : 0x85;
    scan = static_cast<uint8_t>(base + n - 11);
  }
  return {0, scan, shift};
}

// The key of a "CSI n ~" sequence (also rxvt's ^ $ @ endings); false when unknown.
bool TildeKey(int n, uint8_t shift, BiosKeystroke* key) {
  switch (n) {
    case 1:
    case 7:
      *key = SpecialKey(Special::kHome, shift);
      return true;
    case 2:
      *key = SpecialKey(Special::kIns, shift);
      return true;
    case 3:
      *key = SpecialKey(Special::kDel, shift);
      return true;
    case 4:
    case 8:
      *key = SpecialKey(Special::kEnd, shift);
      return true;
    case 5:
      *key = SpecialKey(Special::kPgUp, shift);
      return true;
    case 6:
      *key = SpecialKey(Special::kPgDn, shift);
      return true;
    default:
      break;
  }
  static constexpr int kFunction[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i) {
    if (kFunction[i] == n) {
      *key = FunctionKey(i + 1, shift);
      return true;
    }
  }
  return false;
}

// The key named by the final letter of a CSI or SS3 sequence; false when unknown.
bool LetterKey(uint8_t letter, uint8_t shift, BiosKeystroke* key) {
  switch (letter) {
    case 'A':
      *key = SpecialKey(Special::kUp, shift);
      return true;
    case 'B':
      *key = SpecialKey(Special::kDown, shift);
      return true;
    case 'C':
      *key = SpecialKey(Special::kRight, shift);
      return true;
    case 'D':
      *key = SpecialKey(Special::kLeft, shift);
      return true;
    case 'H':
      *key = SpecialKey(Special::kHome, shift);
      return true;
    case 'F':
      *key = SpecialKey(Special::kEnd, shift);
      return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      *key = FunctionKey(letter - 'P' + 1, shift);
      return true;
    case 'Z':  // back tab
      *key = {0, 0x0F, static_cast<uint8_t>(shift | kShiftLeft)};
      return true;
    default:
      return false;
  }
}

// rxvt's Shift and Ctrl cursor keys: CSI a-d (Shift) and SS3 a-d (Ctrl).
bool RxvtArrow(uint8_t letter, uint8_t shift, BiosKeystroke* key) {
  if (letter < 'a' || letter > 'd') return false;
  return LetterKey(static_cast<uint8_t>(AsciiUpper(static_cast<char>(letter))), shift, key);
}

// The keystroke of a single byte below 80h (no Escape prefix).
BiosKeystroke ByteKey(uint8_t b) {
  switch (b) {
    case 0x00:  // Ctrl+Space; Ctrl+@ sends the same byte
      return {0x20, 0x39, kShiftCtrl};
    case 0x08:
    case 0x7F:  // Backspace, whichever byte the terminal uses for it
      return {0x08, 0x0E, 0};
    case 0x09:
      return {0x09, 0x0F, 0};
    case 0x0A:  // Ctrl+Enter: the PC gives a line feed with Enter's scan code
      return {0x0A, 0x1C, kShiftCtrl};
    case 0x0D:
      return {0x0D, 0x1C, 0};
    case kEsc:
      return {kEsc, 0x01, 0};
    default:
      break;
  }
  if (b < 0x20) {
    uint8_t scan = (b >= 1 && b <= 26) ? kPrintableScan['a' + b - 1 - 0x20] : 0;
    if (b == 0x1C) scan = 0x2B;
    if (b == 0x1D) scan = 0x1B;
    if (b == 0x1E) scan = 0x07;
    if (b == 0x1F) scan = 0x0C;
    return {b, scan, kShiftCtrl};
  }
  return {b, ScanCodeOfChar(b), 0};
}

// Alt with a character key: ASCII 0 and the key's own scan code, except the digit row,
// which has scan codes of its own with Alt (78h for 1 ... 81h for 0, 82h, 83h for - =).
bool AltKey(uint8_t b, BiosKeystroke* key) {
  uint8_t scan = 0;
  if (b >= '1' && b <= '9') {
    scan = static_cast<uint8_t>(0x78 + b - '1');
  } else if (b == '0') {
    scan = 0x81;
  } else if (b == '-') {
    scan = 0x82;
  } else if (b == '=') {
    scan = 0x83;
  } else if (b == 0x7F || b == 0x08) {
    scan = 0x0E;
  } else if (b == 0x0D) {
    scan = 0x1C;
  } else if (b > 0x20 && b < 0x7F) {
    scan = ScanCodeOfChar(b);
  }
  if (scan == 0) return false;
  *key = {0, scan, kShiftAlt};
  return true;
}

// CSI (ESC [) or SS3 (ESC O) at bytes[start]: parameters, then the final byte.
KeyDecode DecodeSequence(const uint8_t* bytes, size_t count, size_t start, bool ss3, uint8_t alt,
                         BiosKeystroke* key, size_t* used) {
  size_t i = start;
  // The Linux console's F1-F5: CSI [ A-E.
  if (!ss3 && i < count && bytes[i] == '[') {
    if (i + 1 >= count) return KeyDecode::kIncomplete;
    *used = i + 2;
    uint8_t letter = bytes[i + 1];
    if (letter >= 'A' && letter <= 'E') {
      *key = FunctionKey(letter - 'A' + 1, alt);
      return KeyDecode::kKey;
    }
    return KeyDecode::kIgnored;
  }
  int params[4] = {0, 0, 0, 0};
  int n = 0;
  bool any = false;
  for (; i < count; ++i) {
    uint8_t b = bytes[i];
    if (b >= '0' && b <= '9') {
      if (params[n] < 10000) params[n] = params[n] * 10 + (b - '0');
      any = true;
    } else if (b == ';' || b == ':') {
      if (n < 3) ++n;
    } else if (b == '<' || b == '=' || b == '>' || b == '?' ||
               (b >= 0x20 && b <= 0x2F && b != '$')) {
      // private markers and intermediates: part of sequences no key sends
    } else {
      break;
    }
  }
  if (i >= count) return KeyDecode::kIncomplete;
  uint8_t final = bytes[i];
  *used = i + 1;
  if (final < 0x40 && final != '$') return KeyDecode::kIgnored;
  uint8_t shift = static_cast<uint8_t>(ShiftFromModifier(params[1]) | alt);
  if (ss3 && any && n == 0) shift |= ShiftFromModifier(params[0]);  // old xterm: SS3 5 A
  bool known = false;
  switch (final) {
    case '~':
      known = TildeKey(params[0], shift, key);
      break;
    case '^':
      known = TildeKey(params[0], static_cast<uint8_t>(shift | kShiftCtrl), key);
      break;
    case '$':
      known = TildeKey(params[0], static_cast<uint8_t>(shift | kShiftLeft), key);
      break;
    case '@':
      known = TildeKey(params[0], static_cast<uint8_t>(shift | kShiftCtrl | kShiftLeft), key);
      break;
    default:
      if (ss3 && final == 'M') {
        *key = {0x0D, 0x1C, shift};  // keypad Enter
        known = true;
      } else if (ss3 && final >= 'j' && final <= 'y') {
        static constexpr char kKeypad[] = "*+,-./0123456789";
        uint8_t c = static_cast<uint8_t>(kKeypad[final - 'j']);
        *key = {c, ScanCodeOfChar(c), 0};
        known = true;
      } else if (final >= 'a' && final <= 'd') {
        known =
            RxvtArrow(final, static_cast<uint8_t>(shift | (ss3 ? kShiftCtrl : kShiftLeft)), key);
      } else {
        known = LetterKey(final, shift, key);
      }
      break;
  }
  return known ? KeyDecode::kKey : KeyDecode::kIgnored;
}

// A UTF-8 sequence starting at bytes[0] (>= 80h): the code page 437 character it names.
KeyDecode DecodeUtf8(const uint8_t* bytes, size_t count, bool final, BiosKeystroke* key,
                     size_t* used) {
  uint8_t lead = bytes[0];
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4) {
    *used = 1;
    return KeyDecode::kIgnored;
  }
  char32_t glyph = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if (k >= count) {
      if (final) {
        *used = k;
        return KeyDecode::kIgnored;
      }
      return KeyDecode::kIncomplete;
    }
    if ((bytes[k] & 0xC0) != 0x80) {
      *used = k;
      return KeyDecode::kIgnored;
    }
    glyph = (glyph << 6) | (bytes[k] & 0x3F);
  }
  *used = length;
  int code = UnicodeToCp437(glyph);
  if (code < 0x80) return KeyDecode::kIgnored;
  *key = {static_cast<uint8_t>(code), 0, 0};
  return KeyDecode::kKey;
}

}  // namespace

uint8_t ScanCodeOfChar(uint8_t ascii) {
  if (ascii >= 0x20 && ascii < 0x7F) return kPrintableScan[ascii - 0x20];
  if (ascii == 0x08 || ascii == 0x7F) return 0x0E;
  if (ascii == 0x09) return 0x0F;
  if (ascii == 0x0A || ascii == 0x0D) return 0x1C;
  if (ascii == kEsc) return 0x01;
  if (ascii >= 1 && ascii <= 26) return kPrintableScan['a' + ascii - 1 - 0x20];
  return 0;
}

KeyDecode DecodeTerminalKey(const uint8_t* bytes, size_t count, bool final, BiosKeystroke* key,
                            size_t* used) {
  *used = 0;
  if (count == 0) return KeyDecode::kIncomplete;
  uint8_t b = bytes[0];
  if (b >= 0x80) return DecodeUtf8(bytes, count, final, key, used);
  if (b != kEsc) {
    *key = ByteKey(b);
    *used = 1;
    return KeyDecode::kKey;
  }
  // Escape: a lone Esc, Alt with a key, or a sequence (possibly Alt-prefixed).
  if (count == 1) {
    if (!final) return KeyDecode::kIncomplete;
    *key = ByteKey(kEsc);
    *used = 1;
    return KeyDecode::kKey;
  }
  size_t start = 1;
  uint8_t alt = 0;
  if (bytes[1] == kEsc && count > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
    start = 2;  // ESC before a sequence: Alt with that key
    alt = kShiftAlt;
  } else if (bytes[1] == kEsc && count == 2 && !final) {
    return KeyDecode::kIncomplete;
  }
  uint8_t next = bytes[start];
  if (next == '[' || next == 'O') {
    if (count == start + 1) {
      if (!final) return KeyDecode::kIncomplete;
      if (alt == 0 && AltKey(next, key)) {  // nothing followed: Alt+[ or Alt+O
        *used = 2;
        return KeyDecode::kKey;
      }
    }
    KeyDecode result = DecodeSequence(bytes, count, start + 1, next == 'O', alt, key, used);
    if (result == KeyDecode::kIncomplete && final) {
      *used = count;
      return KeyDecode::kIgnored;
    }
    return result;
  }
  if (AltKey(next, key)) {
    *used = 2;
    return KeyDecode::kKey;
  }
  // Alt held with Space, Tab or a Ctrl key: what the PC keyboard gives for them, with
  // Alt in the shift state, never a stray Esc before the key. Alt+Space keeps its ASCII
  // 20h; Alt+Tab is the enhanced keyboard's 00h/A5h; Alt with a Ctrl key is that key.
  if (next == ' ' || (next < 0x20 && next != kEsc)) {
    if (next == ' ') {
      *key = {0x20, 0x39, kShiftAlt};
    } else if (next == 0x09) {
      *key = {0, 0xA5, kShiftAlt};
    } else {
      *key = ByteKey(next);
      key->shift |= kShiftAlt;
    }
    *used = 2;
    return KeyDecode::kKey;
  }
  // ESC followed by another ESC: the Esc key alone; the next one is a key of its own.
  *key = ByteKey(kEsc);
  *used = 1;
  return KeyDecode::kKey;
}
