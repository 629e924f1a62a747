// The command-line and search stage of the driver, and the hand-over of its hits.
// KobMain calls RunSearchStage once after the configuration is loaded, then HandOver,
// whose result is the program's exit code; FinishProgram runs at every end after the
// tables were set up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Run-wide values the stage keeps for the hand-over and the exit.
struct DriverState {
  std::string startupDirectory;  // "C:\WORK", restored before the hits are shown
  char currentDrive = 'C';
  std::string driveList;
  bool tablesSetUp = false;  // the exit steps apply from here on
  bool noFilesFound = false;
  uint64_t stopwatchStart = 0;  // hundredths
  uint64_t searchHundredths = 0;
  std::string comspec;
};
extern DriverState gDriver;

// Waits for one key; set by whoever owns the keyboard. Null (no keyboard): no wait.
extern void (*gWaitForKey)();

// Steps 1 to 19 of the stage: options, drives, tables, and the search of every pattern
// on every drive. False when the program must end with exit code 1 (its message has
// been written).
bool RunSearchStage(const std::vector<std::string>& arguments);

// The hand-over: default sort, search time, table warnings, the change back to the
// start-up directory, "No files found.", the duplicate finder and the initial sort,
// then the list on standard output. Returns the exit code.
int HandOver();

// The exit steps that hold in every case once the tables are set up: "No files found."
// with its optional pause, then the tables and expanded memory are released.
void FinishProgram();

// The search time as the Browser shows it: 1234 hundredths give "12.34", 5 give ".05".
std::string SearchTimeText(uint64_t hundredths);
