// The command-line and search stage, step by step. Steps not listed here arrive with
// the command line, the screen, the search and the help viewer.
#include "app/search_stage.h"

#include "launch/help_viewer.h"

bool RunSearchStage() {
  TakeStageSettings();  // step 1
  // Step 2: without arguments the help viewer shows the command line, and the run ends.
  if (gRun.arguments.empty()) {
    ShowCommandLineHelp();
    return false;
  }
  if (!CheckDosVersion()) return false;  // step 3
  TakeStartupEnvironment();              // step 6
  if (!SetUpRunMemory()) {               // steps 10 and 11
    EndForLackOfMemory();                // step 15
    return false;
  }
  return true;
}
