#include "screen/format.h"

#include <cstring>

namespace {

// Widths beyond this are taken as this: no field of the program comes near it, and a
// runaway width in a user's list format must not loop for ever.
constexpr int kMaxWidth = 4096;

struct FieldState {
  bool left = false;
  bool centre = false;
  bool zero = false;
  bool thousands = false;
  int width = 0;
  int precision = 0;
  bool isLong = false;
};

int ReadNumber(const char** p) {
  int value = 0;
  while (**p >= '0' && **p <= '9') {
    if (value < kMaxWidth) value = value * 10 + (**p - '0');
    ++*p;
  }
  return value < kMaxWidth ? value : kMaxWidth;
}

// Decimal digits of magnitude into out (no sign), with a comma between groups of three
// when asked. Returns the length. out holds at least 28 characters.
size_t ConvertDecimal(uint64_t magnitude, bool thousands, char* out) {
  char reversed[32];
  size_t n = 0;
  int group = 0;
  do {
    if (thousands && group == 3) {
      reversed[n++] = ',';
      group = 0;
    }
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++group;
  } while (magnitude != 0);
  for (size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// The numeric value of an argument as the conversion reads it: 16 bits without 'l',
// 32 bits with it (64 when the caller's value is 64-bit). Sets negative for 'd' only.
uint64_t NumericMagnitude(const FormatArg& arg, const FieldState& field, bool isSigned,
                          bool* negative) {
  *negative = false;
  if (!field.isLong) {
    if (isSigned) {
      int64_t value = static_cast<int16_t>(arg.bits & 0xFFFF);
      *negative = value < 0;
      return static_cast<uint64_t>(*negative ? -value : value);
    }
    return arg.bits & 0xFFFF;
  }
  if (arg.wide) {
    if (isSigned && static_cast<int64_t>(arg.bits) < 0) {
      *negative = true;
      return 0 - arg.bits;  // also right for the most negative value
    }
    return arg.bits;
  }
  if (isSigned) {
    int64_t value = static_cast<int32_t>(arg.bits & 0xFFFFFFFF);
    *negative = value < 0;
    return static_cast<uint64_t>(*negative ? -value : value);
  }
  return arg.bits & 0xFFFFFFFF;
}

void Emit(FormatSink sink, void* context, char c, int count) {
  for (int i = 0; i < count; ++i) sink(c, context);
}

}  // namespace

void FormatText(FormatSink sink, void* context, const char* format,
                std::span<const FormatArg> args) {
  if (format == nullptr) return;
  size_t next = 0;
  const FormatArg* none = nullptr;
  auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : none; };

  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      sink(*p, context);
      continue;
    }
    ++p;
    FieldState field;
    if (*p == '-') field.left = true, ++p;
    if (*p == '|') field.centre = true, ++p;
    if (*p == '0') field.zero = true, ++p;
    if (*p == ',') field.thousands = true, ++p;
    field.width = ReadNumber(&p);
    if (*p == '.') {
      ++p;
      field.precision = ReadNumber(&p);
    }
    if (*p == 'l' || *p == 'L') field.isLong = true, ++p;
    if (*p == '\0') return;

    char number[40];
    const char* text = number;
    size_t length = 0;
    const char letter = *p;
    if (letter == 'd' || letter == 'u') {
      const FormatArg* arg = take();
      if (arg != nullptr && arg->kind == FormatArg::Kind::kNumber) {
        bool negative = false;
        uint64_t magnitude = NumericMagnitude(*arg, field, letter == 'd', &negative);
        if (negative && field.zero) {
          // The sign goes out first so that the zeros come between it and the digits.
          sink('-', context);
          if (field.width > 0) --field.width;
          negative = false;
        }
        size_t at = 0;
        if (negative) number[at++] = '-';
        length = at + ConvertDecimal(magnitude, field.thousands, number + at);
      }
    } else if (letter == 'c') {
      const FormatArg* arg = take();
      if (arg != nullptr && arg->kind == FormatArg::Kind::kNumber) {
        number[0] = static_cast<char>(arg->bits & 0xFF);
        length = 1;
      }
    } else if (letter == 's') {
      const FormatArg* arg = take();
      if (arg != nullptr && arg->kind == FormatArg::Kind::kText) {
        text = arg->text.data();
        length = arg->text.size();
        if (field.precision > 0 && length > static_cast<size_t>(field.precision)) {
          length = static_cast<size_t>(field.precision);
        }
      }
    } else {
      number[0] = letter;
      length = 1;
    }

    const char fill = field.zero ? '0' : ' ';
    const int pad =
        field.width > static_cast<int>(length) ? field.width - static_cast<int>(length) : 0;
    if (field.centre) {
      Emit(sink, context, fill, pad / 2);
    } else if (!field.left) {
      Emit(sink, context, fill, pad);
    }
    for (size_t i = 0; i < length; ++i) sink(text[i], context);
    if (field.centre) {
      Emit(sink, context, fill, pad - pad / 2);
    } else if (field.left) {
      Emit(sink, context, fill, pad);
    }
  }
}

namespace {

struct BufferSink {
  char* buffer;
  size_t room;  // characters that still fit before the terminating zero
  size_t stored;
};

void PutInBuffer(char c, void* context) {
  auto* sink = static_cast<BufferSink*>(context);
  if (sink->stored < sink->room) sink->buffer[sink->stored++] = c;
}

void PutInString(char c, void* context) {
  static_cast<std::string*>(context)->push_back(c);
}

}  // namespace

size_t FormatToBufferArgs(char* buffer, size_t size, const char* format,
                          std::span<const FormatArg> args) {
  if (buffer == nullptr || size == 0) return 0;
  BufferSink sink{buffer, size - 1, 0};
  FormatText(PutInBuffer, &sink, format, args);
  buffer[sink.stored] = '\0';
  return sink.stored;
}

std::string FormatToStringArgs(const char* format, std::span<const FormatArg> args) {
  std::string out;
  FormatText(PutInString, &out, format, args);
  return out;
}
