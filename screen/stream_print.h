// StreamPrint: formatted text into an open file, for the list lines of kob.lst and the
// printer. The caller owns the handle; each call writes its whole text at once.
#pragma once

#include <span>

#include "platform/files.h"
#include "screen/format.h"

// Returns kDosOk, or the DOS error of the write (a full disk, say).
int StreamPrintArgs(DosHandle stream, const char* format, std::span<const FormatArg> args);

template <typename... Args>
int StreamPrint(DosHandle stream, const char* format, const Args&... args) {
  auto list = MakeFormatArgs(args...);
  return StreamPrintArgs(stream, format, list);
}
