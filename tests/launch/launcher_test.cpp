#include <sys/stat.h>

#include <filesystem>

#include "launch/launcher.h"

#include "drive_fixture.h"
#include "launch/spawner.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/xms_manager.h"

namespace {

struct RedirectionCase {
  const char* line;
  bool ok;
  const char* rest;  // the command line left
  const char* input;
  const char* output;
  const char* error;
};

TEST(ParseRedirectionsTest, TakesEveryFormAndRefusesTheMalformed) {
  const RedirectionCase cases[] = {
      {"<IN.TXT >OUT.TXT", true, "", "IN.TXT", "OUT.TXT", ""},
      {"X >LOG.TXT MORE", true, "X ", "", "LOG.TXT", ""},  // MORE is dropped
      {"X >> LOG.TXT", true, "X ", "", ">LOG.TXT", ""},
      {"X >&ERR.TXT", true, "X ", "", "", "ERR.TXT"},
      {"X >&>ERR.TXT <IN", true, "X ", "IN", "", ">ERR.TXT"},
      {"X <A;B", true, "X ", "A", "", ""},  // the name ends at a delimiter
      {"X >   ", false, "", "", "", ""},
      {"X >A >B", false, "", "", "", ""},
      {"X <", false, "", "", "", ""},
  };
  for (const RedirectionCase& c : cases) {
    std::string line = c.line;
    std::string names[3];
    bool ok = ParseRedirections(&line, line.find_first_of("<>"), names);
    EXPECT_EQ(ok, c.ok) << c.line;
    if (!c.ok || !ok) continue;
    EXPECT_EQ(line, c.rest) << c.line;
    EXPECT_EQ(names[0], c.input) << c.line;
    EXPECT_EQ(names[1], c.output) << c.line;
    EXPECT_EQ(names[2], c.error) << c.line;
  }
}

class LauncherTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    ForgetCommandInterpreter();
    MakeDirectory('C', "BIN");
    MakeDirectory('C', "DOC");
    MakeDirectory('D', "BAK");
    WriteFile('C', "BIN/SHELL.COM", "", true);
    WriteFile('C', "BIN/PRINT.BAT", "@echo off\n");
    WriteFile('C', "BIN/TOOL.EXE", "", true);
    WriteFile('C', "README.TXT", "read me\n");
    WriteFile('C', "DOC/A.TXT", "alpha\n");
  }
  void TearDown() override {
    ForgetCommandInterpreter();
    DriveFixture::TearDown();
  }
};

TEST_F(LauncherTest, ComspecWithArgumentsGivesPathAndArguments) {
  DosSetEnv("COMSPEC", "C:\\BIN\\SHELL.COM /E:1024");
  FindCommandInterpreter();
  EXPECT_EQ(InterpreterPath(), "C:\\BIN\\SHELL.COM");
  EXPECT_EQ(InterpreterArguments(), "/E:1024 ");
}

TEST_F(LauncherTest, ComspecNotFoundFallsBackToCommandComAlongPath) {
  DosSetEnv("COMSPEC", "C:\\BIN\\NONE.COM");
  DosSetEnv("PATH", "D:\\;C:\\BIN");
  WriteFile('C', "BIN/COMMAND.COM", "", true);
  FindCommandInterpreter();
  EXPECT_EQ(InterpreterPath(), "C:\\BIN\\COMMAND.COM");
  EXPECT_EQ(InterpreterArguments(), "");
}

TEST_F(LauncherTest, ProgramKindsAndTheSearchAlongPath) {
  DosSetEnv("PATH", " ;D:\\BAK;C:\\BIN\\");
  DosSetEnv("COMSPEC", "C:\\BIN\\SHELL.COM");
  FindCommandInterpreter();
  struct Case {
    const char* name;
    int kind;
    const char* path;
  } cases[] = {
      {"README.TXT", kProgramDirect, "C:\\README.TXT"},  // any extension but .BAT
      {"PRINT", kProgramBatch, "C:\\BIN\\PRINT.BAT"},
      {"print.bat", kProgramBatch, "C:\\BIN\\PRINT.BAT"},
      {"TOOL", kProgramDirect, "C:\\BIN\\TOOL.EXE"},
      {"", kProgramInterpreter, ""},
      {"DIR", kProgramNotFound, nullptr},
      {"C:\\DOC\\TOOL", kProgramNotFound, nullptr},  // a directory part: PATH not searched
      {"*.EXE", -3, nullptr},
  };
  for (const Case& c : cases) {
    std::string path = c.name;
    EXPECT_EQ(FindProgram(&path), c.kind) << c.name;
    if (c.path) {
      EXPECT_EQ(path, c.path) << c.name;
    }
  }
}

TEST_F(LauncherTest, SwapDirectoryPassesOverAReadOnlyTmp) {
  MakeDirectory('D', "RO");
  MakeDirectory('D', "TEMP");
  chmod(Host('D', "RO").c_str(), 0555);
  DosSetEnv("TMP", "D:\\RO");
  std::string directory;
  ASSERT_TRUE(FindSwapDirectory(&directory));
  EXPECT_EQ(directory, "C:\\");  // the current directory
  DosSetEnv("TEMP", "D:\\TEMP");
  ASSERT_TRUE(FindSwapDirectory(&directory));
  EXPECT_EQ(directory, "D:\\TEMP\\");
}

// Without TMP and TEMP the swap file goes to the host's temporary directory before the
// current directory and the root, whether or not a drive shows it.
TEST_F(LauncherTest, SwapDirectoryOrder) {
  MakeDirectory('D', "TEMP");
  const std::string hostTemporary = Host('D', "TEMP") + "/../../";  // no drive shows it
  const char* saved = getenv("TMPDIR");
  const std::string savedTmpdir = saved ? saved : "";
  struct Case {
    const char* tmp;
    const char* temp;
    std::string tmpdir;
    const char* directory;
  } cases[] = {
      {"", "", hostTemporary, kHostTemporaryDirectory},
      {"", "", Host('D', "NONE"), "C:\\"},  // the host's is not there: the current directory
      {"D:\\TEMP", "", hostTemporary, "D:\\TEMP\\"},
      {"", "D:\\TEMP", hostTemporary, "D:\\TEMP\\"},
  };
  for (const Case& c : cases) {
    DosSetEnv("TMP", c.tmp);
    DosSetEnv("TEMP", c.temp);
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    std::string directory = "unset";
    EXPECT_TRUE(FindSwapDirectory(&directory)) << c.tmp << c.temp << c.tmpdir;
    EXPECT_EQ(directory, c.directory) << c.tmp << c.temp << c.tmpdir;
  }
  if (saved) {
    setenv("TMPDIR", savedTmpdir.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// Arguments handed over one by one arrive whole, whatever they hold, swapped out or not.
TEST_F(LauncherTest, ArgumentsOneByOneArriveWhole) {
  DosSetEnv("PATH", "U:\\");
  for (bool swap : {true, false}) {
    const std::string name = std::string("C:\\SAY \"HI\" >X|Y ") + (swap ? "1" : "2");
    EXPECT_EQ(RunProgramWithArguments("TOUCH", {name}, kSwapDisk, swap), 0);
    EXPECT_TRUE(Exists('C', std::string("SAY \"HI\" >X|Y ") + (swap ? "1" : "2"))) << swap;
  }
  EXPECT_EQ(RunProgramWithArguments("FALSE", {}, kSwapDisk, true), 1);
  EXPECT_EQ(RunProgramWithArguments("DIR", {"/W"}, kSwapDisk, true), kRunNotFound);
  EXPECT_EQ(RunProgramWithArguments("README.TXT", {}, kSwapDisk, false) & 0xFF00, kRunLoadFailed);
}

TEST_F(LauncherTest, RunsHostProgramsWithRedirectionsAndDosPathArguments) {
  DosSetEnv("PATH", "U:\\");
  WriteFile('C', "IN.TXT", "pear\napple\n");
  // SORT <IN.TXT >OUT.TXT: an empty command line, input and output redirected.
  EXPECT_EQ(RunProgram("SORT", "<IN.TXT >OUT.TXT", kSwapDisk, 65535, nullptr), 0);
  EXPECT_EQ(ReadFile('C', "OUT.TXT"), "apple\npear\n");
  // A DOS path argument reaches a host program as its host path.
  EXPECT_EQ(RunProgram("CAT", "C:\\DOC\\A.TXT >>OUT.TXT", kSwapDisk, 65535, nullptr), 0);
  EXPECT_EQ(ReadFile('C', "OUT.TXT"), "apple\npear\nalpha\n");
  // >& takes the error output; the exit code comes back in the low byte.
  EXPECT_EQ(RunProgram("LS", "C:\\MISSING >&ERR.TXT", kSwapDisk, 65535, nullptr), 2);
  EXPECT_NE(ReadFile('C', "ERR.TXT").find("MISSING"), std::string::npos);
}

// With only some directories on drives (C=$HOME), a program that no drive's PATH entry
// holds is found on the host PATH as the host's shell finds it, and runs there with the
// host's PATH; an internal command's name never reaches a host program.
TEST_F(LauncherTest, ProgramsOnTheHostPathOutsideEveryDrive) {
  TempTree bin("kob-host-bin");
  bin.Write("hosttool", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$PATH\" > \"$1\"\n");
  chmod(bin.Path("hosttool").c_str(), 0755);
  const std::string saved = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.root() + ":/kob-nowhere/bin:" + saved).c_str(), 1);
  InitDrives(true);  // the program starts with that PATH
  ASSERT_EQ(DosSetCurrentDrive('C'), 0);
  DosSetEnv("PATH", "C:\\BIN");
  struct Case {
    const char* name;
    int kind;
    const char* path;
  } cases[] = {
      {"hosttool", kProgramDirect, "hosttool"},
      {"HOSTTOOL", kProgramDirect, "hosttool"},       // DOS words arrive upper case
      {"TOOL", kProgramDirect, "C:\\BIN\\TOOL.EXE"},  // a drive's PATH entry comes first
      {"C:\\HOSTTOOL", kProgramNotFound, nullptr},    // a directory part: no PATH at all
      {"DIR", kProgramNotFound, nullptr},             // /usr/bin/dir is the interpreter's DIR
      {"NO-SUCH-TOOL", kProgramNotFound, nullptr},
  };
  for (const Case& c : cases) {
    std::string path = c.name;
    EXPECT_EQ(FindProgram(&path), c.kind) << c.name;
    if (c.path) {
      EXPECT_EQ(path, c.path) << c.name;
    }
  }
  // it runs, with its DOS path arguments in host form and the host's PATH
  EXPECT_EQ(RunProgram("HOSTTOOL", "C:\\OUT.TXT", kSwapDisk, 65535, nullptr), 0);
  const std::string out = ReadFile('C', "OUT.TXT");
  EXPECT_EQ(out.substr(0, out.find('|')), Host('C', "OUT.TXT"));
  // the PATH changed to C:\BIN: that entry, then the host's that no drive shows
  const std::string expected = Host('C', "BIN") + ":/kob-nowhere/bin:";
  EXPECT_EQ(out.substr(out.find('|') + 1, expected.size()), expected) << out;
  setenv("PATH", saved.c_str(), 1);
}

TEST_F(LauncherTest, DevicesAreRedirectionTargetsAndSources) {
  DosSetEnv("PATH", "U:\\");
  WriteFile('C', "IN.TXT", "pear\napple\n");
  const std::string printed = Host('D', "printed");
  setenv("KOB_PRINTER", ("cat >> '" + printed + "'").c_str(), 1);
  struct Case {
    const char *program, *parameters, *printed;
  } cases[] = {
      {"CAT", "<IN.TXT >PRN", "pear\napple\n"},
      {"SORT", "<IN.TXT >>PRN", "apple\npear\n"},
      {"CAT", "IN.TXT >LPT1", "pear\napple\n"},
      {"CAT", "IN.TXT >C:\\DOC\\LPT9.TXT", "pear\napple\n"},
      {"CAT", "<NUL >PRN", ""},
      {"CAT", "IN.TXT >NUL", nullptr},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(printed);
    EXPECT_EQ(RunProgram(c.program, c.parameters, kSwapDisk, 65535, nullptr), 0) << c.parameters;
    EXPECT_EQ(Exists('D', "printed"), c.printed != nullptr) << c.parameters;
    if (c.printed) {
      EXPECT_EQ(ReadFile('D', "printed"), c.printed) << c.parameters;
    }
  }
  unsetenv("KOB_PRINTER");
}

TEST_F(LauncherTest, ResultCodesOfTheLaunchersOwnFailures) {
  DosSetEnv("PATH", "U:\\");
  EXPECT_EQ(RunProgram("DIR", "/W", kSwapDisk, 65535, nullptr), kRunNotFound);
  EXPECT_EQ(RunProgram("..X", "", kSwapDisk, 65535, nullptr), kRunNotFound + 3);
  EXPECT_EQ(RunProgram("TRUE", ">", kSwapDisk, 65535, nullptr), kRunBadRedirection);
  EXPECT_EQ(RunProgram("TRUE", ">A >B", kSwapDisk, 65535, nullptr), kRunBadRedirection);
  EXPECT_EQ(RunProgram("TRUE", "<NONE.TXT", kSwapDisk, 65535, nullptr), kRunBadRedirection + 2);
  // README.TXT is run directly and cannot be loaded: 03nnh.
  EXPECT_EQ(RunProgram("README.TXT", "", kSwapDisk, 65535, nullptr) & 0xFF00, kRunLoadFailed);
  // A batch file without an interpreter.
  DosSetEnv("PATH", "C:\\BIN");
  EXPECT_EQ(RunProgram("PRINT", "X", kSwapDisk, 65535, nullptr), kRunNoInterpreter);
}

TEST_F(LauncherTest, BatchFileRunsThroughTheInterpreterWithItsFullPath) {
  // The interpreter is printf: it shows the command line it was given.
  DosSetEnv("COMSPEC", "U:\\PRINTF.EXE %s_");
  FindCommandInterpreter();
  ASSERT_EQ(InterpreterPath(), "U:\\PRINTF.EXE");
  DosSetEnv("PATH", "C:\\BIN");
  EXPECT_EQ(RunProgram("PRINT.BAT", "X >C:\\LINE.TXT", kSwapDisk, 65535, nullptr), 0);
  EXPECT_EQ(ReadFile('C', "LINE.TXT"), "/c_" + Host('C', "BIN/PRINT.BAT") + "_X_");
}

TEST_F(LauncherTest, NoSwapTargetRunsNothing) {
  setenv("KOB_XMS", "0", 1);
  XmsReset();
  DosSetEnv("PATH", "U:\\");
  EXPECT_EQ(RunProgram("TOUCH", "C:\\RAN.TXT", kSwapExpanded | kSwapExtended, 65535, nullptr),
            kRunNoSwapTarget);
  EXPECT_FALSE(Exists('C', "RAN.TXT"));
}

}  // namespace

namespace {

TEST_F(LauncherTest, HelpViewerShowsBothPagesWithoutAScreen) {
  // Output to a file: no screen, so the viewer writes its page as text.
  for (const char* topic : {"1", "2 31"}) {
    std::string names[3] = {"", "C:\\HELP.TXT", ""};
    DosSavedHandles saved;
    ASSERT_EQ(DosRedirectStandardHandles(names, &saved), 0);
    DosExitStatus status;
    int error = DosExec("K:\\ROREVU.COM", topic, nullptr, &status);
    DosRestoreStandardHandles(&saved);
    ASSERT_EQ(error, 0);
    std::string page = ReadFile('C', "HELP.TXT");
    EXPECT_NE(page.find(topic[0] == '1' ? "/Ttext" : "Ctrl+Enter"), std::string::npos) << page;
  }
}

TEST_F(LauncherTest, KobWithoutArgumentsShowsTheHelpAndEndsWithOne) {
  std::string names[3] = {"", "C:\\HELP.TXT", ""};
  DosSavedHandles saved;
  ASSERT_EQ(DosRedirectStandardHandles(names, &saved), 0);
  DosExitStatus status;
  int error = DosExec("K:\\KOB.EXE", "", nullptr, &status);
  DosRestoreStandardHandles(&saved);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(status.code, 1);
  EXPECT_NE(ReadFile('C', "HELP.TXT").find("PATTERNS"), std::string::npos);
}

}  // namespace
