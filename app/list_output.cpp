#include "app/list_output.h"

#include "browser/template.h"
#include "platform/console.h"
#include "search/tables.h"

void WriteEntryList(const std::string& format) {
  // the list alone goes to standard output; messages stay where they were sent
  ConsoleUseHandle(1);
  const int count = Tables().storedCount;
  for (int position = 0; position < count; ++position) {
    ConsoleWrite(ExpandLineTemplate(position, format));
    ConsoleWriteChar('\n');
  }
  ConsoleUseHandle(ConsoleIsTerminal() ? 1 : 2);
}
