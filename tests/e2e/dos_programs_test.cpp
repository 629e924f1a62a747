// Real DOS programs (made byte by byte) run from the Browser in headless DOSBox: R with
// "!" on names holding blanks and "&", and E (exit and run); without DOSBox the user
// reads why before the Browser comes back.
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "support/dos_programs.h"

namespace browser_e2e {
namespace {

namespace tk = term_keys;

class DosPrograms : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    fs::create_directories(root_ / "tmp");
    env_ = {"SDL_VIDEODRIVER=dummy",
            "DISPLAY=", "WAYLAND_DISPLAY=", "KOB_DOSBOX=", "TMPDIR=" + (root_ / "tmp").string()};
  }
  void TearDown() override {
    // DOSBox's private directory never outlives the run.
    EXPECT_TRUE(fs::is_empty(root_ / "tmp"));
    BrowserTest::TearDown();
  }
  void Program(const std::string& relative, const std::string& bytes) {
    const fs::path path = root_ / "c" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // R on the highlighted entry with the command typed into its prompt.
  void RunAgainstCurrent(const std::string& command) {
    term_.Send("r");
    TypeCommand(command);
  }
};

TEST_F(DosPrograms, RunWithBangHandsANameWithBlanksAndAmpersandToADosProgram) {
  if (!DosBoxInstalled()) GTEST_SKIP() << "dosbox is not installed (apt-get install dosbox)";
  Program("TOOLS/TAIL.COM", DosTailWriterCom("TAIL.TXT"));
  File("DOCS/my file & co.txt", 3);
  ASSERT_TRUE(StartKob({"*.TXT"}));
  RunAgainstCurrent("C:\\TOOLS\\TAIL.COM !");
  ASSERT_TRUE(term_.WaitForText("[Press any key to return to KOB]", 20000)) << term_.ScreenText();
  EXPECT_EQ(ReadHostFile(Host("TAIL.TXT")), " \"C:\\DOCS\\MY FILE & CO.TXT\"");
  term_.Send(" ");
  ASSERT_TRUE(BrowserBack(10000));  // DOSBox takes its time
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(DosPrograms, RunWithBangRunsADosProgramWhoseNameHoldsBlanksAndAmpersand) {
  if (!DosBoxInstalled()) GTEST_SKIP() << "dosbox is not installed (apt-get install dosbox)";
  Program("MY GAMES/my game & co.exe", DosFileWriterExe("PLAYED.TXT", "played"));
  ASSERT_TRUE(StartKob({"*.EXE"}));
  RunAgainstCurrent("!");
  ASSERT_TRUE(term_.WaitForText("[Press any key to return to KOB]", 20000)) << term_.ScreenText();
  EXPECT_EQ(ReadHostFile(Host("PLAYED.TXT")), "played");  // in kob's current directory
  term_.Send(" ");
  ASSERT_TRUE(BrowserBack(10000));  // DOSBox takes its time
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(DosPrograms, ExitAndRunStartsTheDosProgramInItsDirectoryWithItsParameters) {
  if (!DosBoxInstalled()) GTEST_SKIP() << "dosbox is not installed (apt-get install dosbox)";
  Program("GAMES/TAIL.COM", DosTailWriterCom("TAIL.TXT"));
  ASSERT_TRUE(StartKob({"*.COM"}));
  Keys({"E"});
  ASSERT_TRUE(term_.WaitForText("ENTER PARAMETERS TO PASS TO PROGRAM")) << term_.ScreenText();
  term_.Send("one & \"two three\"");
  term_.Send(tk::kEnter);
  EXPECT_EQ(term_.WaitExit(20000), 0);  // DOSBox tells no exit code
  EXPECT_EQ(ReadHostFile(Host("GAMES/TAIL.TXT")), " one & \"two three\"");
  EXPECT_FALSE(term_.AlternateScreen());
}

TEST_F(DosPrograms, WithoutDosBoxTheMessageStaysUntilAKey) {
  SetConfigWord(&config_, kCfgPauseAfterCommand, 0);
  Program("GAMES/GAME.EXE", DosFileWriterExe("PLAYED.TXT", "played"));
  for (std::string& entry : env_) {
    if (entry.rfind("KOB_DOSBOX=", 0) == 0) entry = "KOB_DOSBOX=/nonexistent/dosbox";
  }
  ASSERT_TRUE(StartKob({"*.EXE"}));
  RunAgainstCurrent("!");
  ASSERT_TRUE(term_.WaitForText("[Press any key to return to KOB]")) << term_.ScreenText();
  // the message, as the 80 columns wrap it
  EXPECT_TRUE(
      term_.Contains("C:\\GAMES\\GAME.EXE is a DOS program, which runs in DOSBox: KOB_DOSBOX"))
      << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("/dosbox, which is not a program here")) << term_.ScreenText();
  term_.Send(" ");
  ASSERT_TRUE(BrowserBack(10000));  // DOSBox takes its time
  // E says the same when kob has left the screen, and ends with 1.
  Keys({"E"});
  ASSERT_TRUE(term_.WaitForText("ENTER PARAMETERS TO PASS TO PROGRAM")) << term_.ScreenText();
  term_.Send(tk::kEnter);
  EXPECT_EQ(term_.WaitExit(), 1);
  EXPECT_TRUE(term_.Contains("C:\\GAMES\\GAME.EXE is a DOS program")) << term_.ScreenText();
  EXPECT_FALSE(fs::exists(Host("PLAYED.TXT")));
  EXPECT_FALSE(fs::exists(Host("GAMES/PLAYED.TXT")));
}

}  // namespace
}  // namespace browser_e2e
