// Running programs on the current or the tagged entries.
// Not available yet: each command says so and the Browser goes on.
#include "browser/commands.h"
#include "screen/dialogs.h"

namespace {

CommandEnd NotAvailableYet(const char* command) {
  ShowMessage(command, "THIS COMMAND IS NOT AVAILABLE YET");
  return CommandEnd::kStatus;
}

}  // namespace

CommandEnd RunAgainstCurrent(int) {
  return NotAvailableYet("RUN PGM AGAINST CURRENT (R)");
}

CommandEnd RunAgainstTagged(int) {
  return NotAvailableYet("RUN PGM AGAINST TAGGED (CTL-R)");
}

CommandEnd RunArchiveShell(int) {
  return NotAvailableYet("RUN SHEZ AGAINST CURRENT (S)");
}

CommandEnd EditCurrent(int) {
  return NotAvailableYet("EDIT CURRENT (ALT-E)");
}

CommandEnd ListCurrent(int) {
  return NotAvailableYet("LIST CURRENT (ALT-L)");
}

CommandEnd RunWordProcessor(int) {
  return NotAvailableYet("RUN WORDPROCESSOR (ALT-W)");
}

CommandEnd SmartLaunch(int) {
  return NotAvailableYet("SMART LAUNCH (CTL-ENTER)");
}

CommandEnd ShellToDos(int) {
  return NotAvailableYet("SHELL TO DOS (ALT-S)");
}

CommandEnd ShowHelp(int) {
  return NotAvailableYet("HELP (F1)");
}
