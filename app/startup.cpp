// The start-up work of the search stage that needs nothing but the configuration, the
// host layer and the tables.
#include "app/search_stage.h"
#include "browser/run_command.h"
#include "config/config.h"
#include "ems/expanded_memory.h"
#include "launch/launcher.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/video.h"
#include "screen/console_print.h"
#include "screen/video_state.h"
#include "search/tables.h"

namespace {

// Set as PROMPT, so a shell started from KOB reminds the user how to return; $_ starts a new line
// and $P$G shows the path and '>'.
constexpr const char* kShellPrompt = "Type EXIT to return to KOB$_$P$G";
// Compared with DosVersion(): 310 or more passes, so DOS 3.0 (300) is refused.
constexpr int kLowestDosVersion = 310;  // 3.10
constexpr int kColourTextMode = 3;
constexpr int kMonochromeTextMode = 7;
// The fixed colours of the prompt box and the information box, which show on every
// monochrome display.
constexpr int kPromptBoxColour = 0x0F;
constexpr int kInformationBoxColour = 0x70;

}  // namespace

// Must run before SetUpRunMemory, which reads the table limits set here.
void TakeStageSettings() {
  gCommandRunner.swapOptions = kSwapNormal;
  gRun.currentListColour = ConfigWord(kCfgListColour);
  // the built-in configuration sets no limit: its tables grow with the hits
  gRun.maxFiles = ConfigFileLoaded() ? ConfigWord(kCfgMaxFiles) : 0;
  gRun.maxDirectories = ConfigFileLoaded() ? ConfigWord(kCfgMaxDirectories) : 0;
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
  // When the directory cannot be read, the drive's root stands in, so the string is never empty
  // and directory[0] below always holds a drive letter.
  if (DosGetCurrentDirectory(0, &directory) != kDosOk || directory.empty()) {
    directory = std::string(1, DosGetCurrentDrive()) + ":\\";
  }
  gRun.startupDirectory = directory;
  gRun.currentDrive = directory[0];
  const std::optional<std::string> ko = DosGetEnv("KO");
  // koSet tells an unset KO from one set to an empty value.
  gRun.koSet = ko.has_value();
  gRun.koDrives = ko.value_or("");
}

bool DetectDisplay() {
  const std::string problem = VideoMonitorProblem();
  if (!problem.empty()) {
    ConsolePrint("%s\n", problem);
    return false;
  }
  gRun.startupMode = GetVideoMode();
  DetectVideo();
  // A non-zero segment from the multitasker replaces the adapter's, so the screen is read and
  // written in its buffer.
  const uint16_t shadow = DetectMultitasker(gVideoState.screenSegment);
  if (shadow != 0) gVideoState.screenSegment = shadow;
  // The cursor is read before the rows are copied, while the start-up mode is still set.
  ReadStartupCursor();
  gRun.startupRows = gVideoState.rows;
  gRun.startupColumns = gVideoState.columns;
  gRun.screenTaken = true;
  return true;
}

void ReadStartupCursor() {
  GetCursor(&gRun.cursorRow, &gRun.cursorColumn);
  int attribute = 0;
  GetAttr(gRun.cursorRow, gRun.cursorColumn, &attribute);
  gRun.cursorAttribute = static_cast<uint8_t>(attribute);
}

// Both allocations are always tried before the result is combined, so EndForLackOfMemory may find
// either one set up. With expanded memory in use, the directory limit becomes kFrameDirectories
// whatever the configuration says.
bool SetUpRunMemory() {
  const bool buffers = SetUpExpandedMemory();
  if (gRun.maxFiles == 0) return SetUpGrowingTables() && buffers;
  if (gExpandedMemory.inUse) gRun.maxDirectories = kFrameDirectories;
  const bool tables = SetUpTables(gRun.maxFiles, gRun.maxDirectories);
  return buffers && tables;
}

void SaveStartupScreen() {
  if (!gRun.screenTaken) return;
  ReadStartupCursor();
  const int rows = gRun.startupRows, columns = gRun.startupColumns;
  // Two bytes per cell, character and attribute: 80 by 25 needs 4000 bytes. The picture is saved
  // before the mode changes below.
  if (uint8_t* buffer = StartupScreenBuffer(static_cast<size_t>(rows) * columns * 2)) {
    SaveScreenPicture(rows, columns, buffer);
  }
  if (gVideoState.colorAdapter && gRun.startupMode != kColourTextMode) {
    SetVideoMode(kColourTextMode);
  } else if (gVideoState.monoAdapter && gRun.startupMode != kMonochromeTextMode) {
    SetVideoMode(kMonochromeTextMode);
  }
}

void UseMonochromeColours() {
  // MONO set to any value is enough; its content is not read.
  if (!DosGetEnv("MONO") && !gVideoState.monoAdapter) return;
  SetConfigWord(kCfgListColour, kPromptBoxColour);
  gRun.currentListColour = kPromptBoxColour;
  SetConfigWord(kCfgHelpColour, kPromptBoxColour);
  SetConfigWord(kCfgHighlightColour, kInformationBoxColour);
}

// The tables go before the expanded memory.
void EndForLackOfMemory() {
  FreeTables();
  ReleaseExpandedMemory();
  ConsolePrint("Insufficient memory to run KOB\n");
}
