// The exit handler: what runs at every end once the search stage has armed it.
#include "app/search_stage.h"
#include "ems/expanded_memory.h"
#include "screen/console_print.h"
#include "screen/utilities.h"
#include "search/tables.h"

int RunExitHandler() {
  // Steps 1 and 2 (line mode, blinking, the frame's mapping, the saved screen and the
  // cursor) belong to the screen and are added with it.
  if (gRun.noFilesFound) ConsolePrint("\nNo files found.\n");
  FreeTables();             // step 5
  ReleaseExpandedMemory();  // step 6
  const ExitRequest& request = gRun.exitRequest;
  if ((request.key == 'G' || request.key == '\r' || request.key == 'E') &&
      !request.directory.empty()) {
    ChangeDirectory(request.directory.c_str());  // step 7
  }
  return gRun.exitCode;
}
