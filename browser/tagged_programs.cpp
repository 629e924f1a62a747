// Tagged files handed to outside programs: the text search through the configured text
// searcher (ZIDID.COM) and packing into a ZIP file. Each gets the tagged entries' full
// forms in a work file, and the searcher writes its findings to one: they lie in a work
// directory of the program's own (platform/work_files.h), never where a file of the
// user's could be taken, and go with it after use.
#include <string>
#include <vector>

#include "browser/browser_state.h"
#include "browser/commands.h"
#include "browser/file_commands.h"
#include "browser/run_command.h"
#include "browser/screen_save.h"
#include "config/config.h"
#include "output/entry_text.h"
#include "platform/cp437.h"
#include "platform/current_directory.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/string_utilities.h"
#include "platform/work_files.h"
#include "screen/dialogs.h"
#include "screen/line_editor.h"
#include "screen/video_state.h"
#include "screen/windows.h"
#include "search/bundled_searcher.h"
#include "search/handler.h"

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

// The first line of a file the searcher wrote, where it explains why it failed; empty
// when there is none.
std::string FirstLineOf(const char* file) {
  DosHandle handle;
  if (DosOpen(file, kOpenRead, &handle) != kDosOk) return "";
  char buffer[128];
  size_t done = 0;
  const bool read = DosRead(handle, buffer, sizeof buffer, &done) == kDosOk;
  DosClose(handle);
  if (!read) return "";
  const std::string text(buffer, done);
  return Utf8ToCp437(text.substr(0, text.find('\n')));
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
  // The text is edited in place: what was typed stays for the next time, also when Esc
  // ends the prompt. Only Esc cancels; any other key that ends the editing goes on.
  if (EditLine(8, 9, searchText, kSearchTextLength, 0x0F, 66) == kKeyEsc) {
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  RemoveChar(searchText, '"');
  DrawWindow(
      11, 5, 13, 76, 0x0F, 0x0F, 0,
      "ENTER N for normal search R for regular expression search:", "N, R or, ESC to cancel");
  PutText(12, 6, 0x0F, "==>");
  char answer[2] = {};
  if (EditLine(12, 9, answer, 1, 0x0F, 1) == kKeyEsc) {
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  const bool regex = answer[0] == 'r' || answer[0] == 'R';
  std::string work;
  if (DosMakeWorkDirectory(&work) != kDosOk) {
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  const std::string list = work + "\\" + kSearchList;
  if (WriteTaggedNames(list.c_str()) != kDosOk) {
    DosRemoveWorkDirectory(work);
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  if (program.find(' ') != std::string::npos) program = "\"" + program + "\"";
  const std::string command =
      program + (regex ? " -floxr " : " -flox ") + "\"" + searchText + "\" @" + list;
  // The searcher writes its findings into its current directory: the work directory,
  // for its run only.
  std::string here, workDriveHere;
  if (DosGetCurrentDirectory(0, &here) != kDosOk ||
      DosGetCurrentDirectory(work[0], &workDriveHere) != kDosOk ||
      ChangeDirectory(work.c_str()) != 0) {
    DosRemoveWorkDirectory(work);
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  const std::string output = work + "\\" + kSearchOutput;
  int result;
  if (IsBundledTextSearcher(ConfigText(kCfgTextSearcher))) {
    // the searcher that comes with kob searches here, over the same names
    std::vector<std::string> names;
    for (const int position : TaggedPositions()) names.push_back(BuildEntryName(position, true));
    result = RunBundledListSearch(searchText, regex, names, output);
    ChangeDirectory(workDriveHere.c_str());
    ChangeDirectory(here.c_str());
  } else {
    SuspendScreen(true);
    result = RunCommandLine(command.c_str());
    ChangeDirectory(workDriveHere.c_str());
    ChangeDirectory(here.c_str());
    if (gCommandRunner.problemShown) WaitToReturn();
    ResumeScreen();
  }
  if (ReadSearcherResult(result) == SearcherAnswer::kFailed) {
    // A searcher that could not run, or did not take its command line, found nothing:
    // that is said once, with its own explanation when it wrote one.
    const std::string why = "THE TEXT SEARCHER COULD NOT RUN (" + SearcherFailureText(result) + ")";
    const std::string explanation = FirstLineOf(output.c_str());
    ShowMessage(why.c_str(), explanation.empty() ? nullptr : explanation.c_str());
  } else {
    RunChild(ConfigText(kCfgLister) + " " + output, true);
  }
  DosRemoveWorkDirectory(work);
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
  std::string work;
  const bool made = DosMakeWorkDirectory(&work) == kDosOk;
  const std::string list = work + "\\" + kPackList;
  if (!made || WriteTaggedNames(list.c_str()) != kDosOk) {
    if (made) DosRemoveWorkDirectory(work);
    ShowMessage("Unable to create temp work file", "ZIP operation cancelled");
    return CommandEnd::kStatus;
  }
  SaveBrowserScreen();
  const std::string command =
      pkzip ? "pkzip -a -P " + name + "  @" + list + " " : "zip " + name + " -@ < " + list + " ";
  RunChild(command, true);
  RestoreBrowserScreen();
  DosRemoveWorkDirectory(work);
  return CommandEnd::kStatus;
}
