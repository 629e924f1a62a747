// The exit handler: what ends every run once the search stage has armed it.
#include "app/search_stage.h"
#include "ems/expanded_memory.h"
#include "platform/console.h"
#include "platform/current_directory.h"
#include "platform/dos_box.h"
#include "platform/process.h"
#include "platform/video.h"
#include "screen/console_print.h"
#include "screen/keys.h"
#include "screen/line_modes.h"
#include "screen/video_state.h"
#include "search/options.h"
#include "search/tables.h"

namespace {

void WaitForKey() {
  ConsoleFlush();
  if (gWaitForKey) gWaitForKey();
}

// The last step, the Browser's exit request: the directory to go to and the program to
// run in this one's place. Returns only when nothing replaced the program.
int CarryOutExitRequest(int exitCode) {
  const ExitRequest& request = gRun.exitRequest;
  const bool go = request.key == 'G' || request.key == '\r';
  if ((go || request.key == 'E') && !request.directory.empty()) {
    ChangeDirectory(request.directory.c_str());
    // The user's shell follows through the kob shell function (tools/shell), after
    // the program that "E" runs has ended too, as a DOS current directory outlives it.
    DosLeaveInDirectory(request.directory.c_str());
  }
  if (request.key == 'E' && !request.program.empty()) {
    ConsoleFlush();
    // Returns only when the program could not be started; its exit code stands otherwise.
    DosReplaceProcess(request.program.c_str(), request.arguments);
    const std::string problem = DosTakeProgramProblem();
    if (problem.empty()) {
      ConsolePrint("\nUnable to run %s\n", request.program);
    } else {
      ConsolePrint("\n%s\n", problem);
    }
    return 1;
  }
  return exitCode;
}

// The screen back to the user, where the Browser left the full screen open: the start-up line mode,
// blinking, the frame's mapping, the user's screen and cursor (unless nothing was
// found), and the normal cursor shape. Then the terminal's normal screen comes back for
// the messages that follow, and its normal modes after the key polls of the search.
void GiveScreenBack() {
  if (!gRun.screenTaken) return;  // list mode: the terminal was never touched
  if (VideoFullScreenIsOpen()) {
    if (!gRun.noFilesFound) {
      if (gVideoState.rows != gRun.startupRows) SetTextLines(gRun.startupRows);
      SetBlink(1);
      if (gExpandedMemory.inUse) MapFour(0, 1, 2, 3, gExpandedMemory.handle);
      const int rows = gRun.startupRows, columns = gRun.startupColumns;
      if (const uint8_t* buffer = StartupScreenBuffer(static_cast<size_t>(rows) * columns * 2)) {
        RestoreScreenPicture(rows, columns, buffer);
      }
      SetCursor(gRun.cursorRow, gRun.cursorColumn);
    }
    SetCursorShape(0);
  } else {
    VideoPresent();  // a line drawn on the console's row shows before the text below it
  }
  VideoCloseFullScreen();
}

}  // namespace

int RunExitHandler(int exitCode) {
  if (!gRun.exitHandlerArmed) {
    ConsoleFlush();
    return exitCode;
  }
  gRun.exitHandlerArmed = false;  // it runs once
  GiveScreenBack();

  if (gRun.noFilesFound) {
    ConsolePrint("\nNo files found.\n");
    if (gSearchOptions.pauseWhenNothingFound && gWaitForKey) {
      FlushKeys();  // typed-ahead keys do not answer the pause
      ConsolePrint("\nPress any key to return to KOD\n");
      WaitForKey();
    }
  }
  FreeTables();
  ReleaseExpandedMemory();
  if (gRun.noDuplicatesFound) {  // ends at once: no exit request is carried out
    ConsolePrint("\nNo duplicates found.\n");
    ConsoleFlush();
    return 1;
  }
  exitCode = CarryOutExitRequest(exitCode);
  ConsoleFlush();
  return exitCode;
}
