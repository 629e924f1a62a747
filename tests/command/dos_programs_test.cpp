// COMMAND.COM runs real DOS programs (made byte by byte) in headless DOSBox: from a /c
// line and from a batch file, with the tail as typed; without DOSBox or a screen it says
// why.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/dos_programs.h"
#include "support/process_run.h"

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
    const ProcessResult run =
        RunProcess({.path = KOB_BIN_DIR "/command.com",
                    .arguments = {"/c", line},
                    .environment = WithDefaults(
                        more, {"KOB_DRIVES=C=" + c_, "PATH=/usr/bin:/bin", "TMPDIR=" + c_ + "/tmp",
                               "SDL_VIDEODRIVER=dummy", "HOME=/tmp"}),
                    .directory = c_,
                    .input = std::nullopt,
                    .errorsWithOutput = true});
    EXPECT_TRUE(run.started);
    return run.out;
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
