/*
 * Turns member names into code page 437 text and keeps, per thread, the last UTF-8 name whose
 * conversion lost characters, so that LossyNameOf can give it back for the converted text it
 * became. A conversion clears that memory when its name loses nothing.
 */
#include "archive/member_names.h"

#include "platform/cp437.h"
#include "platform/unicode_names.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The last UTF-8 name whose conversion lost characters, and what it became.
thread_local std::string lossyName;
thread_local std::string lossyConverted;

}  // namespace

bool IsMultiByteUtf8(std::string_view text) {
  bool multiByte = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t start = at;
    if (DecodeUtf8(text, &at) < 0) return false;
    // A name of only one-byte characters gives false, so "README.TXT" keeps its stored bytes.
    multiByte = multiByte || at - start > 1;
  }
  return multiByte;
}

std::string StoredNameText(std::string_view stored) {
  if (IsMultiByteUtf8(stored)) return Utf8NameText(stored);
  // Cleared so that LossyNameOf cannot match an earlier lossy name against this one.
  lossyName.clear();
  return std::string(stored);
}

std::string Utf8NameText(std::string_view utf8) {
  std::string text = Utf8ToCp437(std::string(utf8));
  if (HoldsCharacterOutsideCp437(utf8)) {
    lossyName.assign(utf8);
    lossyConverted = text;
  } else {
    lossyName.clear();  // a clean name is its own host name, whatever it spells
  }
  return text;
}

std::string LossyNameOf(const std::string& converted) {
  return !lossyName.empty() && converted == lossyConverted ? lossyName : std::string();
}

bool ExactUtf8NameText(std::string_view stored, std::string* text) {
  size_t at = 0;
  while (at < stored.size()) {
    int32_t c = DecodeUtf8(stored, &at);
    // Checked before converting, so false leaves both the text and the lossy memory unchanged.
    if (c < 0 || UnicodeToCp437(static_cast<char32_t>(c)) < 0) return false;
  }
  *text = Utf8NameText(stored);
  return true;
}

void AppendUtf16Le(std::string_view bytes, std::string* utf8) {
  const auto unit = [&](size_t i) {
    return static_cast<char32_t>(static_cast<uint8_t>(bytes[i]) |
                                 (static_cast<uint8_t>(bytes[i + 1]) << 8));
  };
  size_t at = 0;
  // An odd trailing byte is dropped.
  while (at + 2 <= bytes.size()) {
    char32_t c = unit(at);
    at += 2;
    // Example: D83Dh, DE00h gives 10000h + (3Dh << 10) + 200h = 1F600h.
    if (c >= 0xD800 && c <= 0xDBFF && at + 2 <= bytes.size() && unit(at) >= 0xDC00 &&
        unit(at) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(at) - 0xDC00);
      at += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(utf8, c);
  }
}
