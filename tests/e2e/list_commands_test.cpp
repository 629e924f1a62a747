// The list commands in kob's Browser: kob.lst written whole or tagged, appended or
// replaced, the printed list cut at the print-line length, the formats edited for the
// run, and a list that cannot be written in full reported instead of passing for done.
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>

#include "browser_fixture.h"

namespace browser_e2e {
namespace {

using namespace term_keys;

class ListCommands : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // 9 March 1993, 06:00:00 UTC
    File("DOS/EDIT.COM", 413, 731656800);
    File("DOS/ZAP.TXT", 1234567, 731656800);
  }

  std::string Read(const std::string& relative) const {
    return ReadHostFile(root_ / "c" / relative);
  }

  void Quit() {
    term_.Send(kEsc);
    EXPECT_EQ(term_.WaitExit(), 0);
  }

  // Alt+P to the location typed at the prompt.
  void PrintTo(const std::string& location) {
    Keys({Alt('p')});
    ASSERT_TRUE(term_.WaitForText("Enter print location")) << term_.ScreenText();
    // the first key typed replaces the old location
    Keys({location, std::string(kEnter)});
  }
};

TEST_F(ListCommands, WholeListIsWrittenThenReplacedOrAppended) {
  ASSERT_TRUE(StartKob({"*.*"})) << term_.ScreenText();
  Keys({Alt('t')});
  const std::string line = "     413 03/09/93 06:00:00 ";
  std::string first = Read("kob.lst");
  // host text: LF line ends, one line per entry in Browser order (by name)
  ASSERT_EQ(first.find(line), 0u) << first;
  EXPECT_NE(first.find(" C:\\DOS\\EDIT.COM\n"), std::string::npos) << first;
  EXPECT_NE(first.find(" C:\\DOS\\ZAP.TXT\n"), std::string::npos) << first;
  EXPECT_EQ(first.find('\r'), std::string::npos);

  // the file exists now: an empty answer asks again, "A" appends
  Keys({Alt('t')});
  ASSERT_TRUE(term_.WaitForText("KOB.LST Exists. Overwrite or Append?")) << term_.ScreenText();
  Keys({std::string(kEnter)});
  EXPECT_TRUE(term_.Contains("O or A->"));
  Keys({"a", std::string(kEnter)});
  EXPECT_EQ(Read("kob.lst"), first + first);

  // "O" replaces it; Esc leaves it as it is
  Keys({Alt('t'), "o", std::string(kEnter)});
  EXPECT_EQ(Read("kob.lst"), first);
  Keys({Alt('t'), std::string(kEsc)});
  EXPECT_EQ(Read("kob.lst"), first);
  Quit();
}

TEST_F(ListCommands, TaggedListHoldsTheTaggedEntriesOnlyAndEmptiesTheFileWithoutTags) {
  File("kob.lst", 10);
  ASSERT_TRUE(StartKob({"*.COM", "*.TXT"})) << term_.ScreenText();
  Keys({Ctrl('t')});
  EXPECT_EQ(Read("kob.lst"), "");
  Keys({"t", Ctrl('t')});
  EXPECT_EQ(Read("kob.lst"), "     413  03/09/93  06:00:00 ---A C:\\DOS\\EDIT.COM\n");
  Quit();
}

TEST_F(ListCommands, TaggedListAndWholeListArePrintedWithCrLfOnThePrinterDevice) {
  // one file for each device the printer command is started for
  env_.push_back("KOB_PRINTER=cat >> '" + (root_ / "printed.").string() + "'$KOB_PRINTER_DEVICE");
  ASSERT_TRUE(StartKob({"*.COM", "*.TXT"})) << term_.ScreenText();
  Keys({"t", Ctrl('p')});
  PrintTo("LPT2");
  Quit();
  EXPECT_EQ(ReadHostFile(root_ / "printed.PRN"),
            "C:\\DOS\\EDIT.COM\r\n          413  03/09/93  06:00:00  ---A\r\n\f");
  EXPECT_EQ(ReadHostFile(root_ / "printed.LPT2"),
            "C:\\DOS\\EDIT.COM\r\n     413 03/09/93 06:00:00 ---A\r\n"
            "C:\\DOS\\ZAP.TXT\r\n 1234567 03/09/93 06:00:00 ---A\r\n\f");
}

TEST_F(ListCommands, AListThatCannotBeWrittenInFullLeavesTheOldFileAsItWas) {
  // a list of more than one page of the small disk that kob starts in
  for (int i = 0; i < 200; ++i) File("MANY/F" + std::to_string(i) + ".COM", 1);
  const fs::path disk = root_ / "c" / "FULL";
  fs::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  WriteConfig();
  fs::copy_file(root_ / "c" / "KOB.CFG", disk / "KOB.CFG");
  std::ofstream(disk / "kob.lst", std::ios::binary) << "the old list\n";
  {
    std::ofstream filler(disk / "FILL.BIN", std::ios::binary);
    filler << std::string(256 * 1024, 'f');
  }
  PtyOptions options = Options();
  options.directory = disk.string();
  ASSERT_TRUE(term_.Start({KOB_BIN_DIR "/kob", "*.COM"}, options));
  ASSERT_TRUE(term_.WaitFor([&] { return term_.Row(0).find("[TOT=") != std::string::npos; }, 5000))
      << term_.ScreenText();
  for (const char* answer : {"o", "a"}) {
    SCOPED_TRACE(answer);
    Keys({Alt('t')});
    ASSERT_TRUE(term_.WaitForText("KOB.LST Exists")) << term_.ScreenText();
    Keys({answer, std::string(kEnter)});
    ASSERT_TRUE(term_.WaitForText("UNABLE TO WRITE KOB.LST")) << term_.ScreenText();
    EXPECT_TRUE(term_.Contains("INSUFFICIENT DISK SPACE"));
    Keys({" "});
    EXPECT_EQ(ReadHostFile(disk / "kob.lst"), "the old list\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 3);
  }
  Quit();
  umount2(disk.c_str(), MNT_DETACH);
}

TEST_F(ListCommands, PrintedLinesAreCutAtTheLengthAndBlankLinesLeftOut) {
  ASSERT_TRUE(StartKob({"EDIT.COM"})) << term_.ScreenText();
  // line 1: the directory padded to 80, then the name; line 2: nothing at all
  Keys({AltF(3), "$DF$CN", std::string(kEnter)});
  Keys({AltF(4), " ", std::string(kEnter)});
  PrintTo("C:\\OUT.PRN");
  std::string printed = Read("OUT.PRN");
  EXPECT_EQ(printed, std::string("C:\\DOS\\") + std::string(72, ' ') + "\n\f") << printed;

  // a length of 200 is lowered to 132: the same line now keeps 131 characters
  Keys({AltF(5), "200", std::string(kEnter)});
  PrintTo("C:\\OUT.PRN");
  printed = Read("OUT.PRN");
  EXPECT_EQ(printed, std::string("C:\\DOS\\") + std::string(73, ' ') + "C:\\DOS\\EDIT.COM\n\f")
      << printed;

  // Esc while editing a format puts the format back
  Keys({AltF(3), "$SZ", std::string(kEsc)});
  PrintTo("C:\\OUT.PRN");
  EXPECT_EQ(Read("OUT.PRN"), printed);
  Quit();
}

TEST_F(ListCommands, PrintLocationThatCannotBeOpenedIsShown) {
  ASSERT_TRUE(StartKob({"EDIT.COM"})) << term_.ScreenText();
  PrintTo("C:\\NO\\SUCH\\DIR\\OUT.PRN");
  ASSERT_TRUE(term_.WaitForText("UNABLE TO OPEN PRINT LOCATION:")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("C:\\NO\\SUCH\\DIR\\OUT.PRN"));
  Keys({" "});
  EXPECT_FALSE(term_.Contains("UNABLE TO OPEN"));
  Quit();
}

TEST_F(ListCommands, ListOnAFullDiskIsReportedWithItsReason) {
  // a full filesystem under drive C: the walk never enters it, the list goes there
  const fs::path disk = root_ / "c" / "FULL";
  fs::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  {
    std::ofstream filler(disk / "FILL.BIN", std::ios::binary);
    filler << std::string(256 * 1024, 'f');
  }
  ASSERT_TRUE(StartKob({"*.COM"})) << term_.ScreenText();
  PrintTo("C:\\FULL\\OUT.PRN");
  EXPECT_TRUE(term_.WaitForText("UNABLE TO WRITE C:\\FULL\\OUT.PRN")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("INSUFFICIENT DISK SPACE"));
  Keys({" "});
  Quit();
  umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace browser_e2e
