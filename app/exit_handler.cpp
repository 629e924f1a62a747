// The exit handler: what runs at every end once the search stage has armed it.
// Steps 1 and 2 (line mode, blinking, the frame's mapping, the saved screen, the cursor
// shape), the pause of step 3 and the duplicate test of step 4 arrive with the screen,
// the command line's options and the duplicate finder.
#include "app/search_stage.h"
#include "ems/expanded_memory.h"
#include "platform/process.h"
#include "screen/console_print.h"
#include "screen/utilities.h"
#include "search/tables.h"

int RunExitHandler() {
  if (gRun.noFilesFound) ConsolePrint("\nNo files found.\n");  // step 3
  FreeTables();                                                // step 5
  ReleaseExpandedMemory();                                     // step 6

  // Step 7: the Browser's exit request.
  const ExitRequest& request = gRun.exitRequest;
  const bool go = request.key == 'G' || request.key == '\r';
  if ((go || request.key == 'E') && !request.directory.empty()) {
    ChangeDirectory(request.directory.c_str());
  }
  if (request.key == 'E' && !request.program.empty()) {
    // Returns only when the program could not be started; its exit code stands otherwise.
    DosReplaceProcess(request.program.c_str(), request.arguments);
    ConsolePrint("\nUnable to run %s\n", request.program);
    return 1;
  }
  return gRun.exitCode;
}
