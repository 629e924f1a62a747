// The format engine: every formatted text of the program (console messages, screen
// texts, list lines, strings built in memory) goes through FormatText, which hands each
// output character to a sink. The sinks are FormatToBuffer and FormatToString here,
// ConsolePrint (screen/console_print.h), StreamPrint (screen/stream_print.h) and the
// screen's PrintAt.
//
// A conversion is, in this order: '%', an optional '-' (left-justify), '|' (centre),
// '0' (zero fill), ',' (thousands separators), a width, a precision ('.' and digits), an
// 'l' or 'L' (32-bit argument), and the letter. Flags are recognised only in that order.
//   d  16-bit signed (32-bit with l)      u  16-bit unsigned (32-bit with l)
//   c  the low byte, as one character      s  a string, cut to the precision
//   any other letter: the letter itself, padded ("%%" gives "%", "%3%" gives "  %").
// The precision limits strings only: "%5.5d" is a blank-padded number, never zeros.
// With 'l', an argument of a 64-bit C++ type keeps all 64 bits (sizes and totals are
// 64-bit); any narrower argument is taken as 32 bits, as the program always did.
// A missing argument, or one of the wrong kind (a number for %s, a string for %d),
// converts as empty text. A format that ends inside a conversion ends the output there.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One argument of a formatted print, made from the C++ value the caller passes.
struct FormatArg {
  enum class Kind : uint8_t { kNumber, kText };
  Kind kind = Kind::kText;
  bool wide = false;  // the value came from a 64-bit type
  uint64_t bits = 0;  // the number's two's-complement bits, sign-extended to 64
  std::string_view text;

  template <std::integral T>
  FormatArg(T value)  // NOLINT: implicit on purpose, the engine's arguments
      : kind(Kind::kNumber),
        wide(sizeof(T) > 4),
        bits(static_cast<uint64_t>(
            static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(value))) {}
  template <typename E>
  requires std::is_enum_v<E> FormatArg(E value)  // NOLINT
      : FormatArg(static_cast<std::underlying_type_t<E>>(value)) {}
  FormatArg(const char* value)  // NOLINT: a null pointer prints as empty text
      : text(value ? std::string_view(value) : std::string_view()) {}
  FormatArg(char* value) : FormatArg(static_cast<const char*>(value)) {}  // NOLINT
  FormatArg(const std::string& value) : text(value) {}                    // NOLINT
  FormatArg(std::string_view value) : text(value) {}                      // NOLINT
};

// The sink: receives each output character with the sink's own context.
using FormatSink = void (*)(char c, void* context);

// The engine. Reads `format` up to its NUL and the arguments in order.
void FormatText(FormatSink sink, void* context, const char* format,
                std::span<const FormatArg> args);

// Builds the argument list of a variadic print on the caller's stack.
template <typename... Args>
std::array<FormatArg, sizeof...(Args)> MakeFormatArgs(const Args&... args) {
  return {FormatArg(args)...};
}

// Stores at most size - 1 characters and a terminating zero into buffer; returns the
// number of characters stored (without the zero). The text is cut, never overrun.
size_t FormatToBufferArgs(char* buffer, size_t size, const char* format,
                          std::span<const FormatArg> args);

template <typename... Args>
size_t FormatToBuffer(char* buffer, size_t size, const char* format, const Args&... args) {
  auto list = MakeFormatArgs(args...);
  return FormatToBufferArgs(buffer, size, format, list);
}
// The usual call: a character array, whose size bounds the text.
template <size_t N, typename... Args>
size_t FormatToBuffer(char (&buffer)[N], const char* format, const Args&... args) {
  return FormatToBuffer(buffer, N, format, args...);
}

std::string FormatToStringArgs(const char* format, std::span<const FormatArg> args);

template <typename... Args>
std::string FormatToString(const char* format, const Args&... args) {
  auto list = MakeFormatArgs(args...);
  return FormatToStringArgs(format, list);
}
