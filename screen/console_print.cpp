/*
 * Prints formatted text by passing FormatText a sink that writes each character.
 */
#include "screen/console_print.h"

#include "platform/console.h"

namespace {

void PutOnConsole(char c, void*) {
  ConsoleWriteChar(c);
}

}  // namespace

void ConsolePrintArgs(const char* format, std::span<const FormatArg> args) {
  FormatText(PutOnConsole, nullptr, format, args);
}
