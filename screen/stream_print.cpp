/*
 * Formats the arguments into one string and writes it with one DosWrite; a short write counts as
 * kDosDiskFull.
 */
#include "screen/stream_print.h"

#include <string>

int StreamPrintArgs(DosHandle stream, const char* format, std::span<const FormatArg> args) {
  const std::string text = FormatToStringArgs(format, args);
  size_t done = 0;
  const int error = DosWrite(stream, text.data(), text.size(), &done);
  if (error != kDosOk) return error;
  return done == text.size() ? kDosOk : kDosDiskFull;
}
