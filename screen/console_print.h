// ConsolePrint: formatted text on the DOS console, for the messages printed before the
// full screen opens and after it closes (configuration errors, drive messages, the
// table warnings, "No files found."). A line feed ends a line as the console does.
#pragma once

#include <span>

#include "screen/format.h"

void ConsolePrintArgs(const char* format, std::span<const FormatArg> args);

template <typename... Args>
void ConsolePrint(const char* format, const Args&... args) {
  auto list = MakeFormatArgs(args...);
  ConsolePrintArgs(format, list);
}
