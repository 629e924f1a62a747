#include "app/list_output.h"

#include "browser/template.h"
#include "platform/console.h"
#include "search/tables.h"

void WriteEntryList(const std::string& format) {
  const int count = Tables().storedCount;
  for (int position = 0; position < count; ++position) {
    ConsoleWrite(ExpandLineTemplate(position, format));
    ConsoleWriteChar('\n');
  }
  ConsoleFlush();
}
