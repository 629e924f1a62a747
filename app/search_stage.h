// The driver's stages after the configuration. KobMain (app/driver.cpp) reads today's
// date and KOB.CFG, then calls RunSearchStage; on success HandOver shows the hits and
// returns the exit code. RunExitHandler ends every run: it does its full work once the
// stage has armed it (the tables are set up) and otherwise only returns the code.
//
// gRun holds the run-wide values of the driver. It is owned by app/driver.cpp; the
// start-up and the stage write it, the Browser fills exitRequest, everybody else reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browser/browser.h"

struct RunValues {
  // the command line, without the program's name
  std::vector<std::string> arguments;

  // today, read once at start
  int todayYear = 1980, todayMonth = 1, todayDay = 1;
  long todaySerial = 0;  // day serial number (search/calendar.h)

  // the settings taken from the configuration first (TakeStageSettings); the swap
  // options go to gCommandRunner, which every command runs with
  int currentListColour = 0;  // the list colour in force
  int maxFiles = 0;           // the table limits for SetUpTables; 0: tables that grow
  int maxDirectories = 0;

  // the start-up environment (TakeStartupEnvironment)
  std::string comspec;           // COMSPEC at start; empty when not set
  std::string startupDirectory;  // "C:\WORK", restored before the hits are shown
  char currentDrive = 'C';       // first letter of the start-up directory
  bool koSet = false;            // the KO variable (default drive list)
  std::string koDrives;

  std::string driveList;  // the drives patterns without a drive search

  // the list on standard output in place of the Browser: no terminal there, the host
  // paths asked for, or a terminal that cannot hold the full screen (set by KobMain)
  bool listOutput = false;

  // the screen at start (DetectDisplay, ReadStartupCursor); only on a terminal, never in
  // list mode
  bool screenTaken = false;  // the display is detected: the Browser may open
  int startupMode = 3;       // the video mode DetectDisplay found
  int startupRows = 25;
  int startupColumns = 80;
  int cursorRow = 0, cursorColumn = 0;  // the last reading: the progress line's start
  uint8_t cursorAttribute = 0x07;       // the attribute of the cell under the cursor

  bool exitHandlerArmed = false;   // the tables are set up: the exit handler frees them
  bool noFilesFound = false;       // set by the hand-over when nothing was found
  bool noDuplicatesFound = false;  // set by the hand-over when duplicates were asked
  ExitRequest exitRequest;         // filled by the Browser
};

extern RunValues gRun;

// The exit code of a list on standard output that a full table cut short.
constexpr int kExitListIncomplete = 3;

// Waits for one key. Owned by app/search_stage.cpp, which sets it at start-up when a
// keyboard is there. Null (no keyboard): no wait.
extern void (*gWaitForKey)();

// The command-line and search stage: options, drives, memory, tables,
// and the search of every pattern on every drive. False when the program must end with
// exit code 1 (its message has been written).
bool RunSearchStage(const std::vector<std::string>& arguments);

// The stage's own steps that need nothing but the configuration, the host layer and the
// tables, in the order RunSearchStage calls them (app/startup.cpp).
// First: swap options, current list colour and the table limits (the print location
// starts as "lpt1" with the Browser).
void TakeStageSettings();
// False, after "Dos version must be 3.1 or greater", below DOS 3.1.
bool CheckDosVersion();
// The shell prompt's reminder, COMSPEC, the start-up directory and drive, KO.
void TakeStartupEnvironment();
// Only when standard output is a terminal: refuses (false, after the message) a
// terminal that cannot show 80 columns and 25 rows; otherwise reads the video mode,
// detects the display and a multitasker's video buffer, reads the cursor with the
// attribute under it and remembers the start-up rows, and sets screenTaken.
bool DetectDisplay();
// The cursor position and the attribute of the cell under it: when the display is
// detected, before the screen is saved and once the tables are set up.
void ReadStartupCursor();
// Expanded memory (or the far screen buffers), then the tables with the limits of
// TakeStageSettings (650 directories in the page frame), or growing tables when they
// set none. False when an allocation
// failed; the stage then calls EndForLackOfMemory once the screen is settled.
bool SetUpRunMemory();
// After DetectDisplay only: the cursor again, the whole screen into the
// first screen buffer (when it was allocated), then the adapter's text mode (3 on a
// colour adapter, 7 on a monochrome one) when another mode is set. The screen is video
// memory, which the terminal shows only once the full screen opens.
void SaveStartupScreen();
// With MONO set or on a monochrome adapter, the list colour (in the ConfigBlock
// and in force) and the help colour become 0Fh and the highlight colour 70h. In list
// mode the adapter is unknown and MONO alone decides.
void UseMonochromeColours();
// Gives back what was taken and prints "Insufficient memory to run KOB".
void EndForLackOfMemory();

// The hand-over: default sort, search time, table warnings, the change back to the
// start-up directory, "No files found.", the duplicate finder and the initial sort,
// then the hits. Returns the exit code, through RunExitHandler.
int HandOver();

// The exit handler (app/exit_handler.cpp). Returns the program's exit code: exitCode,
// or 1 when duplicates were asked for and none was found, or when the program the
// Browser chose to run in this one's place could not be started. When the Browser left
// the full screen open, the handler first puts back the start-up line mode, blinking,
// the frame's mapping and the user's screen and cursor (unless nothing was found) and
// the normal cursor shape, then closes the full screen: its own messages, and any
// program that replaces this one, find the terminal's normal screen and modes.
int RunExitHandler(int exitCode);
