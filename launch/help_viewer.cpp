/*
 * Starts the help viewer ROREVU.COM with argument "1" when FindProgram finds it as a direct
 * program; otherwise writes a console message and returns false.
 */
#include "launch/help_viewer.h"

#include <string>

#include "launch/launcher.h"
#include "platform/console.h"
#include "platform/process.h"

bool ShowCommandLineHelp() {
  std::string path = "ROREVU.COM";
  DosExitStatus status;
  if (FindProgram(&path) != kProgramDirect || DosExec(path.c_str(), "1", nullptr, &status) != 0) {
    ConsoleWrite("The help viewer ROREVU.COM was not found along the PATH.\n");
    ConsoleFlush();
    return false;
  }
  return true;
}
