// The exit handler: what ends every run once the search stage has armed it.
// Steps 1 and 2 (line mode, blinking, the frame's mapping, the saved screen, the cursor
// shape) arrive with the screen.
#include "app/options.h"
#include "app/search_stage.h"
#include "ems/expanded_memory.h"
#include "platform/console.h"
#include "platform/process.h"
#include "screen/console_print.h"
#include "screen/keys.h"
#include "screen/utilities.h"
#include "search/tables.h"

namespace {

void WaitForKey() {
  ConsoleFlush();
  if (gWaitForKey) gWaitForKey();
}

// Step 7: the Browser's exit request. Returns only when nothing replaced the program.
int CarryOutExitRequest(int exitCode) {
  const ExitRequest& request = gRun.exitRequest;
  const bool go = request.key == 'G' || request.key == '\r';
  if ((go || request.key == 'E') && !request.directory.empty()) {
    ChangeDirectory(request.directory.c_str());
    // The user's shell follows through the kob shell function (tools/shell).
    if (go) DosLeaveInDirectory(request.directory.c_str());
  }
  if (request.key == 'E' && !request.program.empty()) {
    ConsoleFlush();
    // Returns only when the program could not be started; its exit code stands otherwise.
    DosReplaceProcess(request.program.c_str(), request.arguments);
    ConsolePrint("\nUnable to run %s\n", request.program);
    return 1;
  }
  return exitCode;
}

}  // namespace

int RunExitHandler(int exitCode) {
  if (!gRun.exitHandlerArmed) {
    ConsoleFlush();
    return exitCode;
  }
  gRun.exitHandlerArmed = false;  // it runs once

  if (gRun.noFilesFound) {  // step 3
    ConsolePrint("\nNo files found.\n");
    if (gSearchOptions.pauseWhenNothingFound && gWaitForKey) {
      FlushKeys();  // typed-ahead keys do not answer the pause
      ConsolePrint("\nPress any key to return to KOD\n");
      WaitForKey();
    }
  }
  FreeTables();                  // step 5
  ReleaseExpandedMemory();       // step 6
  if (gRun.noDuplicatesFound) {  // step 4: ends at once, no exit request
    ConsolePrint("\nNo duplicates found.\n");
    ConsoleFlush();
    return 1;
  }
  exitCode = CarryOutExitRequest(exitCode);
  ConsoleFlush();
  return exitCode;
}
