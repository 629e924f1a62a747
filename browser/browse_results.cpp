// BrowseResults: from the end of the search to the user's last choice.
#include <algorithm>

#include "browser/browser.h"
#include "browser/browser_state.h"
#include "browser/browser_view.h"
#include "browser/entry_file.h"
#include "browser/run_command.h"
#include "config/config.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/current_directory.h"
#include "platform/dos_types.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/video.h"
#include "screen/console_print.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/line_modes.h"
#include "screen/video_state.h"
#include "screen/windows.h"
#include "search/handler.h"
#include "search/sort.h"
#include "search/tables.h"

namespace {

constexpr int kDialogAttr = 0x0F;
constexpr size_t kArgumentsMax = 128;

BrowseStart browseStart;

char FirstLetter(const std::string& text) {
  return text.empty() ? 0 : text[0];
}

// The screen shows what is drawn at the next key read; while a long sort or the
// duplicate finder runs it is brought up to date now and then, so that the spinner
// turns and the messages show.
uint64_t lastShown = 0;
constexpr uint64_t kShowEvery = 10;  // hundredths

void ShowNowAndThen() {
  const uint64_t now = ClockHundredths();
  if (now - lastShown < kShowEvery) return;
  lastShown = now;
  VideoPresent();
}

// The duplicate finder's messages and the spinner of a sort it runs go to the
// progress line; every other sort turns its spinner where the sort says.
void ShowOnProgressLine(const std::string& text) {
  PutCharRun(browseStart.progressRow, 0, browseStart.progressAttribute, ' ', 79);
  PutString(browseStart.progressRow, 0, browseStart.progressAttribute, text.c_str(), 79);
  ShowNowAndThen();
}

void DrawSpinner(int row, int column, char c) {
  PutChar(row < 0 ? browseStart.progressRow : row, column, 0x0F, c);
  ShowNowAndThen();
}

void WarnAndWait(const char* message) {
  ConsolePrint(message);
  ConsoleFlush();
  ReadKey();
}

bool AnyColourBlinks() {
  for (ConfigWordField field :
       {kCfgListColour, kCfgColourAttribute, kCfgHelpColour, kCfgHighlightColour,
        kCfgFrameTextColour, kCfgMenuColour, kCfgMenuHighlightColour}) {
    if (ConfigWord(field) > 127) return true;
  }
  return false;
}

// The target directory: drive and directory of a path, without the trailing backslash except in a
// root: "C:\DOS\EDIT.COM" gives "C:\DOS", "C:\AUTOEXEC.BAT" gives "C:\".
std::string TargetDirectory(const std::string& path) {
  std::string directory = path.substr(0, path.rfind('\\') + 1);
  if (std::count(directory.begin(), directory.end(), '\\') > 1) directory.pop_back();
  return directory;
}

std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : AsciiUpper(name.substr(dot + 1));
}

// The parameters prompt of "E": true when the user accepted them with Enter.
bool AskParameters(std::string* arguments) {
  DrawWindow(10, 2, 12, 70, kDialogAttr, kDialogAttr, 1,
             "ENTER PARAMETERS TO PASS TO PROGRAM (IF ANY)", "ESC=EXIT  ENTER=ACCEPT");
  char buffer[kArgumentsMax + 1] = {};
  const KeyCode end = EditLine(11, 3, buffer, kArgumentsMax, kDialogAttr, 59);
  *arguments = buffer;
  return end == kKeyEnter;
}

enum class Choice { kDone, kAgain };

// The exit request for the entry the user left on: its directory, and for "E" the
// program and its parameters. kAgain reopens the list.
Choice MakeRequest(KeyCode key, int position, ExitRequest* request) {
  *request = ExitRequest{};
  request->key = key;
  std::string path = CommandPath(position);
  const bool member = (EntryAt(OrderIndex()[position]).attributes & kAttrMember) != 0;
  if (key == 'E') {
    // The program must still be the file the list showed, not one that took its name.
    if (!EntryFileToActOn(position, &path)) return Choice::kAgain;
  }
  request->directory = TargetDirectory(path);
  const std::string name = path.substr(path.rfind('\\') + 1);
  const std::string extension = Extension(name);
  if (extension == "COM" || extension == "EXE") {
    request->program = path;
  } else if (extension == "BAT") {
    // the batch file by its name in its own directory, quoted when its name needs it
    const std::string comspec = DosGetEnv("COMSPEC").value_or("");
    char tail[kArgumentsMax + 1] = "/c !";
    if (!comspec.empty() && ExpandBangRule(tail, sizeof tail, name.c_str()) == 0) {
      request->program = comspec;
      request->arguments = tail;
    }
    if (key == 'E') return Choice::kDone;
  } else if (!member && key == 'E') {
    // On this machine a program need not be named .COM or .EXE: a file the host may
    // execute runs as it is.
    std::string host;
    if (DosProgramFile(path.c_str(), &host)) request->program = path;
  }
  if (key != 'E') return Choice::kDone;
  std::string arguments;
  if (!AskParameters(&arguments)) return Choice::kAgain;
  if (!EntryFileStillAt(position, path)) return Choice::kAgain;
  request->arguments = arguments;
  return Choice::kDone;
}

}  // namespace

std::string SearchTimeText(uint64_t hundredths) {
  std::string text = std::to_string(hundredths);
  if (text.size() == 1) text.insert(0, "0");
  text.insert(text.size() - 2, ".");
  return text;
}

BrowseEnd BrowseResults(const BrowseStart& start) {
  browseStart = start;
  BrowseEnd end;
  // the configured sort when the command line chose none
  if (gSort.key == 0) SetSortKey(FirstLetter(ConfigText(kCfgSortKey)));
  if (gSort.order == 0) SetSortOrder(FirstLetter(ConfigText(kCfgSortDirection)));
  // the search time, across midnight
  Stopwatch(2);
  gBrowser.searchTime = SearchTimeText(static_cast<uint64_t>(Stopwatch(3)));
  // the table warnings, the start-up directory, and the end when nothing was found
  const FileTable& tables = Tables();
  if (tables.fileTableExceeded) {
    WarnAndWait("\nInternal file table exceeded--Press any key to continue\n");
  }
  if (tables.directoryTableExceeded) {
    WarnAndWait("\nInternal directory table exceeded--Press any key to continue\n");
  }
  ChangeDirectory(start.startupDirectory.c_str());
  if (tables.filesFound == 0) {
    end.noFilesFound = true;
    end.exitCode = 1;
    return end;
  }
  // the full screen, in the configured rows, with bright backgrounds when a
  // configured colour asks for them
  ConsoleFlush();
  VideoOpenFullScreen();
  DosWatchDirectoryChanges();  // the Browser looks again and again
  if (ConfigWord(kCfgScreenLines) == 0) SetConfigWord(kCfgScreenLines, gVideoState.rows);
  if (ConfigWord(kCfgScreenLines) != gVideoState.rows) SetTextLines(ConfigWord(kCfgScreenLines));
  HideCursor();
  if (AnyColourBlinks()) {
    SetBlink(0);
    gCommandRunner.blinkOff = true;
  }
  gSpinnerOutput = DrawSpinner;
  gBrowser.duplicateProgress = ShowOnProgressLine;

  // the list, until the user leaves on an entry or quits
  bool first = true;
  for (;;) {
    const char* header = ConfigWord(kCfgListView) == 1 ? kColumnViewHeader : kPathViewHeader;
    if (first && gSort.key != 0) SortEntries();
    first = false;
    KeyCode key = 0;
    int position = 0;
    if (!RunBrowser(header, kNormalKeyHelp, ConfigWord(kCfgListColour),
                    ConfigWord(kCfgHighlightColour), &key, &position)) {
      end.request = ExitRequest{};
      end.noDuplicatesFound = gBrowser.duplicateCount == 0;
      break;
    }
    if (MakeRequest(key, position, &end.request) == Choice::kDone) break;
  }
  SetCursorShape(1);
  end.exitCode = 0;
  return end;
}
