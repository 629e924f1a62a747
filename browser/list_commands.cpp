// Writing and printing the list, and editing the list line formats.
// Not available yet: each command says so and the Browser goes on.
#include "browser/commands.h"
#include "screen/dialogs.h"

namespace {

CommandEnd NotAvailableYet(const char* command) {
  ShowMessage(command, "THIS COMMAND IS NOT AVAILABLE YET");
  return CommandEnd::kStatus;
}

}  // namespace

CommandEnd WriteFileList(int) {
  return NotAvailableYet("WRITE FILE LIST (ALT-T)");
}

CommandEnd PrintFileList(int) {
  return NotAvailableYet("PRINT FILE LIST (ALT-P)");
}

CommandEnd WriteTaggedList(int) {
  return NotAvailableYet("WRITE TAGGED LIST (CTL-T)");
}

CommandEnd PrintTaggedList(int) {
  return NotAvailableYet("PRINT TAGGED LIST (CTL-P)");
}

CommandEnd EditWriteFormat(int) {
  return NotAvailableYet("EDIT WRITE LINE FMT (ALT-F2)");
}

CommandEnd EditPrintLine1Format(int) {
  return NotAvailableYet("EDIT PRT LINE1 FMT (ALT-F3)");
}

CommandEnd EditPrintLine2Format(int) {
  return NotAvailableYet("EDIT PRT LINE2 FMT (ALT-F4)");
}

CommandEnd EditPrintLineLength(int) {
  return NotAvailableYet("EDIT PRT LINE LENG (ALT-F5)");
}
