// The driver's screen steps on the headless machine: the display taken at start-up, the
// monochrome colours, and the user's screen put back by the exit handler after a full
// screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/search_stage.h"
#include "config/config.h"
#include "ems/expanded_memory.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/headless_screen.h"
#include "screen/line_modes.h"
#include "screen/video_state.h"
#include "search/tables.h"

namespace {

class StartupScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KOB_EMS", "", 1);
    DosSetEnv("MONO", "");
    gVideoState = VideoState{};
    gRun = RunValues{};
    gRun.maxFiles = 10;
    gRun.maxDirectories = 10;
    SetConfigDefaults(&gConfig);
    gRun.currentListColour = ConfigWord(kCfgListColour);
  }
  void TearDown() override {
    FreeTables();
    ReleaseExpandedMemory();
    DosSetEnv("MONO", "");
    gVideoState = VideoState{};
    gRun = RunValues{};
    SetConfigDefaults(&gConfig);
  }
  // Captures what the console prints while `step` runs.
  template <typename Step>
  std::string Printed(Step step) {
    ::testing::internal::CaptureStdout();
    step();
    ConsoleFlush();
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(StartupScreen, MonochromeColoursReplaceTheListHelpAndHighlightColours) {
  struct Case {
    const char* name;
    bool mono;         // MONO is set
    bool monoAdapter;  // the display is monochrome
    int list, help, highlight;
  } cases[] = {
      {"colour display", false, false, 0x1F, 0x3F, 0x0F},
      {"MONO set", true, false, 0x0F, 0x0F, 0x70},
      {"monochrome display", false, true, 0x0F, 0x0F, 0x70},
  };
  for (const Case& c : cases) {
    SetConfigDefaults(&gConfig);
    const ConfigBlock before = gConfig;
    gRun.currentListColour = ConfigWord(kCfgListColour);
    DosSetEnv("MONO", c.mono ? "1" : "");
    gVideoState.monoAdapter = c.monoAdapter;
    UseMonochromeColours();
    EXPECT_EQ(ConfigWord(kCfgListColour), c.list) << c.name;
    EXPECT_EQ(gRun.currentListColour, c.list) << c.name;
    EXPECT_EQ(ConfigWord(kCfgHelpColour), c.help) << c.name;
    EXPECT_EQ(ConfigWord(kCfgHighlightColour), c.highlight) << c.name;
    // nothing else of the block changes
    ConfigBlock expected = before;
    SetConfigWord(&expected, kCfgListColour, c.list);
    SetConfigWord(&expected, kCfgHelpColour, c.help);
    SetConfigWord(&expected, kCfgHighlightColour, c.highlight);
    EXPECT_EQ(std::memcmp(gConfig.bytes, expected.bytes, kConfigSize), 0) << c.name;
  }
}

TEST_F(StartupScreen, TooLowMonitorIsRefusedBeforeTheDisplayIsTaken) {
  HeadlessStart(24);
  bool taken = true;
  EXPECT_EQ(Printed([&] { taken = DetectDisplay(); }),
            "KOB needs a terminal of at least 80 columns and 25 rows (this one has 80x24).\n");
  EXPECT_FALSE(taken);
  EXPECT_FALSE(gRun.screenTaken);
}

TEST_F(StartupScreen, MonochromeDisplayIsDetectedAndItsScreenSaved) {
  HeadlessStart(25, VideoAdapter::kMonochrome);
  VideoMemory()[0] = 'A';  // the user's screen
  VideoMemory()[1] = 0x0F;
  ASSERT_TRUE(DetectDisplay());
  EXPECT_TRUE(gRun.screenTaken);
  EXPECT_EQ(gRun.startupMode, 7);
  EXPECT_EQ(gRun.startupRows, 25);
  EXPECT_TRUE(gVideoState.monoAdapter);
  EXPECT_EQ(gVideoState.screenSegment, 0xB000);
  ASSERT_TRUE(SetUpRunMemory());
  SaveStartupScreen();
  EXPECT_EQ(gScreenBuffers.first[0], 'A');
  EXPECT_EQ(gScreenBuffers.first[1], 0x0F);
  EXPECT_EQ(HeadlessChar(0, 0), 'A');  // the mode was already 7: nothing switched
  UseMonochromeColours();
  EXPECT_EQ(ConfigWord(kCfgHighlightColour), 0x70);
}

// The display and the saved screen of a run whose search is over, on a 50-row monitor:
// the user's screen had "USER" in its top left corner and the cursor at (20, 4).
class ExitScreen : public StartupScreen {
 protected:
  void SetUp() override {
    StartupScreen::SetUp();
    HeadlessStart(50);
    PutText(0, 0, 0x1E, "USER");
    SetCursor(20, 4);
    ASSERT_TRUE(DetectDisplay());
    ASSERT_TRUE(SetUpRunMemory());
    SaveStartupScreen();
    gRun.exitHandlerArmed = true;
  }
  // The Browser's screen: 25 lines, bright backgrounds, a hidden cursor, its own text.
  void OpenBrowserScreen() {
    VideoOpenFullScreen();
    ASSERT_EQ(SetTextLines(25), 0);
    SetBlink(0);
    HideCursor();
    PutText(0, 0, 0x70, "LIST");
  }
};

TEST_F(ExitScreen, AfterTheFullScreenTheUsersScreenAndCursorComeBack) {
  OpenBrowserScreen();
  EXPECT_EQ(RunExitHandler(0), 0);
  EXPECT_FALSE(VideoFullScreenIsOpen());
  EXPECT_EQ(gVideoState.rows, 50);
  EXPECT_EQ(HeadlessRow(0).substr(0, 4), "USER");
  EXPECT_EQ(HeadlessAttr(0, 0), 0x1E);
  EXPECT_TRUE(VideoGetBlink());
  int row = 0, column = 0;
  EXPECT_EQ(GetCursor(&row, &column), 0);  // shown again, as an underline
  EXPECT_EQ(row, 20);
  EXPECT_EQ(column, 4);
  EXPECT_EQ(VideoBios().cursorStart, 6);
  EXPECT_EQ(VideoBios().cursorEnd, 7);
}

TEST_F(ExitScreen, NothingFoundLeavesTheScreenAndPrintsOnTheConsole) {
  OpenBrowserScreen();
  gRun.noFilesFound = true;
  EXPECT_EQ(Printed([] { EXPECT_EQ(RunExitHandler(1), 1); }), "\nNo files found.\n");
  EXPECT_FALSE(VideoFullScreenIsOpen());
  EXPECT_EQ(HeadlessRow(0).substr(0, 4), "LIST");
  EXPECT_EQ(gVideoState.rows, 25);
}

TEST_F(ExitScreen, WithoutTheFullScreenNothingIsWrittenBack) {
  PutText(0, 0, 0x07, "TEXT");  // what the console shows now
  EXPECT_EQ(RunExitHandler(0), 0);
  EXPECT_EQ(HeadlessRow(0).substr(0, 4), "TEXT");
  EXPECT_FALSE(VideoFullScreenIsOpen());
}

}  // namespace
