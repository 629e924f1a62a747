#include "app/driver.h"

#include "app/search_stage.h"
#include "config/config.h"
#include "launch/help_viewer.h"
#include "platform/clock.h"
#include "platform/console.h"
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

}  // namespace

int KobMain(int argc, char** argv) {
  gRun.arguments.assign(argv + 1, argv + argc);
  if (gRun.arguments.size() == 1 && gRun.arguments[0] == "--version") {
    ConsoleWrite("kob " KOB_VERSION "\n");
    ConsoleFlush();
    return 0;
  }
  // Without a terminal on standard output the program writes its list there, and its
  // messages go to standard error.
  if (!ConsoleIsTerminal()) ConsoleUseHandle(2);
  // The help viewer shows the command line full screen on a terminal and writes it to
  // standard output otherwise.
  if (gRun.arguments.size() == 1 && IsHelpWord(gRun.arguments[0])) {
    return ShowCommandLineHelp() ? 0 : 1;
  }
  ReadToday();
  if (!ReadConfiguration()) return RunExitHandler(1);
  if (!RunSearchStage(gRun.arguments)) return RunExitHandler(1);
  return HandOver();
}
