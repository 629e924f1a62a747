#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/dos_types.h"

namespace {

// Owned here: code page 437 text waiting for standard output, behind host text that is
// ready to go out as it stands.
struct ConsoleBuffer {
  std::string pending;
  std::string ready;
  int handle = 1;
  int writeError[3] = {0, 0, 0};  // per handle: the DOS error of the first failed write
};
// The buffer is flushed at exit; the hook is set after the buffer exists, so that it runs
// before the buffer goes.
ConsoleBuffer& Buffer() {
  static ConsoleBuffer buffer;
  static const bool flushedAtExit = std::atexit(ConsoleFlush) == 0;
  (void)flushedAtExit;
  return buffer;
}

constexpr size_t kFlushAt = 4096;

}  // namespace

void ConsoleWriteChar(char c) {
  ConsoleBuffer& buffer = Buffer();
  buffer.pending.push_back(c);
  // A terminal sees whole lines at once; a file or a pipe gets large pieces.
  if (buffer.pending.size() >= kFlushAt || (c == '\n' && ConsoleHandleIsTerminal(buffer.handle))) {
    ConsoleFlush();
  }
}

void ConsoleWrite(const std::string& text) {
  ConsoleBuffer& buffer = Buffer();
  if (!ConsoleHandleIsTerminal(buffer.handle) || text.find('\n') == std::string::npos) {
    // a file or a pipe, or no line end: the text joins the buffer whole
    buffer.pending += text;
    if (buffer.pending.size() >= kFlushAt) ConsoleFlush();
    return;
  }
  for (char c : text) ConsoleWriteChar(c);
}

void ConsoleWriteHostText(std::string_view bytes) {
  ConsoleBuffer& buffer = Buffer();
  buffer.ready += Cp437ToUtf8(buffer.pending);
  buffer.pending.clear();
  buffer.ready += bytes;
  if (buffer.ready.size() >= kFlushAt) ConsoleFlush();
}

void ConsoleFlush() {
  ConsoleBuffer& buffer = Buffer();
  if (buffer.pending.empty() && buffer.ready.empty()) return;
  std::string text = std::move(buffer.ready);
  buffer.ready.clear();
  text += Cp437ToUtf8(buffer.pending);
  buffer.pending.clear();
  int& error = buffer.writeError[buffer.handle];
  if (error != 0) return;  // the output failed before: the rest goes nowhere either
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(buffer.handle, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? DosErrorOf(errno) : kDosWriteFault;
      if (error == kDosOk) error = kDosWriteFault;
      return;
    }
    done += static_cast<size_t>(written);
  }
}

int ConsoleWriteError(int handle) {
  return Buffer().writeError[handle == 2 ? 2 : 1];
}

std::optional<std::string> ConsoleReadLine() {
  ConsoleFlush();
  std::string line;
  bool any = false;
  char c;
  while (true) {
    const ssize_t got = read(0, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    any = true;
    if (c == '\n') break;
    line.push_back(c);
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Utf8ToCp437(line);
}

bool ConsoleIsTerminal() {
  return ConsoleHandleIsTerminal(1);
}

void ConsoleUseHandle(int handle) {
  ConsoleFlush();
  Buffer().handle = handle == 2 ? 2 : 1;
}

int ConsoleHandle() {
  return Buffer().handle;
}

bool ConsoleHandleIsTerminal(int handle) {
  static const bool output = isatty(1) == 1;
  static const bool error = isatty(2) == 1;
  return handle == 2 ? error : output;
}
