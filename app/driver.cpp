#include "app/driver.h"

#include "app/command_line.h"
#include "app/search_stage.h"
#include "config/config.h"
#include "launch/launcher.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/video.h"
#include "search/calendar.h"

RunValues gRun;

namespace {

// Today's date and its day serial number, read once before anything else.
void ReadToday() {
  const DosDateTime now = DosGetDateTime();
  gRun.todayYear = now.year;
  gRun.todayMonth = now.month;
  gRun.todayDay = now.day;
  gRun.todaySerial = DaySerial(now.year, now.month, now.day);
}

// The configuration: KOB.CFG from the current directory or along PATH; without one the
// built-in defaults stay. False when a file was found but could not be loaded.
bool ReadConfiguration() {
  std::string path;
  if (!FindConfigFile(&path)) return true;
  return LoadConfig(path.c_str()) == 0;
}

// The words every command-line tool answers, recognised only as the sole argument, so
// that no pattern list changes meaning.
bool IsHelpWord(const std::string& word) {
  return word == "--help" || word == "-h" || word == "/?";
}

// --help: the command-line help as plain text on standard output, from the help viewer,
// also on a terminal (kob without arguments shows it full screen).
bool PrintCommandLineHelp() {
  std::string path = "ROREVU.COM";
  DosExitStatus status;
  ConsoleFlush();
  if (FindProgram(&path) != kProgramDirect ||
      DosExec(path.c_str(), "1 TEXT", nullptr, &status) != 0) {
    ConsoleWrite("The help viewer ROREVU.COM was not found along the PATH.\n");
    ConsoleFlush();
    return false;
  }
  return true;  // a reader that stops early (head) is no failure of the help
}

}  // namespace

int KobMain(int argc, char** argv) {
  gRun.arguments.assign(argv + 1, argv + argc);
  if (gRun.arguments.size() == 1 && gRun.arguments[0] == "--version") {
    ConsoleWrite("kob " KOB_VERSION "\n");
    ConsoleFlush();
    return 0;
  }
  if (gRun.arguments.size() == 1 && IsHelpWord(gRun.arguments[0])) {
    if (!ConsoleIsTerminal()) ConsoleUseHandle(2);
    return PrintCommandLineHelp() ? 0 : 1;
  }
  // Without a terminal on standard output, or asked for the host paths, the program
  // writes its list there, and its messages go to standard error. A terminal that cannot
  // hold the full screen gets the list too, after a word on why.
  gRun.listOutput = !ConsoleIsTerminal() || AsksForPathList(gRun.arguments);
  if (!gRun.listOutput) {
    const std::string why = VideoScreenUnusable();
    if (!why.empty()) {
      gRun.listOutput = true;
      ConsoleUseHandle(2);
      ConsoleWrite("KOB cannot open its full screen here: " + why +
                   ". The list is written instead.\n");
    }
  }
  if (gRun.listOutput) ConsoleUseHandle(2);
  ReadToday();
  if (!ReadConfiguration()) return RunExitHandler(1);
  if (!RunSearchStage(gRun.arguments)) return RunExitHandler(1);
  return HandOver();
}
