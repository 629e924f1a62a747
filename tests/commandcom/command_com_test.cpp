// COMMAND.COM run as a program: /c lines on drives of temporary directories.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"

extern char** environ;

namespace {

class CommandComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char c[] = "/tmp/kob-command-c-XXXXXX";
    char d[] = "/tmp/kob-command-d-XXXXXX";
    ASSERT_NE(mkdtemp(c), nullptr);
    ASSERT_NE(mkdtemp(d), nullptr);
    c_ = c;
    d_ = d;
    std::filesystem::create_directories(c_ + "/DOC");
    std::filesystem::create_directories(d_ + "/BAK");
    Write("DOC/A.TXT", "alpha\n");
    Write("DOC/B.TXT", "beta\n");
  }
  void TearDown() override {
    std::filesystem::remove_all(c_);
    std::filesystem::remove_all(d_);
  }
  // The helpers take a path relative to a drive root, and any drive letter other than 'C' means D.
  void Write(const std::string& relative, const std::string& content, char drive = 'C') {
    std::ofstream((drive == 'C' ? c_ : d_) + "/" + relative, std::ios::binary) << content;
  }
  std::string Read(const std::string& relative, char drive = 'C') {
    std::ifstream in((drive == 'C' ? c_ : d_) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& relative, char drive = 'C') {
    return std::filesystem::exists((drive == 'C' ? c_ : d_) + "/" + relative);
  }

  // Runs "command.com /c LINE" in C:\ (or C:\<directory>) and returns its output.
  std::string Run(const std::string& line, int* exitCode = nullptr,
                  const std::string& directory = "", const std::vector<std::string>& more = {}) {
    // An empty line starts command.com without /c. The tail goes whole into KOB_CMDLINE and also
    // into argv, split by DosSplitCommandTail, so the child gets both forms of the same words.
    std::string tail = line.empty() ? "" : "/c " + line;
    std::vector<std::string> arguments = {KOB_BIN_DIR "/command.com"};
    for (const std::string& word : DosSplitCommandTail(tail)) arguments.push_back(word);
    // The child's environment is built from scratch rather than inherited. KOB_DRIVES maps C and D
    // to the temporary directories and U to /usr/bin, and any entries in `more` are appended after
    // these defaults.
    std::vector<std::string> environment = {
        "KOB_DRIVES=C=" + c_ + ";D=" + d_ + ";U=/usr/bin",
        "KOB_CMDLINE=" + tail,
        "PATH=/usr/bin",
        "HOME=/tmp",
        "TEMP=" + d_,
    };
    environment.insert(environment.end(), more.begin(), more.end());
    std::vector<char*> argv, envp;
    // argv and envp point into the strings of arguments and environment, so those vectors must
    // stay unchanged until posix_spawn has returned.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // Stdout and stderr share one pipe, so output keeps messages and program text in the order
    // they were written. Stdin is /dev/null, so any question command.com asks reads end of input
    // at once.
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    // The child drops its copy of the read end, and the parent closes the write end after
    // spawning; with a write end still open, read would never see end of file.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string start = c_ + "/" + directory;
    // The child starts in C's directory, or in the given subdirectory of it, so relative DOS paths
    // resolve from there.
    posix_spawn_file_actions_addchdir_np(&actions, start.c_str());
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    // The pipe is drained before waiting, because a child that fills the pipe would otherwise
    // block and waitpid would never return.
    waitpid(child, &status, 0);
    // A child ended by a signal reports -1 instead of an exit status.
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
  }

  std::string c_, d_;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(CommandComTest, CopiesFilesIntoADirectoryKeepingTheHostSpelling) {
  Write("DOC/Report.txt", "report\n");
  int code = -1;
  std::string output = Run("COPY C:\\DOC\\A.TXT D:\\BAK", &code);
  EXPECT_TRUE(Contains(output, "1 file(s) copied")) << output;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Read("BAK/A.TXT", 'D'), "alpha\n");
  // The trailing backslash makes D:\BAK a directory. DOC now holds A.TXT, B.TXT and Report.txt, so
  // three files are copied, and Report.txt keeps its mixed-case host name.
  output = Run("COPY DOC\\*.TXT D:\\BAK\\");
  EXPECT_TRUE(Contains(output, "3 file(s) copied")) << output;
  EXPECT_EQ(Read("BAK/Report.txt", 'D'), "report\n");
}

TEST_F(CommandComTest, JoinsSourcesWithPlusAndReportsMissingFiles) {
  std::string output = Run("COPY DOC\\A.TXT + DOC\\B.TXT BOTH.TXT");
  EXPECT_TRUE(Contains(output, "1 file(s) copied")) << output;
  EXPECT_EQ(Read("BOTH.TXT"), "alpha\nbeta\n");
  int code = 0;
  // A missing source still prints a count of 0 and makes command.com exit with status 1.
  output = Run("COPY NONE.TXT D:\\BAK", &code);
  EXPECT_TRUE(Contains(output, "File not found")) << output;
  EXPECT_TRUE(Contains(output, "0 file(s) copied")) << output;
  EXPECT_EQ(code, 1);
  // Copying to DOC would put A.TXT back onto itself, so the copy is refused.
  output = Run("COPY DOC\\A.TXT DOC");
  EXPECT_TRUE(Contains(output, "File cannot be copied onto itself")) << output;
}

TEST_F(CommandComTest, DeleteRenameTypeAndDirectories) {
  // The wildcard rename changes both text files. Commands that succeed print nothing, so the
  // output must be empty.
  EXPECT_EQ(Run("REN DOC\\*.TXT *.OLD"), "");
  EXPECT_TRUE(Exists("DOC/A.OLD"));
  EXPECT_EQ(Run("TYPE DOC\\B.OLD"), "beta\n");
  EXPECT_EQ(Run("DEL DOC\\A.OLD"), "");
  EXPECT_FALSE(Exists("DOC/A.OLD"));
  EXPECT_TRUE(Contains(Run("DEL DOC\\A.OLD"), "File not found"));
  EXPECT_TRUE(Contains(Run("TYPE NOTHERE.TXT"), "File not found"));
  EXPECT_EQ(Run("MD NEW"), "");
  EXPECT_TRUE(std::filesystem::is_directory(c_ + "/NEW"));
  EXPECT_EQ(Run("RD NEW"), "");
  EXPECT_FALSE(Exists("NEW"));
  // DEL *.* asks first; without an answer nothing is deleted.
  EXPECT_TRUE(Contains(Run("DEL DOC\\*.*"), "Are you sure (Y/N)?"));
  EXPECT_TRUE(Exists("DOC/B.OLD"));
}

TEST_F(CommandComTest, DirectoryListingsWideAndNotFound) {
  std::string output = Run("DIR /W DOC");
  EXPECT_TRUE(Contains(output, "A.TXT")) << output;
  EXPECT_TRUE(Contains(output, "2 file(s)")) << output;
  EXPECT_TRUE(Contains(output, "Directory of C:\\DOC")) << output;
  EXPECT_TRUE(Contains(Run("DIR NOTHING.XYZ"), "File not found"));
}

TEST_F(CommandComTest, RedirectionPipesAndHostPrograms) {
  Write("IN.TXT", "pear\napple\n");
  // Redirection works with or without spaces around > and >>, and >> appends to the file.
  EXPECT_EQ(Run("ECHO one>OUT.TXT"), "");
  EXPECT_EQ(Run("ECHO two >> OUT.TXT"), "");
  EXPECT_EQ(Read("OUT.TXT"), "one\ntwo\n");
  // PATH comes from the host environment: /usr/bin is the drive U:.
  EXPECT_EQ(Run("TYPE IN.TXT | SORT"), "apple\npear\n");
  EXPECT_EQ(Run("TYPE IN.TXT | SORT >SORTED.TXT"), "");
  EXPECT_EQ(Read("SORTED.TXT"), "apple\npear\n");
  // CAT runs the host's cat, and the DOS path C:\DOC\A.TXT still reaches it as the file it names.
  EXPECT_EQ(Run("CAT C:\\DOC\\A.TXT"), "alpha\n");
  int code = 0;
  EXPECT_TRUE(Contains(Run("NOSUCH /X", &code), "Bad command or file name"));
  EXPECT_EQ(code, 1);
  // A host program's own exit status is passed through: false gives 1.
  Run("FALSE", &code);
  EXPECT_EQ(code, 1);
}

TEST_F(CommandComTest, BatchFilesWithArgumentsAndEchoOff) {
  Write("PRINT.BAT", "@ECHO OFF\r\nECHO %0 prints %1\r\nIF \"%2\"==\"\" ECHO no second\r\n");
  // %0 is the batch name as typed, without .BAT. IF compares the quoted, empty %2 with "" to
  // notice a missing argument.
  EXPECT_EQ(Run("PRINT X"), "PRINT prints X\nno second\n");
  // SHOW.BAT has plain LF line ends and no @ECHO OFF, so its line is echoed after the prompt
  // before the line's own output.
  Write("SHOW.BAT", "ECHO %1\n");
  std::string output = Run("SHOW Y");
  EXPECT_TRUE(Contains(output, ">ECHO Y")) << output;  // echo on shows the line
  EXPECT_TRUE(Contains(output, "\nY\n")) << output;
}

TEST_F(CommandComTest, FileNamesNeverChangeWhatACommandDoes) {
  // These names hold shell syntax ($(...), ;, backticks, $HOME). After each run, no file named by
  // the embedded commands may exist in C or in /tmp.
  Write("$(touch pwned).txt", "safe\n");
  Write("a;touch pwned2", "x\n");
  EXPECT_EQ(Run("TYPE \"C:\\$(TOUCH PWNED).TXT\""), "safe\n");
  Run("COPY \"C:\\$(TOUCH PWNED).TXT\" D:\\BAK");
  EXPECT_EQ(Read("BAK/$(touch pwned).txt", 'D'), "safe\n");
  // Only the files that the embedded commands would create are checked afterwards; CAT's own
  // output is ignored.
  Run("CAT \"C:\\$(TOUCH PWNED).TXT\" `touch pwned3` $HOME;touch pwned4");
  // A quoted name keeps its quotes in a batch file's %1: its ">" never redirects.
  Write("a >pwned5", "quoted\n");
  Write("SHOW.BAT", "@TYPE %1\n");
  EXPECT_EQ(Run("SHOW \"C:\\A >PWNED5\""), "quoted\n");
  for (const char* name : {"pwned", "pwned2", "pwned3", "pwned4", "PWNED", "PWNED5"}) {
    EXPECT_FALSE(Exists(name)) << name;
    EXPECT_FALSE(std::filesystem::exists(std::string("/tmp/") + name)) << name;
  }
}

TEST_F(CommandComTest, WithoutSlashCTheUsersShellStartsWithTheReminder) {
  // The "shell" prints its environment: the prompt it was given shows.
  std::string output =
      Run("", nullptr, "", {"SHELL=/usr/bin/printenv", "PROMPT=Type EXIT to return to KOB$_$P$G"});
  // In PROMPT, $_ becomes a newline after the reminder text, and the same text reaches the shell
  // as PS1.
  EXPECT_TRUE(Contains(output, "Type EXIT to return to KOB\n")) << output;
  EXPECT_TRUE(Contains(output, "PS1=Type EXIT to return to KOB")) << output;
}

TEST_F(CommandComTest, EnvironmentVersionAndExit) {
  EXPECT_TRUE(Contains(Run("VER"), "Version"));
  EXPECT_TRUE(Contains(Run("SET"), "PATH="));
  // ECHO. prints an empty line, while a bare ECHO reports the echo state.
  EXPECT_EQ(Run("ECHO."), "\n");
  EXPECT_EQ(Run("ECHO"), "ECHO is on\n");
}

}  // namespace
