// SHEZ.EXE, the default archive shell: lists the members of the archive it is given
// (ZIP, ARC, PAK, LZH, ZOO, ARJ, SQZ, RAR) with KOB's own archive readers, then waits
// for Enter when the console is a terminal, so the list stays in view.
#include <cstdio>
#include <string>
#include <vector>

#include "archive/readers.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/process.h"
#include "search/archive_members.h"
#include "search/tables.h"

namespace {

constexpr int kMaxMembers = 16000;

int Fail(const std::string& message) {
  ConsoleWrite(message + "\n");
  ConsoleFlush();
  return 1;
}

std::string Line(int entry) {
  const FileEntry& file = EntryAt(entry);
  char text[160];
  snprintf(text, sizeof text, "%-40s %12llu  %02d-%02d-%04d  %02d:%02d", EntryName(entry),
           static_cast<unsigned long long>(file.size), DosDateMonth(file.date),
           DosDateDay(file.date), DosDateYear(file.date), DosTimeHours(file.time),
           DosTimeMinutes(file.time));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words = DosSplitCommandTail(DosCommandLine(argc, argv));
  if (words.empty()) return Fail("Usage: SHEZ archive");
  std::string full;
  if (DosQualifyPath(words[0].c_str(), &full) != kDosOk) return Fail("Path not found");
  AsciiUpperInPlace(&full);
  DosFindRecord archive;
  if (DosFindFirst(full.c_str(), kAttrHidden | kAttrSystem, &archive) != kDosOk) {
    return Fail("File not found - " + words[0]);
  }
  ArchiveReader reader = FindArchiveReader(archive.name.c_str());
  if (!reader) return Fail("Not an archive SHEZ can list - " + words[0]);
  if (!SetUpTables(kMaxMembers, 4)) return Fail("Insufficient memory");
  SetSearchDirectory(full.substr(0, full.rfind('\\') + 1));
  MemberRecord member;
  reader(full.c_str(), &member, "*.*", archive, kTableSink);

  const FileTable& table = Tables();
  ConsoleWrite("\n Archive " + full + "\n\n");
  uint64_t total = 0;
  for (int i = 0; i < table.storedCount; ++i) {
    ConsoleWrite(" " + Line(i) + "\n");
    total += EntryAt(i).size;
  }
  char summary[96];
  snprintf(summary, sizeof summary, "\n %d member(s), %llu bytes%s\n", table.storedCount,
           static_cast<unsigned long long>(total),
           table.fileTableExceeded ? " (the list was cut short)" : "");
  ConsoleWrite(summary);
  FreeTables();
  if (ConsoleIsTerminal()) {
    ConsoleWrite("\n[Press Enter to return]");
    ConsoleFlush();
    ConsoleReadLine();
  }
  ConsoleFlush();
  return 0;
}
