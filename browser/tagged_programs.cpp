// Tagged files handed to outside programs: the text search through the configured text
// searcher (ZIDID.COM) and packing into a ZIP file. Each gets the tagged entries' full
// forms in a work file of the current directory, deleted after use.
#include <string>

#include "browser/browser_state.h"
#include "browser/commands.h"
#include "browser/file_commands.h"
#include "browser/run_command.h"
#include "browser/screen_save.h"
#include "config/config.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "screen/dialogs.h"
#include "screen/line_editor.h"
#include "screen/utilities.h"
#include "screen/video_state.h"
#include "screen/windows.h"
#include "search/entry_text.h"

namespace {

constexpr int kSearchTextLength = 79;
constexpr int kZipNameLength = 128;
constexpr const char* kSearchList = "zidid.lst";
constexpr const char* kSearchOutput = "zidid.out";
constexpr const char* kPackList = "kobtmp.!!!";

// The search text, kept for the whole run.
char searchText[kSearchTextLength + 1];

// True when the program is a file in the current directory or in a directory of PATH;
// a name with a drive or a directory is looked for only there.
bool FoundHereOrOnPath(const std::string& program) {
  if (DosFileExists(program.c_str())) return true;
  if (program.find_first_of("\\:") != std::string::npos) return false;
  const std::string path = DosGetEnv("PATH").value_or("");
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string directory = path.substr(start, end - start);
    if (!directory.empty()) {
      if (directory.back() != '\\') directory += '\\';
      if (DosFileExists((directory + program).c_str())) return true;
    }
    start = end + 1;
  }
  return false;
}

// Writes the full form of every tagged entry, one a line, as host text. On failure the
// file is removed and the DOS error returned.
int WriteTaggedNames(const char* file) {
  DosHandle handle;
  int error = DosCreate(file, 0, &handle);
  if (error != kDosOk) return error;
  for (const int position : TaggedPositions()) {
    const std::string line = Cp437ToUtf8(BuildEntryName(position, true)) + "\n";
    size_t done = 0;
    error = DosWrite(handle, line.data(), line.size(), &done);
    if (error == kDosOk && done != line.size()) error = kDosDiskFull;
    if (error != kDosOk) break;
  }
  const int closed = DosClose(handle);
  if (error == kDosOk) error = closed;
  if (error != kDosOk) DosDelete(file);
  return error;
}

}  // namespace

CommandEnd SearchTaggedText(int) {
  if (gBrowser.taggedCount == 0) {
    ShowMessage("NO FILES HAVE BEEN TAGGED", nullptr);
    return CommandEnd::kStatus;
  }
  std::string program = ConfigText(kCfgTextSearcher);
  if (!FoundHereOrOnPath(program)) {
    ShowMessage("THE ZIDID.COM PROGRAM COULD NOT BE FOUND", "IN ANY DIRECTORY IN YOUR PATH.");
    return CommandEnd::kStatus;
  }
  SaveBrowserScreen();
  DrawWindow(7, 5, 9, 76, 0x0F, 0x0F, 0,
             "ENTER STRING TO SEARCH FOR:(NO DOUBLE QUOTES CHARS ALLOWED)",
             "PRESS ENTER TO SAVE, ESC to cancel");
  PutText(8, 6, 0x0F, "==>");
  const std::string before = searchText;
  if (EditLine(8, 9, searchText, kSearchTextLength, 0x0F, 66) != kKeyEnter) {
    before.copy(searchText, kSearchTextLength);
    searchText[before.size()] = 0;
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  RemoveChar(searchText, '"');
  DrawWindow(
      11, 5, 13, 76, 0x0F, 0x0F, 0,
      "ENTER N for normal search R for regular expression search:", "N, R or, ESC to cancel");
  PutText(12, 6, 0x0F, "==>");
  char answer[2] = {};
  if (EditLine(12, 9, answer, 1, 0x0F, 1) != kKeyEnter) {
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  const bool regex = answer[0] == 'r' || answer[0] == 'R';
  if (WriteTaggedNames(kSearchList) != kDosOk) {
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  if (program.find(' ') != std::string::npos) program = "\"" + program + "\"";
  const std::string command =
      program + (regex ? " -floxr " : " -flox ") + "\"" + searchText + "\" @" + kSearchList;
  SuspendScreen(true);
  RunCommandLine(command.c_str());
  DosDelete(kSearchList);
  if (gCommandRunner.problemShown) WaitToReturn();
  ResumeScreen();
  RunChild(ConfigText(kCfgLister) + " " + kSearchOutput, true);
  DosDelete(kSearchOutput);
  RestoreBrowserScreen();
  return CommandEnd::kStatus;
}

CommandEnd ZipTagged(int) {
  if (gBrowser.taggedCount == 0) {
    ShowMessage("NO FILES HAVE BEEN TAGGED", nullptr);
    return CommandEnd::kStatus;
  }
  const bool pkzip = FoundHereOrOnPath("pkzip.exe");
  if (!pkzip && !FoundHereOrOnPath("zip.exe")) {
    ShowMessage("PKZIP.EXE or ZIP.EXE not in path", "ZIP operation cancelled");
    return CommandEnd::kStatus;
  }
  char zipName[kZipNameLength + 1] = {};
  SaveBrowserScreen();
  DrawWindow(10, 2, 12, 70, 0x70, 0x70, 1, "ENTER FULLY QUAILIFED NAME OF ZIP FILE TO CREATE",
             "ESC=EXIT  ENTER=ACCEPT");
  DrawWindow(15, 2, 21, 60, 0x70, 0x70, 1, "INSTRUCTIONS FOR ENTERING ZIP FILE NAME", nullptr);
  PrintAt(16, 3, 0x70, "Enter fully qualified name of the ZIP file you");
  PrintAt(17, 3, 0x70, "wish to create.  I.E. E:\\TEMP\\MINE.ZIP.");
  PrintAt(18, 3, 0x70, "All tagged files will be compressed and copied into");
  PrintAt(19, 3, 0x70, "the specified ZIP file.");
  PrintAt(20, 3, 0x70, "NOTE: PKZIP MUST BE IN YOUR PATH!");
  const KeyCode key = EditLine(11, 3, zipName, kZipNameLength, 0x0F, 59);
  RestoreBrowserScreen();
  if (key != kKeyEnter) return CommandEnd::kStatus;
  StripLeading(zipName);
  StripTrailing(zipName);
  if (zipName[0] == 0) return CommandEnd::kStatus;
  std::string name;
  if (!QuoteCommandPath(zipName, &name)) {
    ShowMessage("A ZIP FILE NAME CANNOT HOLD A DOUBLE QUOTE", "ZIP operation cancelled");
    return CommandEnd::kStatus;
  }
  if (WriteTaggedNames(kPackList) != kDosOk) {
    ShowMessage("Unable to create temp work file", "ZIP operation cancelled");
    return CommandEnd::kStatus;
  }
  SaveBrowserScreen();
  const std::string command = pkzip ? "pkzip -a -P " + name + "  @" + kPackList + " "
                                    : "zip " + name + " -@ < " + kPackList + " ";
  RunChild(command, true);
  RestoreBrowserScreen();
  DosDelete(kPackList);
  return CommandEnd::kStatus;
}
