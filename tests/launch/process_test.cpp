#include "platform/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "drive_fixture.h"
#include "platform/files.h"
#include "platform/host_paths.h"

namespace {

TEST(DosSplitCommandTailTest, BlanksSeparateQuotesGroupBackslashesStay) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(DosSplitCommandTail("  a\tb  "), (Words{"a", "b"}));
  EXPECT_EQ(DosSplitCommandTail("\"C:\\MY DIR\\\" x"), (Words{"C:\\MY DIR\\", "x"}));
  EXPECT_EQ(DosSplitCommandTail("a\"b c\"d \"\""), (Words{"ab cd", ""}));
  EXPECT_EQ(DosSplitCommandTail("$(touch x);y `z`"), (Words{"$(touch", "x);y", "`z`"}));
}

class ProcessTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    MakeDirectory('C', "DOC");
    WriteFile('C', "DOC/A.TXT", "alpha\n");
    std::filesystem::copy_file("/usr/bin/printf", Host('C', "SHOW.COM"));
  }
  // Runs the program with output to C:\OUT.TXT and returns what it wrote.
  std::string Output(const char* program, const std::string& tail, DosExitStatus* status) {
    std::string names[3] = {"", "C:\\OUT.TXT", ""};
    DosSavedHandles saved;
    EXPECT_EQ(DosRedirectStandardHandles(names, &saved), 0);
    int error = DosExec(program, tail, nullptr, status);
    DosRestoreStandardHandles(&saved);
    EXPECT_EQ(error, 0) << program;
    return ReadFile('C', "OUT.TXT");
  }
};

TEST_F(ProcessTest, HostProgramsGetHostPathsAndCompanionsDosPaths) {
  DosExitStatus status;
  // printf under its host name is a host program; as SHOW.COM it is a companion.
  EXPECT_EQ(Output("U:\\PRINTF.EXE", "%s| C:\\DOC\\A.TXT \"DOC\\A.TXT\" A\\B", &status),
            Host('C', "DOC/A.TXT") + "|" + Host('C', "DOC/A.TXT") + "|A\\B|");
  EXPECT_EQ(Output("C:\\SHOW.COM", "%s| C:\\DOC\\A.TXT", &status), "C:\\DOC\\A.TXT|");
}

TEST_F(ProcessTest, EndsAreReportedAsDosReportsThem) {
  DosExitStatus status;
  ASSERT_EQ(DosExec("U:\\FALSE.EXE", "", nullptr, &status), 0);
  EXPECT_EQ(status.type, kEndNormal);
  EXPECT_EQ(status.code, 1);
  ASSERT_EQ(DosExec("U:\\SH.EXE", "-c \"kill -INT $$\"", nullptr, &status), 0);
  EXPECT_EQ(status.type, kEndCtrlBreak);
  ASSERT_EQ(DosExec("U:\\SH.EXE", "-c \"kill -TERM $$\"", nullptr, &status), 0);
  EXPECT_EQ(status.type, kEndCritical);
  EXPECT_EQ(DosExec("C:\\NONE.EXE", "", nullptr, &status), kDosFileNotFound);
  EXPECT_EQ(DosExec("C:\\NODIR\\X.EXE", "", nullptr, &status), kDosPathNotFound);
  WriteFile('C', "TEXT.EXE", "plain text", false);
  EXPECT_EQ(DosExec("C:\\TEXT.EXE", "", nullptr, &status), kDosAccessDenied);
}

TEST_F(ProcessTest, HandlesThreeAndFourReachTheChildEvenOnTheirOwnNumbers) {
  // In a process of its own, handles 3 and 4 are put on files whose descriptors are
  // exactly 3 and 4, as in a program that opened AUX first: a descriptor already on
  // its number must still reach the child.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    for (int fd = 3; fd <= 4; ++fd) {
      if (fcntl(fd, F_GETFD) < 0) open("/dev/null", O_RDONLY);  // taken while the files open
    }
    DosHandle three, four;
    if (DosCreate("C:\\THREE.TXT", 0, &three) != 0 || DosCreate("C:\\FOUR.TXT", 0, &four) != 0)
      _exit(90);
    for (int handle = 3; handle <= 4; ++handle) {
      if (HostDescriptorOf(handle) != handle) close(handle);
      if (DosForceDuplicate(handle == 3 ? three : four, handle) != 0) _exit(91);
      if (HostDescriptorOf(handle) != handle) _exit(92);
    }
    DosExitStatus status;
    if (DosExec("U:\\SH.EXE", "-c \"echo aux >&3 && echo prn >&4\"", nullptr, &status) != 0)
      _exit(93);
    _exit(status.type == kEndNormal ? status.code : 94);
  }
  int wait = 0;
  ASSERT_EQ(waitpid(pid, &wait, 0), pid);
  ASSERT_TRUE(WIFEXITED(wait));
  EXPECT_EQ(WEXITSTATUS(wait), 0);
  EXPECT_EQ(ReadFile('C', "THREE.TXT"), "aux\n");
  EXPECT_EQ(ReadFile('C', "FOUR.TXT"), "prn\n");
}

TEST_F(ProcessTest, ExitByRunningAProgramReplacesTheProcess) {
  // The replacing program's exit code is the run's exit code.
  EXPECT_EXIT(DosReplaceProcess("U:\\FALSE.EXE", ""), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(DosReplaceProcess("C:\\NONE.EXE", ""), kDosFileNotFound);
}

TEST_F(ProcessTest, LeavingInADirectoryWritesItsHostPathForTheShell) {
  std::string file = Host('D', "cd-target");
  WriteFile('D', "cd-target", "");
  setenv("KOB_CD_FILE", file.c_str(), 1);
  // The path alone, every byte of it: a line feed in a name is the name's.
  EXPECT_EQ(DosLeaveInDirectory("C:\\DOC"), 0);
  EXPECT_EQ(ReadFile('D', "cd-target"), Host('C', "DOC"));
  ASSERT_EQ(mkdir((Host('C', "DOC") + "/nl\nx").c_str(), 0755), 0);
  EXPECT_EQ(DosLeaveInDirectory("C:\\DOC\\NL_X"), 0);
  EXPECT_EQ(ReadFile('D', "cd-target"), Host('C', "DOC") + "/nl\nx");
  EXPECT_EQ(DosLeaveInDirectory("C:\\NOWHERE"), kDosPathNotFound);
  unsetenv("KOB_CD_FILE");
}

TEST_F(ProcessTest, CompanionsReadTheirExactCommandLine) {
  std::string tail = "/c ECHO  two  blanks";
  setenv("KOB_CMDLINE", tail.c_str(), 1);
  std::vector<std::string> words = DosSplitCommandTail(tail);
  std::vector<char*> argv = {const_cast<char*>("x")};
  for (std::string& word : words) argv.push_back(word.data());
  EXPECT_EQ(DosCommandLine(static_cast<int>(argv.size()), argv.data()), tail);
  // A tail left over from another program does not match the arguments: they are used.
  char other[] = "DIR";
  char* argvOther[] = {argv[0], other};
  EXPECT_EQ(DosCommandLine(2, argvOther), "DIR");
  unsetenv("KOB_CMDLINE");
}

TEST_F(ProcessTest, ArgumentsFromAHostShellAreJoinedNeverRequoted) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"/c", "TYPE \"C:\\SP ACE.TXT\""}, "/c TYPE \"C:\\SP ACE.TXT\""},  // quoted for DOS
      {{"/c", "ECHO \"hi there\""}, "/c ECHO \"hi there\""},
      {{"/c", "TYPE", "C:\\SP ACE.TXT"}, "/c TYPE \"C:\\SP ACE.TXT\""},  // one word stays one
      {{"/c", "TYPE", "C:\\A>B.TXT"}, "/c TYPE \"C:\\A>B.TXT\""},
      {{"/c", "TYPE", "C:\\B|X.TXT"}, "/c TYPE \"C:\\B|X.TXT\""},
      {{"/c", "ECHO", "x", ">>", "LOG"}, "/c ECHO x >> LOG"},  // a redirection of its own
      {{"a", ""}, "a \"\""},
  };
  for (Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("x")};
    for (std::string& word : c.arguments) argv.push_back(word.data());
    EXPECT_EQ(DosCommandLine(static_cast<int>(argv.size()), argv.data()), c.line);
  }
}

}  // namespace
