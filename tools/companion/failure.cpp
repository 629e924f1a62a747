/*
 * Writes a failure message, waits for Enter on a terminal, and returns 1.
 */
#include "tools/companion/failure.h"

#include "platform/console.h"

int ReportFailure(const std::string& message) {
  ConsoleWrite(message + "\n");
  if (ConsoleIsTerminal()) {
    ConsoleWrite("[Press Enter to return]");
    ConsoleFlush();
    ConsoleReadLine();
  }
  ConsoleFlush();
  return 1;
}
