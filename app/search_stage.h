// The seam between the driver's start-up and the command-line and search stage.
// KobMain (app/driver.cpp) reads today's date and the configuration, then calls
// RunSearchStage; when that reports success the Browser's BrowseResults takes over, and
// RunExitHandler runs at every end once the stage has armed it (stage step 16).
//
// gRun holds the run-wide values of the driver. It is owned by app/driver.cpp; the
// start-up and the stage write it, the Browser fills exitRequest and the exit code,
// everybody else reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the Browser asks the exit handler to do.
struct ExitRequest {
  int key = 0;            // 'G' or '\r': go to the directory; 'E': also run the program
  std::string directory;  // target directory, drive included
  std::string program;    // for 'E': the program that replaces this one, when set
  std::string arguments;  // its command tail
};

struct RunValues {
  // the command line, without the program's name
  std::vector<std::string> arguments;

  // today, read once at start
  int todayYear = 1980, todayMonth = 1, todayDay = 1;
  long todaySerial = 0;  // day serial number (search/calendar.h)

  // stage step 1
  std::string printLocation;  // "lpt1" until the Browser changes it
  uint16_t swapOptions = 0;   // 17h; 07h while the word processor runs
  int currentListColour = 0;  // the list colour in force
  int maxFiles = 0;           // the table limits for SetUpTables
  int maxDirectories = 0;

  // stage step 6
  std::string comspec;           // COMSPEC at start; empty when not set
  std::string startupDirectory;  // "C:\WORK", restored before the Browser opens
  char currentDrive = 'C';       // first letter of the start-up directory
  bool koSet = false;            // the KO variable (default drive list)
  std::string koDrives;

  // the screen at start (stage steps 9, 12, 16)
  int startupRows = 25;
  int cursorRow = 0, cursorColumn = 0;
  uint8_t cursorAttribute = 0x07;

  bool exitHandlerArmed = false;  // stage step 16: RunExitHandler runs at every end
  bool noFilesFound = false;      // set by the hand-over when nothing was found
  ExitRequest exitRequest;        // filled by the Browser
  int exitCode = 1;               // 0 only after a normal exit from the Browser
};

extern RunValues gRun;

// The command-line and search stage: false when the program must end with exit code 1
// (its message, if any, has been printed).
bool RunSearchStage();

// The stage's own steps, in the order RunSearchStage calls them.
// Step 1: print location, swap options, current list colour and the table limits.
void TakeStageSettings();
// Step 3: false, after "Dos version must be 3.1 or greater", below DOS 3.1.
bool CheckDosVersion();
// Step 6: the shell prompt's reminder, COMSPEC, the start-up directory and drive, KO.
void TakeStartupEnvironment();
// Steps 10 and 11: expanded memory (or the far screen buffers), then the tables with
// the limits of step 1 (650 directories in the page frame). False when an allocation
// failed; step 15 then calls EndForLackOfMemory.
bool SetUpRunMemory();
// Step 15: gives back what was taken and prints "Insufficient memory to run KOB".
void EndForLackOfMemory();

// Runs the exit handler and returns the program's exit code.
int RunExitHandler();
