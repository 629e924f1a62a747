// File actions on the current and the tagged entries.
// Not available yet: each command says so and the Browser goes on.
#include "browser/commands.h"
#include "screen/dialogs.h"

namespace {

CommandEnd NotAvailableYet(const char* command) {
  ShowMessage(command, "THIS COMMAND IS NOT AVAILABLE YET");
  return CommandEnd::kStatus;
}

}  // namespace

CommandEnd DeleteCurrent(int) {
  return NotAvailableYet("DELETE CURRENT (ALT-D)");
}

CommandEnd DeleteTagged(int) {
  return NotAvailableYet("DELETE TAGGED (CTL-D)");
}

CommandEnd ChangeAttributesCurrent(int) {
  return NotAvailableYet("CHANGE FILE ATTRIB (ALT-A)");
}

CommandEnd ChangeAttributesTagged(int) {
  return NotAvailableYet("CHANGE TAGGED ATTR (CTL-A)");
}

CommandEnd CopyCurrent(int) {
  return NotAvailableYet("COPY CURRENT (ALT-C)");
}

CommandEnd CopyTagged(int) {
  return NotAvailableYet("COPY TAGGED (CTL-C)");
}

CommandEnd MoveCurrent(int) {
  return NotAvailableYet("MOVE CURRENT (ALT-V)");
}

CommandEnd MoveTagged(int) {
  return NotAvailableYet("MOVE TAGGED (CTL-V)");
}

CommandEnd SearchTaggedText(int) {
  return NotAvailableYet("RUN ZIDID AGAINST TAGGED (CTL-G)");
}

CommandEnd ZipTagged(int) {
  return NotAvailableYet("ZIP TAGGED FILES (ALT-Z)");
}
