// The driver's start-up steps and the stage steps that need nothing but the
// configuration, the host layer and the tables.
#include "app/config.h"
#include "app/search_stage.h"
#include "ems/expanded_memory.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "screen/console_print.h"
#include "search/tables.h"

namespace {

constexpr const char* kShellPrompt = "Type EXIT to return to KOB$_$P$G";
constexpr uint16_t kSwapOptions = 0x17;
constexpr int kLowestDosVersion = 310;  // 3.10

}  // namespace

void TakeStageSettings() {
  gRun.printLocation = "lpt1";
  gRun.swapOptions = kSwapOptions;
  gRun.currentListColour = ConfigWord(kCfgListColour);
  gRun.maxFiles = ConfigWord(kCfgMaxFiles);
  gRun.maxDirectories = ConfigWord(kCfgMaxDirectories);
}

bool CheckDosVersion() {
  if (DosVersion() >= kLowestDosVersion) return true;
  ConsolePrint("Dos version must be 3.1 or greater");
  return false;
}

void TakeStartupEnvironment() {
  DosSetEnv("PROMPT", kShellPrompt);
  gRun.comspec = DosGetEnv("COMSPEC").value_or("");
  std::string directory;
  if (DosGetCurrentDirectory(0, &directory) != kDosOk || directory.empty()) {
    directory = std::string(1, DosGetCurrentDrive()) + ":\\";
  }
  gRun.startupDirectory = directory;
  gRun.currentDrive = directory[0];
  const std::optional<std::string> ko = DosGetEnv("KO");
  gRun.koSet = ko.has_value();
  gRun.koDrives = ko.value_or("");
}

bool SetUpRunMemory() {
  const bool buffers = SetUpExpandedMemory();
  if (gExpandedMemory.inUse) gRun.maxDirectories = kFrameDirectories;
  const bool tables = SetUpTables(gRun.maxFiles, gRun.maxDirectories);
  return buffers && tables;
}

void EndForLackOfMemory() {
  FreeTables();
  ReleaseExpandedMemory();
  ConsolePrint("Insufficient memory to run KOB\n");
}
