#include "app/search_stage.h"

#include <algorithm>

#include "app/command_line.h"
#include "app/drive_select.h"
#include "app/list_output.h"
#include "browser/run_command.h"
#include "config/config.h"
#include "ems/expanded_memory.h"
#include "launch/help_viewer.h"
#include "launch/launcher.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/current_directory.h"
#include "platform/dos_box.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/video.h"
#include "screen/console_print.h"
#include "screen/keys.h"
#include "search/bundled_searcher.h"
#include "search/calendar.h"
#include "search/duplicates.h"
#include "search/handler.h"
#include "search/options.h"
#include "search/sort.h"
#include "search/tables.h"
#include "search/text_ahead.h"
#include "search/walker.h"

void (*gWaitForKey)() = nullptr;

namespace {

size_t progressLength = 0;  // of the progress text on the open console line; 0: none

// The progress line is drawn where the console's cursor stands, each text written over
// the last one; only on a terminal.
void ShowProgressLine(const std::string& line) {
  std::string text = "\r" + line;
  if (line.size() < progressLength) text.append(progressLength - line.size(), ' ');
  ConsoleWrite(text);
  ConsoleFlush();
  progressLength = std::max(progressLength, line.size());
}

// A key pressed during the search stops the descent; the key is swallowed.
bool PollBreakKey() {
  if (!KeyWaiting()) return false;
  ReadKey();
  return true;
}

void ReadOneKey() {
  ReadKey();
}

// The outside text searcher runs while the console still shows the progress line: the
// full screen is not open yet, so there is no screen to hand over, but the terminal goes
// back to the user's modes (the key polls of the search leave it raw), so that Ctrl+C
// reaches the searcher as a signal. The searcher is started directly with its arguments:
// through the interpreter, "Bad command or file name" would end with a code that reads
// as a hit.
// Why the searcher could not be started, when only a message tells (a DOS program that
// DOSBox cannot run).
std::string searcherProblem;

// The search's hooks, set once the arguments are read; the list's duplicate finder
// writes on the same progress line.
SearchHooks searchHooks;

int RunTextSearcher(const TextSearchCall& call) {
  // the searcher that comes with kob searches here; keys are watched as the walk watches them
  if (IsBundledTextSearcher(call.program))
    return RunBundledTextSearch(call, searchHooks.pollBreakKey != nullptr);
  ConsoleFlush();
  if (gRun.screenTaken) VideoCloseFullScreen();
  int result = RunProgramWithArguments(call.program, call.arguments, gCommandRunner.swapOptions,
                                       ConfigWord(kCfgLauncher) != 0);
  std::string problem = DosTakeProgramProblem();
  if (!problem.empty()) searcherProblem = problem;
  // Ctrl+Break that reached this program while the searcher ran stops the search, also
  // when the searcher ended on its own.
  if (DosTakeBreakDuringExec() && (result >> 8) == 0) result = kEndCtrlBreak << 8;
  return result;
}

// The progress line stays open (the cursor behind it) until the next output: a message
// that begins with a line end follows it directly, anything else on a line of its own.
void EndProgressLine() {
  if (progressLength == 0) return;
  ConsoleWrite("\n");
  progressLength = 0;
}

void LeaveProgressLine() {
  progressLength = 0;
}

void WaitForKey() {
  ConsoleFlush();
  if (gWaitForKey) gWaitForKey();
}

char FirstLetter(const std::string& text, char fallback) {
  return text.empty() ? fallback : text[0];
}

// Walks the pattern from its start directory on one drive. The drive's current directory
// is kept, so that a later pattern's "." still means the directory the user started in.
int WalkDrive(char letter, const PreparedPattern& pattern) {
  std::string remembered;
  const bool known = DosGetCurrentDirectory(letter, &remembered) == kDosOk;
  const int result = Walk(std::string(1, letter) + ":" + pattern.startDirectory, pattern.walkSpec,
                          searchHooks, Handler, HandlerDetailsWanted, HandlerPassedOver);
  if (known) DosChangeDirectory(remembered.c_str());
  return result;
}

// Walks one prepared pattern on its own drive, or on every drive of the list.
void SearchPattern(const PreparedPattern& pattern) {
  gCurrentPattern = pattern;
  if (pattern.drive) {
    if (WalkDrive(pattern.drive, pattern) == kWalkInvalidStart) {
      ConsolePrint("\nInvalid starting directory [%s]\n",
                   std::string(1, pattern.drive) + ":" + pattern.startDirectory);
      // the list mode never waits, and does not say it would
      if (gWaitForKey) {
        ConsolePrint("Press any key to resume execution\n");
        WaitForKey();
      }
    }
    return;
  }
  for (char letter : gRun.driveList) {
    WalkDrive(letter, pattern);
    if (SearchStoppedByUser() || TextSearcherFailure()) return;
  }
}

}  // namespace

bool RunSearchStage(const std::vector<std::string>& commandLine) {
  TakeStageSettings();
  // Without arguments the help viewer shows the command line, and the run ends.
  if (commandLine.empty()) {
    ShowCommandLineHelp();
    return false;
  }
  if (!CheckDosVersion()) return false;
  ApplyDisplayLineOptions(commandLine);
  // the arguments stay in the host's UTF-8 until they are read, so that a host path
  // keeps every character of its names
  std::vector<std::string> arguments = commandLine;
  if (arguments[0].rfind("/@", 0) == 0) {
    ReadArgumentLine(&arguments);
    for (std::string& argument : arguments) argument = Cp437ToUtf8(argument);
  }
  TakeStartupEnvironment();

  CommandLineSettings settings;
  settings.dateOrder = ConfigWord(kCfgDateOrder);
  settings.searcherPath = ConfigText(kCfgTextSearcher);
  settings.displayLines = ConfigWord(kCfgScreenLines);
  settings.networkDrives = ConfigWord(kCfgNetworkDrives) != 0;
  settings.todaySerial = gRun.todaySerial;
  settings.currentDrive = gRun.currentDrive;
  if (!ReadArguments(arguments, settings)) return false;
  const SearchOptions& o = gSearchOptions;

  DriveSettings drives;
  drives.currentDriveAlways = ConfigWord(kCfgAlwaysCurrentDrive) != 0;
  drives.cdromDrives = ConfigWord(kCfgCdromDrives) != 0;
  drives.excludedDrives = ConfigText(kCfgExcludedDrives);
  drives.koSet = gRun.koSet;
  drives.koDrives = gRun.koDrives;
  drives.currentDrive = gRun.currentDrive;
  gRun.driveList = BuildDriveList(drives);

  // Without a terminal on standard output the list is written instead of the Browser
  // opening: the display is not looked at, and nothing touches the terminal.
  const bool listMode = gRun.listOutput || o.pathList != PathList::kOff;
  if (!listMode && !DetectDisplay()) return false;
  const bool memory = SetUpRunMemory();
  SaveStartupScreen();
  UseMonochromeColours();
  if (!memory) {
    EndForLackOfMemory();
    return false;
  }
  gRun.exitHandlerArmed = true;
  Stopwatch(1);  // the Browser reads the search time from it
  RemoveExcluded(&gRun.driveList, drives.excludedDrives);
  ConsolePrint("Drives to be searched are:%s\n", gRun.driveList);
  if (gRun.screenTaken) ReadStartupCursor();

  AddImpliedPattern();
  ConsoleFlush();
  // the list mode runs in scripts: it neither waits for keys nor watches for them
  searchHooks = SearchHooks();
  if (!listMode) {
    searchHooks.pollBreakKey = PollBreakKey;
    gWaitForKey = ReadOneKey;
  }
  searchHooks.runTextSearcher = RunTextSearcher;
  searchHooks.showProgress = ConsoleHandleIsTerminal(listMode ? 2 : 1) ? ShowProgressLine : nullptr;
  StartSearchProgress(searchHooks);
  for (size_t i = 0; i < o.patterns.size(); ++i) {
    SearchPattern(PrepareSearch(o.patterns[i], i < o.hostNames.size() ? o.hostNames[i] : ""));
    if (SearchStoppedByUser() || TextSearcherFailure()) break;
  }
  FinishSearchProgress();
  EndTextAhead();
  if (TextSearcherFailure()) {
    // Reported once; the hits of the files searched before stand, as after the break key.
    LeaveProgressLine();
    ConsolePrint("\nThe text searcher %s could not run (%s); the search was stopped.\n",
                 ConfigText(kCfgTextSearcher),
                 SearcherFailureText(TextSearcherFailure(), searcherProblem));
  }
  if (SearchStoppedByUser()) {
    EndProgressLine();
    return false;
  }
  const std::string unread = UnreadArchivesText();
  if (!unread.empty()) {
    LeaveProgressLine();
    ConsolePrint("%s", unread);
    if (gWaitForKey) {
      ConsolePrint("Press any key to resume execution\n");
      WaitForKey();
    }
  }
  return true;
}

int HandOver() {
  const SearchOptions& o = gSearchOptions;
  const FileTable& tables = Tables();
  // these messages begin with a line end of their own
  if (tables.fileTableExceeded || tables.directoryTableExceeded || tables.filesFound == 0) {
    LeaveProgressLine();
  }
  if (gRun.screenTaken) {
    // the Browser: the hits on the full screen, until the user leaves
    EndProgressLine();
    SetSortKey(o.sortKey);
    SetSortOrder(o.sortDirection);
    BrowseStart start;
    start.startupDirectory = gRun.startupDirectory;
    start.progressRow = gRun.cursorRow;
    start.progressAttribute = gRun.cursorAttribute;
    BrowseEnd end = BrowseResults(start);
    gRun.noFilesFound = end.noFilesFound;
    gRun.noDuplicatesFound = end.noDuplicatesFound;
    gRun.exitRequest = end.request;
    return RunExitHandler(end.exitCode);
  }
  // the list on standard output
  SetSortKey(o.sortKey ? o.sortKey : FirstLetter(ConfigText(kCfgSortKey), 0));
  SetSortOrder(o.sortDirection ? o.sortDirection : FirstLetter(ConfigText(kCfgSortDirection), 0));
  // no key is waited for here: the warnings do not ask for one, and say what they mean
  if (tables.fileTableExceeded) {
    ConsolePrint("\nInternal file table exceeded: the list is incomplete\n");
  }
  if (tables.directoryTableExceeded) {
    ConsolePrint("\nInternal directory table exceeded: the list is incomplete\n");
  }
  ChangeDirectory(gRun.startupDirectory.c_str());
  if (tables.filesFound == 0) {
    gRun.noFilesFound = true;
    return RunExitHandler(1);
  }
  if (gSort.key) SortEntries();
  const int duplicates = o.duplicateMode != 0 ? FindDuplicates(searchHooks.showProgress) : -1;
  if (duplicates == 0) {
    LeaveProgressLine();
    gRun.noDuplicatesFound = true;
    return RunExitHandler(1);
  }
  EndProgressLine();
  if (!WriteEntryList(ConfigText(kCfgListFormat), o.pathList)) return RunExitHandler(1);
  // a list cut short by a searcher that could not run is no success; one cut by a full
  // table ends with 3, so that a script knows it lacks hits
  if (TextSearcherFailure()) return RunExitHandler(1);
  const bool cut = tables.fileTableExceeded || tables.directoryTableExceeded;
  return RunExitHandler(cut ? kExitListIncomplete : 0);
}
