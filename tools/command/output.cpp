/*
 * Writes the interpreter's text and raw bytes to the console and reads answers from it. Each
 * reading function flushes pending console text first, so a question or prompt is on the screen
 * before input is awaited.
 */
#include "tools/command/output.h"

#include "platform/console.h"
#include "platform/files.h"

void Say(const std::string& text) {
  ConsoleWrite(text);
}

void SayLine(const std::string& text) {
  ConsoleWrite(text + "\n");
}

void WriteRaw(const char* data, size_t bytes) {
  // Buffered text from Say goes out first, so the raw bytes written straight to handle 1 land
  // after it. A failed write, or one that takes no bytes, stops the loop with the rest unwritten.
  ConsoleFlush();
  size_t done = 0;
  while (bytes) {
    if (DosWrite(1, data, bytes, &done) != kDosOk || done == 0) return;
    data += done;
    bytes -= done;
  }
}

bool AskYesNo(const std::string& question) {
  for (;;) {
    Say(question);
    ConsoleFlush();
    std::optional<std::string> answer = ConsoleReadLine();
    // End of input counts as No. Any other answer asks again.
    if (!answer) {
      SayLine("");
      return false;
    }
    if (!answer->empty() && (answer->front() == 'Y' || answer->front() == 'y')) return true;
    if (!answer->empty() && (answer->front() == 'N' || answer->front() == 'n')) return false;
  }
}

bool WaitForLine() {
  ConsoleFlush();
  return ConsoleReadLine().has_value();
}
