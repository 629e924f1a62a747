// Real DOS programs, made byte by byte, run in DOSBox (headless, SDL_VIDEODRIVER=dummy)
// through EXEC and the launcher; a stand-in for DOSBox shows the configuration it gets.
#include "platform/dos_box.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drive_fixture.h"
#include "launch/launcher.h"
#include "platform/dos_types.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "support/dos_programs.h"

namespace {

namespace fs = std::filesystem;

#define SKIP_WITHOUT_DOSBOX()                                               \
  if (!DosBoxInstalled()) {                                                 \
    GTEST_SKIP() << "dosbox is not installed (apt-get install dosbox); "    \
                    "scripts/packages.sh installs it for the test command"; \
  }

TEST(DosProgramTest, ToldByTheExtensionAndTheFirstBytes) {
  char folder[] = "/tmp/kob-dosprogram-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string elf =
      "\x7f"
      "ELF\x02\x01\x01";
  struct Case {
    const char* name;
    std::string bytes;
    bool dos;
  } cases[] = {
      {"GAME.EXE", DosFileWriterExe("A.TXT", "x"), true},
      {"game.exe", "ZM" + std::string(62, '\0'), true},
      {"TOOL.COM", DosTailWriterCom("T.TXT"), true},
      {"tool.com", "", true},  // an empty .COM is still DOS code
      {"MZ.COM", DosFileWriterExe("A.TXT", "x"), true},
      {"HOST.EXE", elf, false},  // a host program with a DOS name
      {"HOST.COM", elf, false},
      {"SCRIPT.COM", "#!/bin/sh\necho\n", false},
      {"TEXT.EXE", "plain text", false},  // neither: no DOS program either
      {"GAME.DAT", DosFileWriterExe("A.TXT", "x"), false},
      {"GAMEEXE", DosFileWriterExe("A.TXT", "x"), false},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(folder) + "/" + c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(DosIsDosProgram(path), c.dos) << c.name;
    fs::remove(path);
  }
  fs::create_directory(std::string(folder) + "/DIR.COM");
  EXPECT_FALSE(DosIsDosProgram(std::string(folder) + "/DIR.COM"));
  EXPECT_FALSE(DosIsDosProgram(std::string(folder) + "/NONE.COM"));
  fs::remove_all(folder);
}

class DosBoxTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    char temporary[] = "/tmp/kob-dosbox-tmp-XXXXXX";
    ASSERT_NE(mkdtemp(temporary), nullptr);
    temporary_ = temporary;
    const char* tmpdir = getenv("TMPDIR");
    savedTmpdir_ = tmpdir ? tmpdir : "";
    setenv("TMPDIR", temporary_.c_str(), 1);
    HeadlessDosBox("");
    DosTakeProgramProblem();
  }
  // DOSBox unseen; `dosbox` as KOB_DOSBOX (empty: the one on PATH).
  void HeadlessDosBox(const std::string& dosbox) {
    DosSetEnv("SDL_VIDEODRIVER", "dummy");
    DosSetEnv("DISPLAY", "");
    DosSetEnv("WAYLAND_DISPLAY", "");
    DosSetEnv("KOB_DOSBOX", dosbox.c_str());
  }
  // A drive map of the test's own (the DOS environment is made anew with it).
  void UseDrives(const std::string& map, const std::string& dosbox) {
    setenv("KOB_DRIVES", map.c_str(), 1);
    InitDrives(true);
    HeadlessDosBox(dosbox);
  }
  void TearDown() override {
    // DOSBox's private directory never outlives the run.
    EXPECT_TRUE(fs::is_empty(temporary_)) << fs::directory_iterator(temporary_)->path();
    fs::remove_all(temporary_);
    if (savedTmpdir_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", savedTmpdir_.c_str(), 1);
    }
    DriveFixture::TearDown();
  }
  void WriteProgram(char drive, const std::string& relative, const std::string& bytes) {
    WriteFile(drive, relative, bytes);
  }
  // EXEC of the program; the DOS error, with the end in status_.
  int Exec(const std::string& program, const std::string& tail) {
    status_ = DosExitStatus{};
    status_.code = 99;
    return DosExec(program.c_str(), tail, nullptr, &status_);
  }

  std::string temporary_, savedTmpdir_;
  DosExitStatus status_;
};

TEST_F(DosBoxTest, ComAndExeRunInTheCurrentDriveAndDirectory) {
  SKIP_WITHOUT_DOSBOX();
  WriteProgram('C', "HELLO.COM", DosFileWriterCom("COM.TXT", "from the com"));
  MakeDirectory('C', "GAMES");
  WriteProgram('C', "GAMES/HELLO.EXE", DosFileWriterExe("EXE.TXT", "from the exe"));
  ASSERT_EQ(Exec("C:\\HELLO.COM", ""), kDosOk);
  EXPECT_EQ(status_.type, kEndNormal);
  EXPECT_EQ(status_.code, 0);  // DOSBox tells no exit code
  EXPECT_EQ(ReadFile('C', "COM.TXT"), "from the com");

  // The child starts where DOS starts it: in the current drive's current directory,
  // here D:\OUT, not the program's own directory.
  MakeDirectory('D', "OUT");
  ASSERT_EQ(DosSetCurrentDrive('D'), 0);
  ASSERT_EQ(DosChangeDirectory("\\OUT"), 0);
  ASSERT_EQ(Exec("C:\\GAMES\\HELLO.EXE", ""), kDosOk);
  EXPECT_EQ(ReadFile('D', "OUT/EXE.TXT"), "from the exe");
  EXPECT_FALSE(Exists('C', "GAMES/EXE.TXT"));

  // The launcher finds the program along PATH and runs it the same way.
  fs::remove(Host('D', "OUT/EXE.TXT"));
  DosSetEnv("PATH", "C:\\GAMES");
  EXPECT_EQ(RunProgram("HELLO", "", kSwapDisk, 65535, nullptr), 0);
  EXPECT_EQ(ReadFile('D', "OUT/EXE.TXT"), "from the exe");
}

TEST_F(DosBoxTest, TheCommandTailReachesTheProgramExactly) {
  SKIP_WITHOUT_DOSBOX();
  WriteProgram('C', "TAIL.COM", DosTailWriterCom("TAIL.TXT"));
  // What DOSBox's own command line would take for a redirection, a pipe, a variable or
  // another command, and a name in double quotes.
  const char* tails[] = {
      "\"C:\\MY FILE & CO.TXT\" & echo pwned",
      "\"<in\" \">out\" \"a|b\" 100% %PATH% %%1",
      "/c x=y;z,w+v 'q' ^ (a) $b",
      "  two blanks before",
  };
  for (const char* tail : tails) {
    fs::remove(Host('C', "TAIL.TXT"));
    ASSERT_EQ(Exec("C:\\TAIL.COM", tail), kDosOk) << tail;
    const std::string given = tail;
    EXPECT_EQ(ReadFile('C', "TAIL.TXT"), given[0] == ' ' ? given : " " + given);
  }
  EXPECT_FALSE(Exists('C', "pwned"));

  // Arguments handed over one by one arrive as the words of the tail.
  fs::remove(Host('C', "TAIL.TXT"));
  EXPECT_EQ(RunProgramWithArguments("C:\\TAIL.COM", {"a b", "c&d", "e>f"}, kSwapDisk, false), 0);
  EXPECT_EQ(ReadFile('C', "TAIL.TXT"), " \"a b\" c&d \"e>f\"");
}

TEST_F(DosBoxTest, ATailDosBoxWouldChangeIsRefusedWithAMessage) {
  // The refusal comes before DOSBox would start: a stand-in does.
  DosSetEnv("KOB_DOSBOX", "/bin/true");
  WriteProgram('C', "TAIL.COM", DosTailWriterCom("TAIL.TXT"));
  for (const std::string& tail :
       {std::string("a>b"), std::string("x | y"), std::string("a<b"), std::string("a\nexit"),
        std::string("a\x01"
                    "b"),
        std::string(126, 'x')}) {
    EXPECT_EQ(Exec("C:\\TAIL.COM", tail), kDosBadFormat) << tail;
    const std::string problem = DosTakeProgramProblem();
    EXPECT_NE(problem.find("C:\\TAIL.COM is a DOS program"), std::string::npos) << problem;
    EXPECT_NE(problem.find("parameters"), std::string::npos) << problem;
  }
  EXPECT_EQ(Exec("C:\\TAIL.COM", std::string(125, 'x')), kDosOk);
  // An argument with a double quote cannot be part of a tail.
  EXPECT_EQ(RunProgramWithArguments("C:\\TAIL.COM", {"a\"b"}, kSwapDisk, false),
            kRunLoadFailed + int{kDosBadFormat});
  EXPECT_NE(DosTakeProgramProblem().find("parameters"), std::string::npos);
}

TEST_F(DosBoxTest, NamesDosBoxCannotSpellStillRunTheFileKobNames) {
  SKIP_WITHOUT_DOSBOX();
  // A program and a current directory whose names hold blanks and "&".
  MakeDirectory('C', "my dir & co");
  WriteProgram('C', "my dir & co/my tail & co.com", DosTailWriterCom("TAIL.TXT"));
  ASSERT_EQ(DosChangeDirectory("\\MY DIR & CO"), 0);
  ASSERT_EQ(Exec("C:\\MY DIR & CO\\MY TAIL & CO.COM", "x & y"), kDosOk);
  EXPECT_EQ(ReadFile('C', "my dir & co/TAIL.TXT"), " x & y");

  // Two host files one DOS name apart in letter case: DOSBox would take either, kob
  // names them TOOL.COM and TOOL~1.COM, and each runs the file it names.
  ASSERT_EQ(DosChangeDirectory("\\"), 0);
  MakeDirectory('C', "case");
  WriteProgram('C', "case/TOOL.COM", DosFileWriterCom("UPPER.TXT", "upper"));
  WriteProgram('C', "case/tool.com", DosFileWriterCom("LOWER.TXT", "lower"));
  ASSERT_EQ(Exec("C:\\CASE\\TOOL~1.COM", ""), kDosOk);
  EXPECT_EQ(ReadFile('C', "LOWER.TXT"), "lower");
  EXPECT_FALSE(Exists('C', "UPPER.TXT"));
  ASSERT_EQ(Exec("C:\\CASE\\TOOL.COM", ""), kDosOk);
  EXPECT_EQ(ReadFile('C', "UPPER.TXT"), "upper");
}

// A stand-in for DOSBox that keeps the configuration it is given.
class DosBoxConfigurationTest : public DosBoxTest {
 protected:
  void SetUp() override {
    DosBoxTest::SetUp();
    char folder[] = "/tmp/kob-dosbox-cd-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    cdrom_ = std::string(folder) + "/cd 100% & x";
    fs::create_directories(cdrom_);
    kept_ = std::string(folder) + "/kept.conf";
    const std::string script = std::string(folder) + "/keep.sh";
    std::ofstream(script) << "#!/bin/sh\n[ \"$1\" = -conf ] && cp \"$2\" '" << kept_ << "'\n";
    chmod(script.c_str(), 0755);
    folder_ = folder;
    keeper_ = "/bin/sh " + script;
  }
  void TearDown() override {
    fs::remove_all(folder_);
    DosBoxTest::TearDown();
  }
  std::string Kept() const {
    std::ifstream in(kept_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string folder_, cdrom_, kept_, keeper_;
};

TEST_F(DosBoxConfigurationTest, EveryDriveIsMountedAtItsLetterAndACdRomAsACdRom) {
  // T: holds this program, so that the map gives it no letter of its own; the temporary
  // directory, outside every drive, gets the first free letter as its own.
  const std::string tests = fs::read_symlink("/proc/self/exe").parent_path().string();
  UseDrives("C=" + c_ + ";D=" + d_ + ";E=" + cdrom_ + ":cdrom;T=" + tests, keeper_);
  ASSERT_EQ(DosSetCurrentDrive('D'), 0);
  MakeDirectory('D', "WORK");
  ASSERT_EQ(DosChangeDirectory("\\WORK"), 0);
  MakeDirectory('C', "SUB");
  ASSERT_EQ(DosChangeDirectory("C:\\SUB"), 0);
  WriteProgram('C', "TOOL.COM", DosTailWriterCom("T.TXT"));
  ASSERT_EQ(Exec("C:\\TOOL.COM", "50% \"a>b\""), kDosOk) << DosTakeProgramProblem();
  EXPECT_EQ(status_.code, 0);
  // The user's configuration and its autoexec stay out: the run has its own.
  const std::vector<std::string> lines = {
      "[autoexec]",
      "@echo off",
      "mount C \"" + c_ + "\"",
      "mount D \"" + d_ + "\"",
      "mount E \"" + folder_ + "/cd 100%% & x\" -t cdrom",
      "mount F \"" + temporary_ + "\"",
      "mount T \"" + tests + "\"",
      "cd C:\\SUB",
      "cd D:\\WORK",
      "D:",
      "cd \\WORK",
      "C:\\TOOL.COM 50%% \"a>b\"",
      "exit",
  };
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  const std::string kept = Kept();
  // unseen, and so unheard
  EXPECT_NE(kept.find("[mixer]\nnosound=true\n"), std::string::npos) << kept;
  ASSERT_NE(kept.find("[autoexec]"), std::string::npos) << kept;
  EXPECT_EQ(kept.substr(kept.find("[autoexec]")), expected);
}

TEST_F(DosBoxConfigurationTest, AProgramOnACdRomRunsFromIt) {
  SKIP_WITHOUT_DOSBOX();
  UseDrives("C=" + c_ + ";E=" + cdrom_ + ":cdrom", "");
  ASSERT_EQ(DosSetCurrentDrive('C'), 0);
  std::ofstream(cdrom_ + "/SETUP.EXE", std::ios::binary) << DosFileWriterExe("SETUP.TXT", "cd");
  ASSERT_EQ(Exec("E:\\SETUP.EXE", ""), kDosOk) << DosTakeProgramProblem();
  EXPECT_EQ(ReadFile('C', "SETUP.TXT"), "cd");
}

TEST_F(DosBoxTest, WithoutDosBoxOrAScreenOneMessageAndBadFormat) {
  WriteProgram('C', "GAME.EXE", DosFileWriterExe("GAME.TXT", "x"));
  struct Case {
    const char* dosbox;    // KOB_DOSBOX
    const char* hostPath;  // the host PATH, where `dosbox` is looked for
    const char* video;     // SDL_VIDEODRIVER
    const char* display;   // DISPLAY
    std::vector<const char*> said;
  } cases[] = {
      {"/nonexistent/dosbox -fullscreen",
       nullptr,
       "dummy",
       "",
       {"KOB_DOSBOX names /nonexistent/dosbox"}},
      {"", "/nonexistent", "dummy", "", {"apt-get install dosbox", "KOB_DOSBOX"}},
      {"/bin/true", nullptr, "", "", {"no screen", "DISPLAY", "SDL_VIDEODRIVER=dummy"}},
  };
  const std::string hostPath = getenv("PATH") ? getenv("PATH") : "";
  for (const Case& c : cases) {
    DosSetEnv("KOB_DOSBOX", c.dosbox);
    DosSetEnv("SDL_VIDEODRIVER", c.video);
    DosSetEnv("DISPLAY", c.display);
    if (c.hostPath) setenv("PATH", c.hostPath, 1);
    const uint16_t result = RunProgram("C:\\GAME.EXE", "", kSwapDisk, 65535, nullptr);
    setenv("PATH", hostPath.c_str(), 1);
    EXPECT_EQ(result, kRunLoadFailed + int{kDosBadFormat}) << c.dosbox;
    const std::string problem = DosTakeProgramProblem();
    EXPECT_EQ(problem.rfind("C:\\GAME.EXE is a DOS program, which runs in DOSBox", 0), 0u)
        << problem;
    for (const char* part : c.said) EXPECT_NE(problem.find(part), std::string::npos) << problem;
    EXPECT_EQ(DosTakeProgramProblem(), "");  // told once
    EXPECT_FALSE(Exists('C', "GAME.TXT"));
  }
  // A display, or DOSBox's own video driver, is a screen.
  DosSetEnv("KOB_DOSBOX", "/bin/true");
  DosSetEnv("DISPLAY", ":0");
  EXPECT_EQ(RunProgram("C:\\GAME.EXE", "", kSwapDisk, 65535, nullptr), 0);
  EXPECT_EQ(DosTakeProgramProblem(), "");
}

TEST_F(DosBoxTest, AHostProgramNamedLikeADosProgramStaysAHostProgram) {
  // DOSBox is named, but must not start.
  DosSetEnv("KOB_DOSBOX", "/bin/false");
  fs::copy_file("/usr/bin/touch", Host('C', "TOUCH.COM"));
  WriteFile('C', "MARK.COM", "#!/bin/sh\necho marked > MARK.TXT\n", true);
  ASSERT_EQ(Exec("C:\\TOUCH.COM", "MADE.TXT"), kDosOk);
  EXPECT_EQ(status_.code, 0);
  EXPECT_TRUE(Exists('C', "MADE.TXT"));
  ASSERT_EQ(Exec("C:\\MARK.COM", ""), kDosOk);
  EXPECT_EQ(ReadFile('C', "MARK.TXT"), "marked\n");
}

TEST_F(DosBoxTest, ExitAndRunEndsWhenDosBoxEnds) {
  SKIP_WITHOUT_DOSBOX();
  WriteProgram('C', "LAST.COM", DosFileWriterCom("LAST.TXT", "last"));
  EXPECT_EXIT(DosReplaceProcess("C:\\LAST.COM", ""), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile('C', "LAST.TXT"), "last");
}

}  // namespace
