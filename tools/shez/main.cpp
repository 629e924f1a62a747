// SHEZ.EXE, the default archive shell: lists the members of the archive it is given
// (a DOS path; ZIP, ARC, PAK, LZH, ZOO, ARJ, SQZ, RAR, and tar and 7z through the
// archive library) with KOB's own archive readers.
// On a terminal the list is a full screen the user pages through and leaves with Esc;
// otherwise it is written as plain text.
#include <cstdio>
#include <string>
#include <vector>

#include "archive/readers.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/process.h"
#include "platform/video.h"
#include "search/archive_members.h"
#include "search/tables.h"
#include "tools/companion/failure.h"
#include "tools/companion/page_view.h"

namespace {

constexpr int kMaxMembers = 16000;
constexpr int kViewColour = 0x1F;  // bright white on blue

std::string Line(int entry) {
  const FileEntry& file = EntryAt(entry);
  char text[160];
  snprintf(text, sizeof text, "%12llu  %02d-%02d-%04d  %02d:%02d  ",
           static_cast<unsigned long long>(file.size), DosDateMonth(file.date),
           DosDateDay(file.date), DosDateYear(file.date), DosTimeHours(file.time),
           DosTimeMinutes(file.time));
  return text + std::string(EntryName(entry));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words = DosSplitCommandTail(DosCommandLine(argc, argv));
  if (words.empty()) return ReportFailure("Usage: SHEZ archive");
  std::string full;
  if (DosQualifyPath(words[0].c_str(), &full) != kDosOk) return ReportFailure("Path not found");
  AsciiUpperInPlace(&full);
  DosFindRecord archive;
  if (DosFindFirst(full.c_str(), kAttrHidden | kAttrSystem, &archive) != kDosOk) {
    return ReportFailure("File not found - " + words[0]);
  }
  MemberLister lister = FindMemberLister(archive.name.c_str());
  if (!lister) return ReportFailure("Not an archive SHEZ can list - " + words[0]);
  if (!SetUpTables(kMaxMembers, 4)) return ReportFailure("Insufficient memory");
  SetSearchDirectory(full.substr(0, full.rfind('\\') + 1));
  MemberRecord member;
  RunArchiveWalk(full.c_str(), &member, "*.*", archive, kTableSink, lister);
  std::string problem;
  if (UnreadLibraryArchives(&problem) > 0)
    return ReportFailure("Cannot read " + words[0] + ": the archive library could not be loaded (" +
                         problem + ")");

  const FileTable& table = Tables();
  std::vector<std::string> lines = {"", " Archive " + full, "",
                                    "         SIZE  DATE        TIME   NAME"};
  uint64_t total = 0;
  for (int i = 0; i < table.storedCount; ++i) {
    lines.push_back(" " + Line(i));
    total += EntryAt(i).size;
  }
  char summary[96];
  snprintf(summary, sizeof summary, " %d member(s), %llu bytes%s", table.storedCount,
           static_cast<unsigned long long>(total),
           table.fileTableExceeded ? " (the list was cut short)" : "");
  lines.push_back("");
  lines.push_back(summary);
  FreeTables();
  if (ConsoleIsTerminal() && VideoMonitorProblem().empty() && VideoScreenUnusable().empty()) {
    ViewPages(lines, "SHEZ", kViewColour);
    return 0;
  }
  for (const std::string& line : lines) ConsoleWrite(line + "\n");
  if (ConsoleIsTerminal()) {
    ConsoleWrite("\n[Press Enter to return]");  // a terminal too small for the view
    ConsoleFlush();
    ConsoleReadLine();
  }
  ConsoleFlush();
  return 0;
}
