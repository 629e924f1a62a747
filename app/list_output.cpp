#include "app/list_output.h"

#include "browser/template.h"
#include "platform/console.h"
#include "platform/dos_types.h"
#include "screen/console_print.h"
#include "search/tables.h"

bool WriteEntryList(const std::string& format) {
  // the list alone goes to standard output; messages stay where they were sent
  ConsoleUseHandle(1);
  const int count = Tables().storedCount;
  std::string line;
  for (int position = 0; position < count && ConsoleWriteError(1) == 0; ++position) {
    line.clear();
    AppendLineTemplate(position, format, &line);
    line.push_back('\n');
    ConsoleWrite(line);
  }
  ConsoleFlush();
  const int error = ConsoleWriteError(1);
  if (error == 0) {
    ConsoleUseHandle(ConsoleIsTerminal() ? 1 : 2);
    return true;
  }
  ConsoleUseHandle(2);
  ConsolePrint("\nThe list could not be written to standard output (%s).\n",
               error == kDosDiskFull ? "disk full" : "write fault");
  ConsoleUseHandle(ConsoleIsTerminal() ? 1 : 2);
  return false;
}
