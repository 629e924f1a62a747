// The companion programs beside kob: BRZ.COM, Q.EXE, SHEZ.EXE and ZIP.EXE.
#include <filesystem>

#include "drive_fixture.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace {

// Each test starts with C:\DOC holding A.TXT and a file whose name begins with a dash, so that a
// companion could mistake it for an option.
class CompanionsTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    MakeDirectory('C', "DOC");
    WriteFile('C', "DOC/A.TXT", "alpha\n");
    // The host spelling is mixed case, yet the tests name it C:\DOC\-TTX and still expect its
    // text, so the DOS name reaches this host file.
    WriteFile('C', "DOC/-TTx", "dash\n");
  }
  // Runs a companion with handles 0 and 1 redirected; returns its output.
  std::string Run(const char* program, const std::string& tail, int* code,
                  const std::string& input = "") {
    // Handle 0 reads from `input` and handle 1 writes to C:\OUT.TXT; an empty name goes in the
    // third slot, and in the first when no input is given.
    std::string names[3] = {input, "C:\\OUT.TXT", ""};
    DosSavedHandles saved;
    EXPECT_EQ(DosRedirectStandardHandles(names, &saved), 0);
    DosExitStatus status;
    int error = DosExec(program, tail, nullptr, &status);
    DosRestoreStandardHandles(&saved);
    EXPECT_EQ(error, 0) << program;
    *code = status.code;
    return ReadFile('C', "OUT.TXT");
  }
};

TEST_F(CompanionsTest, ListerAndEditorHandTheHostFileToTheUsersTool) {
  int code = -1;
  DosSetEnv("PAGER", "/usr/bin/cat");
  EXPECT_EQ(Run("K:\\BRZ.COM", "C:\\DOC\\A.TXT", &code), "alpha\n");
  EXPECT_EQ(code, 0);
  // An option-like file name stays a file name.
  EXPECT_EQ(Run("K:\\BRZ.COM", "C:\\DOC\\-TTX", &code), "dash\n");
  // printf prints each argument followed by "|", so the expected "--|path|" shows the editor gets
  // "--" and then the host path of the file.
  DosSetEnv("EDITOR", "/usr/bin/printf %s|");
  DosSetEnv("VISUAL", "");
  EXPECT_EQ(Run("K:\\Q.EXE", "C:\\DOC\\A.TXT", &code), "--|" + Host('C', "DOC/A.TXT") + "|");
  // With an empty tail the editor companion prints a usage text and ends with code 1.
  EXPECT_NE(Run("K:\\Q.EXE", "", &code).find("Usage"), std::string::npos);
  EXPECT_EQ(code, 1);
  DosSetEnv("PAGER", "");
  DosSetEnv("EDITOR", "");
}

TEST_F(CompanionsTest, ListerFallsBackWhenThePagerIsNotInstalled) {
  if (!std::filesystem::exists("/usr/bin/less") && !std::filesystem::exists("/bin/more")) {
    GTEST_SKIP() << "neither less nor more is installed";
  }
  int code = -1;
  // Written to a file, less and more copy the text as it is.
  DosSetEnv("PATH", "U:\\");  // /usr/bin for the companion's own search
  // This pager cannot be found, so the text still shown proves the companion fell back to less or
  // more.
  DosSetEnv("PAGER", "no-such-pager-installed --quiet");
  std::string shown = Run("K:\\BRZ.COM", "C:\\DOC\\A.TXT", &code);
  EXPECT_NE(shown.find("alpha\n"), std::string::npos) << shown;
  EXPECT_EQ(code, 0);
  DosSetEnv("PAGER", "");
  DosSetEnv("PATH", "");
}

TEST_F(CompanionsTest, ArchiveShellListsTheMembers) {
  std::filesystem::copy_file(KOB_SOURCE_DIR "/tests/fixtures/archive/arj_cc_bla.arj",
                             Host('C', "BLA.ARJ"));
  int code = -1;
  std::string list = Run("K:\\SHEZ.EXE", "C:\\BLA.ARJ", &code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(list.find("test1.xml"), std::string::npos) << list;
  // The summary line counts the archive's members and their bytes.
  EXPECT_NE(list.find("2 member(s), 61 bytes"), std::string::npos) << list;
  EXPECT_NE(Run("K:\\SHEZ.EXE", "C:\\DOC\\A.TXT", &code).find("Not an archive"), std::string::npos);
}

TEST_F(CompanionsTest, PackerStoresEachFileUnderItsPathOnTheDrive) {
  if (!std::filesystem::exists("/usr/bin/zip")) GTEST_SKIP() << "Info-ZIP zip is not installed";
  // The list names three files; the third does not exist.
  WriteFile('C', "kobtmp.!!!", "C:\\DOC\\A.TXT\nC:\\DOC\\-TTX\nC:\\NONE.TXT\n");
  int code = -1;
  // "-@" makes the packer read its names from handle 0, here the list file.
  std::string output = Run("K:\\ZIP.EXE", "D:\\MINE -@", &code, "C:\\kobtmp.!!!");
  EXPECT_NE(output.find("name not matched: C:\\NONE.TXT"), std::string::npos) << output;
  // The missing name is reported, and the run ends with code 18 while still making MINE.ZIP from
  // the other two.
  EXPECT_EQ(code, 18);
  ASSERT_TRUE(Exists('D', "MINE.ZIP"));
  std::string list = Run("K:\\SHEZ.EXE", "D:\\MINE.ZIP", &code);
  EXPECT_NE(list.find("A.TXT"), std::string::npos) << list;
  EXPECT_NE(list.find("-TTX"), std::string::npos) << list;
  // Only the two existing files are stored.
  EXPECT_NE(list.find("2 member(s)"), std::string::npos) << list;

  // the other packer's form: the names in a list file
  output = Run("K:\\ZIP.EXE", "-a -P D:\\LISTED.ZIP  @C:\\kobtmp.!!! ", &code);
  EXPECT_EQ(code, 18) << output;
  list = Run("K:\\SHEZ.EXE", "D:\\LISTED.ZIP", &code);
  EXPECT_NE(list.find("2 member(s)"), std::string::npos) << list;
}

TEST_F(CompanionsTest, PackerTakesListNamesWithTheirBlanks) {
  if (!std::filesystem::exists("/usr/bin/zip")) GTEST_SKIP() << "Info-ZIP zip is not installed";
  WriteFile('C', "DOC/trail ", "blank\n");
  WriteFile('C', "DOC/trail", "plain\n");
  // The first name ends in a blank before CR LF. Two members, one listed as "TRAIL ", show that
  // the blank is kept and the CR is not.
  WriteFile('C', "list.txt", "C:\\DOC\\TRAIL \r\nC:\\DOC\\TRAIL\n");
  int code = -1;
  std::string output = Run("K:\\ZIP.EXE", "D:\\TRAIL -@", &code, "C:\\LIST.TXT");
  EXPECT_EQ(code, 0) << output;
  std::string list = Run("K:\\SHEZ.EXE", "D:\\TRAIL.ZIP", &code);
  EXPECT_NE(list.find("2 member(s)"), std::string::npos) << list;
  EXPECT_NE(list.find("TRAIL "), std::string::npos) << list;
}

}  // namespace
