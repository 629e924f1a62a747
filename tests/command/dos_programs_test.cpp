// COMMAND.COM runs real DOS programs (made byte by byte) in headless DOSBox: from a /c
// line and from a batch file, with the tail as typed; without DOSBox or a screen it says
// why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/dos_programs.h"

namespace {

namespace fs = std::filesystem;

class CommandComDosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char c[] = "/tmp/kob-command-dos-XXXXXX";
    ASSERT_NE(mkdtemp(c), nullptr);
    c_ = c;
    fs::create_directories(c_ + "/tmp");
  }
  void TearDown() override {
    // DOSBox's private directory never outlives the run.
    EXPECT_TRUE(fs::is_empty(c_ + "/tmp"));
    fs::remove_all(c_);
  }
  void Write(const std::string& relative, const std::string& content) {
    fs::create_directories(fs::path(c_ + "/" + relative).parent_path());
    std::ofstream(c_ + "/" + relative, std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(c_ + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs "command.com /c LINE" in C:\ with DOSBox unseen and the settings in `more`
  // (which win); returns what it wrote.
  std::string Run(const std::string& line, const std::vector<std::string>& more = {}) {
    std::vector<std::string> environment = more;
    for (std::string entry :
         {"KOB_DRIVES=C=" + c_, std::string("PATH=/usr/bin:/bin"), "TMPDIR=" + c_ + "/tmp",
          std::string("SDL_VIDEODRIVER=dummy"), std::string("HOME=/tmp")}) {
      const std::string name = entry.substr(0, entry.find('=') + 1);
      bool given = false;
      for (const std::string& m : more) given = given || m.rfind(name, 0) == 0;
      if (!given) environment.push_back(entry);
    }
    std::vector<std::string> arguments = {KOB_BIN_DIR "/command.com", "/c", line};
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, c_.c_str());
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
    waitpid(child, &status, 0);
    return output;
  }

  std::string c_;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(CommandComDosTest, RunsComAndExeFromTheLineAndFromABatchFile) {
  if (!DosBoxInstalled()) GTEST_SKIP() << "dosbox is not installed (apt-get install dosbox)";
  Write("HELLO.COM", DosFileWriterCom("COM.TXT", "com ran"));
  Write("GAMES/HELLO.EXE", DosFileWriterExe("EXE.TXT", "exe ran"));
  Write("TAIL.COM", DosTailWriterCom("TAIL.TXT"));
  Write("GO.BAT", "@ECHO OFF\r\nCD GAMES\r\nHELLO\r\n");
  std::string output = Run("HELLO");
  EXPECT_EQ(Read("COM.TXT"), "com ran") << output;
  output = Run("GO.BAT");
  EXPECT_EQ(Read("GAMES/EXE.TXT"), "exe ran") << output;  // in the batch file's directory
  output = Run("TAIL.COM \"C:\\MY FILE & CO.TXT\" & x");
  EXPECT_EQ(Read("TAIL.TXT"), " \"C:\\MY FILE & CO.TXT\" & x") << output;
  EXPECT_FALSE(Contains(output, "Cannot execute")) << output;
}

TEST_F(CommandComDosTest, WithoutDosBoxOrAScreenItSaysWhatToDo) {
  Write("HELLO.COM", DosFileWriterCom("COM.TXT", "com ran"));
  std::string output = Run("HELLO", {"PATH=/nonexistent"});
  EXPECT_TRUE(Contains(output,
                       "C:\\HELLO.COM is a DOS program, which runs in DOSBox: install it"
                       " (apt-get install dosbox), or name its command in KOB_DOSBOX"))
      << output;
  EXPECT_FALSE(Contains(output, "Cannot execute")) << output;
  output = Run("HELLO", {"KOB_DOSBOX=/bin/true", "SDL_VIDEODRIVER="});
  EXPECT_TRUE(Contains(output,
                       "C:\\HELLO.COM is a DOS program, which runs in DOSBox, and DOSBox"
                       " has no screen here"))
      << output;
  EXPECT_FALSE(fs::exists(c_ + "/COM.TXT"));
}

}  // namespace
