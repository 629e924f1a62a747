/*
 * Tests how a command line is prepared and run. ExpandBangRule puts a path in place of the "!"
 * mark, and RunCommandLine runs the result either through the launcher or through the
 * interpreter's /c alone, covering redirection, printer devices, handing the screen over and the
 * swap options. RunCommandLineTest adds drives C and D to DriveFixture, with C:\DOC\A.TXT and with
 * COMSPEC, PATH and TEMP set so the interpreter and programs can be found. Tests switch
 * kCfgLauncher to check both paths, and they reset every gCommandRunner field and hook they
 * change.
 */
#include "browser/run_command.h"

#include <cstring>

#include "app/search_stage.h"
#include "browser/commands.h"
#include "config/config.h"
#include "drive_fixture.h"
#include "launch/launcher.h"
#include "launch/spawner.h"
#include "platform/ems_manager.h"
#include "platform/environment.h"
#include "platform/far_memory.h"
#include "platform/find.h"
#include "platform/headless_screen.h"
#include "platform/swap_pages.h"
#include "platform/video.h"
#include "platform/xms_manager.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "search/tables.h"

namespace {

// One expansion case: the command template, the path put in for the mark, the expected return code
// and the buffer the call must leave. The table uses 0 for expanded, 1 for a command with no mark
// (left as it is) and 2 for a path holding a double quote (refused, buffer unchanged).
struct BangCase {
  const char* command;
  const char* path;
  int result;
  const char* expanded;
};

TEST(ExpandBangRuleTest, ReplacesTheFirstMarkAndQuotesPathsThatNeedIt) {
  // Only the first mark is replaced, so "!.BAK" stays. A bare mark gets a quoted path when the
  // path holds a space or a redirection character. "C:\$(ID).TXT" stays bare, so "$(" alone does
  // not make the code quote it. A mark that is already inside quotes gets the path with no quotes
  // added.
  const BangCase cases[] = {
      {"COPY ! A:\\", "C:\\DOS\\EDIT.COM", 0, "COPY C:\\DOS\\EDIT.COM A:\\"},
      {"COPY ! !.BAK", "C:\\X.TXT", 0, "COPY C:\\X.TXT !.BAK"},
      {"TYPE !", "C:\\MY DOCS\\A.TXT", 0, "TYPE \"C:\\MY DOCS\\A.TXT\""},
      {"TYPE !", "C:\\A>B.TXT", 0, "TYPE \"C:\\A>B.TXT\""},
      {"TYPE !", "C:\\$(TOUCH PWNED).TXT", 0, "TYPE \"C:\\$(TOUCH PWNED).TXT\""},
      {"TYPE !", "C:\\$(ID).TXT", 0, "TYPE C:\\$(ID).TXT"},
      {"TYPE", "C:\\X.TXT", 1, "TYPE"},
      {"TYPE !", "C:\\A\"B.TXT", 2, "TYPE !"},
      // Inside the command's own quotes the path goes in as it is.
      {"ECHO \"!\"", "C:\\D>PWNED6.TXT", 0, "ECHO \"C:\\D>PWNED6.TXT\""},
      {"TYPE \"!\"", "C:\\X|SH", 0, "TYPE \"C:\\X|SH\""},
      {"COPY \"!\" \"D:\\MY BAK\"", "C:\\MY DOCS\\A.TXT", 0,
       "COPY \"C:\\MY DOCS\\A.TXT\" \"D:\\MY BAK\""},
      {"FIND \"a\" \"!\"", "C:\\A B", 0, "FIND \"a\" \"C:\\A B\""},
      {"FIND \"a\" !", "C:\\A B", 0, "FIND \"a\" \"C:\\A B\""},
      {"ECHO \"!\"", "C:\\A\"B.TXT", 2, "ECHO \"!\""},
  };
  for (const BangCase& c : cases) {
    // 204 bytes holds every expanded result in the table; sizeof passes that capacity to the call.
    char buffer[204];
    strcpy(buffer, c.command);
    EXPECT_EQ(ExpandBangRule(buffer, sizeof buffer, c.path), c.result) << c.command;
    EXPECT_STREQ(buffer, c.expanded) << c.command;
  }
  // A result that does not fit is refused whole, never cut.
  char small[16] = "TYPE !";
  // "TYPE " plus the 18-character path needs 24 bytes with the terminator, more than 16, so the
  // call returns 3 and leaves the buffer unchanged.
  EXPECT_EQ(ExpandBangRule(small, sizeof small, "C:\\A\\LONG\\PATH.TXT"), 3);
  EXPECT_STREQ(small, "TYPE !");
}

class RunCommandLineTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    SetConfigDefaults(&gConfig);
    MakeDirectory('C', "DOC");
    MakeDirectory('D', "BAK");
    WriteFile('C', "DOC/A.TXT", "alpha\n");
    // COMSPEC names the interpreter on K:. PATH searches K: and then U: for programs. TEMP points
    // at D:.
    DosSetEnv("COMSPEC", "K:\\COMMAND.COM");
    DosSetEnv("PATH", "K:\\;U:\\");
    DosSetEnv("TEMP", "D:\\");
  }
};

TEST_F(RunCommandLineTest, InternalCommandsRunThroughTheInterpreter) {
  EXPECT_EQ(RunCommandLine("COPY C:\\DOC\\A.TXT D:\\BAK >NUL"), 0);
  EXPECT_EQ(ReadFile('D', "BAK/A.TXT"), "alpha\n");
  // The same without the launcher: the interpreter's /c, no swapping.
  SetConfigWord(kCfgLauncher, 0);
  EXPECT_EQ(RunCommandLine("DEL D:\\BAK\\A.TXT"), 0);
  EXPECT_FALSE(Exists('D', "BAK/A.TXT"));
}

TEST_F(RunCommandLineTest, HostProgramsUnknownProgramsAndHostileFileNames) {
  // CAT is not an internal command, so this runs a program found on PATH, and the redirection
  // still takes effect.
  EXPECT_EQ(RunCommandLine("CAT C:\\DOC\\A.TXT >C:\\OUT.TXT"), 0);
  EXPECT_EQ(ReadFile('C', "OUT.TXT"), "alpha\n");
  // Not found as a program, then "Bad command or file name" from the interpreter.
  EXPECT_EQ(RunCommandLine("NOSUCH X >C:\\BAD.TXT"), 1);
  EXPECT_NE(ReadFile('C', "BAD.TXT").find("Bad command or file name"), std::string::npos);

  WriteFile('C', "$(touch pwned).txt", "safe\n");
  WriteFile('C', "a b;touch pwned2 >x", "blank\n");
  // The DOS paths are the upper-case forms of the host names written above, so lookup must ignore
  // case. Each path is expanded into three commands, with a bare mark and with a quoted one.
  for (const char* path : {"C:\\$(TOUCH PWNED).TXT", "C:\\A B;TOUCH PWNED2 >X"}) {
    for (const char* command :
         {"CAT ! >>C:\\SEEN.TXT", "TYPE ! >>C:\\SEEN.TXT", "TYPE \"!\" >>C:\\SEEN.TXT"}) {
      char buffer[204];
      strcpy(buffer, command);
      ASSERT_EQ(ExpandBangRule(buffer, sizeof buffer, path), 0);
      EXPECT_EQ(RunCommandLine(buffer), 0) << buffer;
    }
  }
  // Each of the three commands per path appends the file once, so there are three "safe" lines and
  // then three "blank" lines.
  EXPECT_EQ(ReadFile('C', "SEEN.TXT"), "safe\nsafe\nsafe\nblank\nblank\nblank\n");
  // Both cases of each name are checked. A file appearing under either one would mean part of a
  // file name had run as a command.
  for (const char* name : {"pwned", "PWNED", "pwned2", "x", "X"}) {
    EXPECT_FALSE(Exists('C', name)) << name;
  }
}

TEST_F(RunCommandLineTest, PrinterDevicesAreRedirectionTargetsOfEveryCommand) {
  WriteFile('C', "IN.TXT", "to paper\n");
  const std::string printed = Host('D', "printed");
  // kob prints what the launcher redirects; the interpreter prints what it redirects
  // itself, with the printer of the environment it gets.
  const std::string printer = "cat >> '" + printed + "'";
  // The same printer command goes into the host environment, used for the launcher's own
  // redirections, and into the DOS environment, which the interpreter inherits.
  setenv("KOB_PRINTER", printer.c_str(), 1);
  DosSetEnv("KOB_PRINTER", printer.c_str());
  struct Case {
    const char* command;
    bool launcher;  // through the launcher, or the interpreter's /c alone
  } cases[] = {
      {"CAT C:\\IN.TXT >PRN", true},        {"CAT <C:\\IN.TXT >>PRN", true},
      {"TYPE C:\\IN.TXT >LPT1", true},      {"TYPE C:\\IN.TXT >PRN", false},
      {"CAT <C:\\IN.TXT >LPT3.DOC", false},
  };
  for (const Case& c : cases) {
    // The capture file is emptied before each case, so each check sees exactly one printed copy.
    WriteFile('D', "printed", "");
    SetConfigWord(kCfgLauncher, c.launcher ? 1 : 0);
    EXPECT_EQ(RunCommandLine(c.command), 0) << c.command;
    EXPECT_EQ(ReadFile('D', "printed"), "to paper\n") << c.command;
  }
  // Device names, including LPT3 with an extension, must reach the printer and never become
  // ordinary files on C.
  EXPECT_FALSE(Exists('C', "PRN") || Exists('C', "LPT1") || Exists('C', "LPT3.DOC"));
  unsetenv("KOB_PRINTER");
  DosSetEnv("KOB_PRINTER", "");
}

TEST_F(RunCommandLineTest, ScreenIsHandedOverAndTakenBack) {
  HeadlessStart(25);
  DetectVideo();
  // Blink is turned off before suspending. SuspendScreen must restore it, and ResumeScreen must
  // turn it off again because blinkOff is set.
  SetBlink(0);
  gCommandRunner.blinkOff = true;
  SuspendScreen(true);
  EXPECT_TRUE(VideoGetBlink());
  EXPECT_FALSE(VideoFullScreenIsOpen());
  ResumeScreen();
  EXPECT_TRUE(VideoFullScreenIsOpen());
  EXPECT_FALSE(VideoGetBlink());
  int row, column, start, end;
  VideoGetCursor(&row, &column, &start, &end);
  // The cursor's start-line value has bit 0x20 set, which keeps the cursor hidden after the screen
  // is taken back.
  EXPECT_NE(start & 0x20, 0);  // hidden
  gCommandRunner.blinkOff = false;

  // "~" waits for a key after the command.
  HeadlessPushKeys({'x'});
  // The "~" prefix makes the runner wait for a key. The pushed 'x' must be used up, with nothing
  // left in the queue.
  EXPECT_EQ(RunCommandLine("~TRUE"), 0);
  EXPECT_EQ(HeadlessKeysLeft(), 0);
  EXPECT_FALSE(KeyWaiting());
}

// Records which swap method was prepared when the release hook fired, meaning the target a spawn
// actually used.
SwapMethod swappedTo = SwapMethod::kNone;

void NoteSwapTarget(const SwapPageRange&) {
  swappedTo = PreparedSwapMethod();
}

// The swap options the start-up chooses are the ones every command runs with (extended
// memory first); the word processor runs with its own (expanded memory first) and gives
// them back.
TEST_F(RunCommandLineTest, CommandsSwapWithTheStartupOptionsTheWordProcessorWithItsOwn) {
  // Both extended and expanded memory get 4096 KB. XmsReset and InitEmsManager read the new sizes,
  // and the code restores both at the end.
  setenv("KOB_XMS", "4096", 1);
  setenv("KOB_EMS", "4096", 1);
  XmsReset();
  InitEmsManager(true);
  InitFarMemory(true);
  // Without a far block there would be nothing to swap out, and the hook would have no range to
  // report.
  void* block = FarAllocate(1024);  // something of the program's to swap out
  ASSERT_NE(block, nullptr);
  SetSwapReleaseHookForTest(NoteSwapTarget);
  DosSetEnv("PATH", "U:\\");
  HeadlessStart(25);
  DetectVideo();
  ASSERT_TRUE(SetUpTables(100, 10));
  DosFindRecord found;
  ASSERT_EQ(DosFindFirst("C:\\DOC\\A.TXT", 0, &found), kDosOk);
  SetSearchDirectory("C:\\DOC\\");
  AddFoundFile(found, false);
  SetConfigText(kCfgWordProcessor, "TRUE");

  // With no options chosen, TakeStageSettings makes the start-up choice, which the next command
  // must use.
  gCommandRunner.swapOptions = 0;  // nothing chosen yet: the start-up chooses
  TakeStageSettings();
  EXPECT_EQ(RunCommandLine("TRUE"), 0);
  EXPECT_EQ(swappedTo, SwapMethod::kExtended);
  swappedTo = SwapMethod::kNone;
  RunWordProcessor(0);
  EXPECT_EQ(swappedTo, SwapMethod::kExpanded);
  // After the word processor, the options are back to kSwapNormal, so the following command swaps
  // to extended memory again.
  EXPECT_EQ(gCommandRunner.swapOptions, kSwapNormal);
  swappedTo = SwapMethod::kNone;
  EXPECT_EQ(RunCommandLine("TRUE"), 0);
  EXPECT_EQ(swappedTo, SwapMethod::kExtended);

  FreeTables();
  SetSwapReleaseHookForTest(nullptr);
  FarFree(block);
  unsetenv("KOB_XMS");
  unsetenv("KOB_EMS");
  XmsReset();
  InitEmsManager(true);
}

}  // namespace
