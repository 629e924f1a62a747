#include "app/list_output.h"

#include <unordered_set>
#include <vector>

#include "output/template.h"
#include "platform/console.h"
#include "platform/dos_types.h"
#include "platform/host_spelling.h"
#include "screen/console_print.h"
#include "search/tables.h"

namespace {

// One list line; the stretches of host text go out as they stand.
void WriteLine(const std::string& line, const std::vector<HostTextSpan>& hostText) {
  size_t done = 0;
  for (const HostTextSpan& span : hostText) {
    ConsoleWrite(line.substr(done, span.at - done));
    ConsoleWriteHostText(std::string_view(line).substr(span.at, span.length));
    done = span.at + span.length;
  }
  ConsoleWrite(done == 0 ? line : line.substr(done));
}

void WriteLines(const std::string& format) {
  const int count = Tables().storedCount;
  std::string line;
  std::vector<HostTextSpan> hostText;
  for (int position = 0; position < count && ConsoleWriteError(1) == 0; ++position) {
    line.clear();
    hostText.clear();
    AppendLineTemplate(position, format, &line, &hostText);
    line.push_back('\n');
    WriteLine(line, hostText);
  }
}

// Each hit's host path, exactly as the filesystem holds it; a member gives its archive's,
// once. A hit that no longer resolves (removed since the search) is left out.
void WritePaths(char end) {
  const int count = Tables().storedCount;
  std::unordered_set<std::string> archives;
  std::string dosPath, host;
  const std::string ending(1, end);
  for (int position = 0; position < count && ConsoleWriteError(1) == 0; ++position) {
    const int index = OrderIndex()[position];
    dosPath = EntryDirectory(index);
    if (EntryAt(index).attributes & kAttrMember) {
      if (!archives.insert(dosPath).second) continue;
    } else {
      dosPath += EntryName(index);
    }
    if (!HostSpellingOf(dosPath, &host)) continue;
    host += ending;
    ConsoleWriteHostText(host);
  }
}

}  // namespace

bool WriteEntryList(const std::string& format, PathList pathList) {
  // the list alone goes to standard output; messages go to standard error
  ConsoleUseHandle(1);
  if (pathList == PathList::kOff) {
    WriteLines(format);
  } else {
    WritePaths(pathList == PathList::kNul ? '\0' : '\n');
  }
  ConsoleFlush();
  const int error = ConsoleWriteError(1);
  ConsoleUseHandle(2);
  if (error == 0) return true;
  ConsolePrint("\nThe list could not be written to standard output (%s).\n",
               error == kDosDiskFull ? "disk full" : "write fault");
  return false;
}
