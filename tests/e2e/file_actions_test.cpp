// The file actions in kob's Browser on temporary trees: where copies land, moves by
// rename and by copy, a full disk, a file copied onto itself, deleting tagged entries
// that name one file, attributes of an archive, packing and searching tagged files.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "browser_fixture.h"

namespace browser_e2e {
namespace {

using namespace term_keys;

constexpr time_t kStamp = 826806600;  // 1996-03-14 12:30:00 UTC

class FileActions : public BrowserTest {
 protected:
  void TearDown() override {
    for (const std::string& mount : mounts_) umount2(mount.c_str(), MNT_DETACH);
    BrowserTest::TearDown();
  }

  // A small tmpfs of its own at root_/name; false when this machine cannot mount one.
  bool MountTmpfs(const std::string& name, const std::string& size) {
    const std::string dir = (root_ / name).string();
    fs::create_directories(dir);
    const std::string options = "size=" + size;
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounts_.push_back(dir);
    return true;
  }

  std::string Dir(const std::string& relative) {
    const fs::path path = root_ / relative;
    fs::create_directories(path);
    return path.string();
  }

  static void Write(const std::string& host, const std::string& text) {
    std::ofstream(host, std::ios::binary) << text;
  }

  static struct stat Stat(const std::string& host) {
    struct stat status = {};
    stat(host.c_str(), &status);
    return status;
  }

  // Opens the copy (or move) dialog on the current entry and accepts the destination.
  void Transfer(const std::string& key, const std::string& destination) {
    Keys({key});
    ASSERT_TRUE(term_.WaitForText("FROM:")) << term_.ScreenText();
    Keys({destination, std::string(kEnter)});
  }

  void Quit() {
    term_.Send(kEsc);
    EXPECT_EQ(term_.WaitExit(), 0);
  }

  std::vector<std::string> mounts_;
};

TEST_F(FileActions, CopyDestinationsFollowWhatWasTyped) {
  File("doc/a.txt", 300);
  Dir("d/BAK");
  MapDrive('D', (root_ / "d").string());
  ASSERT_TRUE(StartKob({"C:\\A.TXT"})) << term_.ScreenText();
  struct Case {
    std::string typed;
    std::string host;  // where the copy lands, under root_
  };
  const Case cases[] = {
      {"d:\\", "d/a.txt"},  // typed in lower case; the name keeps its host spelling
      {"D:\\BAK", "d/BAK/a.txt"},
      {"D:\\BAK\\*.OLD", "d/BAK/A.OLD"},
      {"D:\\BAK\\NEW", "d/BAK/NEW.TXT"},  // the source's extension
      {"D:\\NEW", "d/NEW.TXT"},           // no directory NEW: a file name
      {"B.TXT", "c/B.TXT"},               // no directory part: the current drive's root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Transfer(Alt('c'), c.typed);
    ASSERT_TRUE(term_.WaitForText("FILE HAS BEEN COPIED")) << term_.ScreenText();
    Keys({" "});
    const std::string host = (root_ / c.host).string();
    EXPECT_EQ(ReadHostFile(host), std::string(300, 'x'));
    EXPECT_EQ(Stat(host).st_mtime, kStamp);
  }
  // the last destination is offered again with the source's own name; the file there
  // exists already and is replaced only when the user says so
  Write((root_ / "d/BAK/a.txt").string(), "old text");
  Transfer(Alt('c'), "D:\\BAK\\");
  ASSERT_TRUE(term_.WaitForText("OUTPUT FILE EXISTS")) << term_.ScreenText();
  Keys({"n"});
  EXPECT_EQ(ReadHostFile(root_ / "d/BAK/a.txt"), "old text");
  Transfer(Alt('c'), "D:\\BAK\\");
  ASSERT_TRUE(term_.WaitForText("OUTPUT FILE EXISTS")) << term_.ScreenText();
  Keys({"y"});
  ASSERT_TRUE(term_.WaitForText("FILE HAS BEEN COPIED")) << term_.ScreenText();
  EXPECT_EQ(ReadHostFile(root_ / "d/BAK/a.txt"), std::string(300, 'x'));
  Keys({" ", Alt('o')});
  ASSERT_TRUE(term_.WaitForText("FROM:")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("TO:D:\\BAK\\A.TXT")) << term_.ScreenText();
  Keys({std::string(kEsc)});
  EXPECT_FALSE(term_.Contains("FROM:"));
  Quit();
}

TEST_F(FileActions, TheProposedDestinationKeepsLettersBeyondAsciiAndShowsTheDriveInFull) {
  File("doc/a.txt", 10);
  File("doc/caf\u00e9.txt", 20);
  Dir("d");
  MapDrive('D', (root_ / "d").string());
  ASSERT_TRUE(StartKob({"C:\\*.TXT"})) << term_.ScreenText();
  // "D:" alone is D's current directory, shown as the path the copy goes to
  Transfer(Alt('c'), "D:");
  ASSERT_TRUE(term_.WaitForText("FILE HAS BEEN COPIED")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("TO:D:\\A.TXT")) << term_.ScreenText();
  Keys({" ", std::string(kDown), Alt('c')});
  ASSERT_TRUE(term_.WaitForText("FROM:")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("TO:D:\\CAF\u00e9.TXT")) << term_.ScreenText();
  Keys({std::string(kEnter)});
  ASSERT_TRUE(term_.WaitForText("FILE HAS BEEN COPIED")) << term_.ScreenText();
  Keys({" "});
  EXPECT_EQ(ReadHostFile(root_ / "d" / "caf\u00e9.txt"), std::string(20, 'x'));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "d"), fs::directory_iterator()), 2);
  Quit();
}

TEST_F(FileActions, TaggedFilesAskForTheDestinationOnce) {
  SetConfigWord(&config_, kCfgBatchConfirmation, 0);
  File("doc/a.txt", 100);
  File("doc/b.txt", 200);
  File("doc/c.txt", 300);
  Dir("d/BAK");
  Dir("d/MV");
  Write((root_ / "d/BAK/b.txt").string(), "old");
  MapDrive('D', (root_ / "d").string());
  ASSERT_TRUE(StartKob({"C:\\*.TXT"})) << term_.ScreenText();
  // the first name takes the typed extension, the others keep their own; with the batch
  // confirmation word 0 an existing file is replaced without a question
  Transfer(std::string(kCtrlSpace) + Ctrl('c'), "D:\\BAK\\*.OLD");
  ASSERT_TRUE(term_.WaitFor([&] { return fs::exists(root_ / "d/BAK/c.txt"); }, 5000));
  term_.Settle();
  EXPECT_FALSE(term_.Contains("FROM:")) << term_.ScreenText();
  EXPECT_EQ(ReadHostFile(root_ / "d/BAK/A.OLD"), std::string(100, 'x'));
  EXPECT_EQ(ReadHostFile(root_ / "d/BAK/b.txt"), std::string(200, 'x'));
  EXPECT_EQ(ReadHostFile(root_ / "d/BAK/c.txt"), std::string(300, 'x'));
  EXPECT_TRUE(fs::exists(Host("doc/a.txt")));

  // a move of the tagged files asks again, marks each moved entry and untags it
  Transfer(Ctrl('v'), "D:\\MV");
  ASSERT_TRUE(term_.WaitFor([&] { return fs::exists(root_ / "d/MV/c.txt"); }, 5000));
  term_.Settle();
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    EXPECT_TRUE(fs::exists(root_ / "d/MV" / name)) << name;
    EXPECT_FALSE(fs::exists(Host(std::string("doc/") + name))) << name;
  }
  for (int row = 1; row <= 3; ++row) {
    const std::string line = ListRow(row);
    EXPECT_NE(line.find("--->MOVED<---"), std::string::npos) << line;
    EXPECT_EQ(line.find("\u25ba"), std::string::npos) << line;  // no tag mark
  }
  Quit();
}

TEST_F(FileActions, MoveWithinAFilesystemRenamesAndAcrossFilesystemsCopies) {
  File("doc/a.txt", 500);
  File("doc/b.txt", 700);
  chmod(Host("doc/b.txt").c_str(), 0600);  // the user's private file stays private
  Dir("c/tmp");
  const ino_t inode = Stat(Host("doc/a.txt")).st_ino;
  // D: is another drive on the same host filesystem: still a rename
  Dir("d");
  MapDrive('D', (root_ / "d").string());
  const bool otherFilesystem = MountTmpfs("e", "1m");
  if (otherFilesystem) MapDrive('E', (root_ / "e").string());
  ASSERT_TRUE(StartKob({"C:\\*.TXT"})) << term_.ScreenText();

  Transfer(Alt('v'), "C:\\TMP");
  ASSERT_TRUE(term_.WaitForText("FILE HAS BEEN MOVED")) << term_.ScreenText();
  Keys({" "});
  EXPECT_FALSE(fs::exists(Host("doc/a.txt")));
  EXPECT_EQ(Stat(Host("tmp/a.txt")).st_ino, inode);
  EXPECT_EQ(Stat(Host("tmp/a.txt")).st_mtime, kStamp);
  EXPECT_TRUE(term_.Contains("--->MOVED<---")) << term_.ScreenText();

  if (!otherFilesystem) {
    Quit();
    GTEST_SKIP() << "no tmpfs could be mounted: the move across filesystems is not tried";
  }
  Keys({std::string(kDown)});
  Transfer(Alt('v'), "E:\\");
  ASSERT_TRUE(term_.WaitForText("FILE HAS BEEN MOVED")) << term_.ScreenText();
  Keys({" "});
  EXPECT_FALSE(fs::exists(Host("doc/b.txt")));
  const std::string moved = (root_ / "e" / "b.txt").string();
  EXPECT_EQ(ReadHostFile(moved), std::string(700, 'x'));
  EXPECT_EQ(Stat(moved).st_mtime, kStamp);
  EXPECT_EQ(Stat(moved).st_mode & 07777, 0600u);
  EXPECT_EQ(fs::directory_iterator(root_ / "e")->path().filename(), "b.txt");
  Quit();
}

TEST_F(FileActions, FullDiskKeepsTheReplacedFileAndLeavesNoPartialCopy) {
  if (!MountTmpfs("full", "64k")) GTEST_SKIP() << "no tmpfs could be mounted here";
  File("doc/big.txt", 200 * 1024);
  const std::string old = (root_ / "full" / "BIG.TXT").string();
  Write(old, "the old file\n");
  MapDrive('E', (root_ / "full").string());
  ASSERT_TRUE(StartKob({"C:\\BIG.TXT"})) << term_.ScreenText();
  Transfer(Alt('c'), "E:\\");
  ASSERT_TRUE(term_.WaitForText("OUTPUT FILE EXISTS")) << term_.ScreenText();
  Keys({"y"});
  ASSERT_TRUE(term_.WaitForText("INSUFFICIENT DISK SPACE")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("E:\\BIG.TXT")) << term_.ScreenText();
  Keys({" "});
  EXPECT_EQ(ReadHostFile(old), "the old file\n");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(root_ / "full")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
  Quit();
}

TEST_F(FileActions, AFileIsNeverCopiedOrMovedOntoItself) {
  File("doc/a.txt", 300);
  MapDrive('D', (root_ / "c" / "doc").string());  // the same directory through D:
  ASSERT_TRUE(StartKob({"C:\\A.TXT"})) << term_.ScreenText();
  for (const std::string& key : {Alt('c'), Alt('v')}) {
    Transfer(key, "D:\\");
    ASSERT_TRUE(term_.WaitForText("ONTO ITSELF")) << term_.ScreenText();
    Keys({" "});
    EXPECT_EQ(ReadHostFile(Host("doc/a.txt")), std::string(300, 'x'));
  }
  EXPECT_FALSE(term_.Contains("--->MOVED<---"));
  Quit();
}

TEST_F(FileActions, DeleteTaggedActsOnEachHostFileOnce) {
  // DOC\A.TXT seen through C: and through D:; when it goes, "a.txt" takes over the DOS
  // name A.TXT, and must not be deleted in its place.
  File("doc/A.TXT", 10);
  File("doc/a.txt", 20);
  MapDrive('D', (root_ / "c" / "doc").string());
  ASSERT_TRUE(StartKob({"C:\\A.TXT", "D:\\A.TXT"})) << term_.ScreenText();
  Keys({std::string(kCtrlSpace), Ctrl('d')});
  ASSERT_TRUE(term_.WaitForText("Delete all tagged files?")) << term_.ScreenText();
  Keys({"y"});
  EXPECT_FALSE(fs::exists(Host("doc/A.TXT")));
  EXPECT_EQ(ReadHostFile(Host("doc/a.txt")), std::string(20, 'x'));
  EXPECT_TRUE(term_.Contains("-->DELETED<--")) << term_.ScreenText();
  Quit();
}

TEST_F(FileActions, NoActionReachesAFileThatTookTheEntrysNameOrInode) {
  File("doc/old.log", 10);
  File("doc/repl.txt", 20);
  File("doc/keep.txt", 30);
  ASSERT_TRUE(StartKob({"C:\\DOC\\*.*"})) << term_.ScreenText();
  ASSERT_TRUE(term_.WaitForText("C:\\DOC\\REPL.TXT")) << term_.ScreenText();
  const auto inode = [&](const std::string& relative) { return Stat(Host(relative)).st_ino; };

  // OLD.LOG goes and a new file, which the user never saw, takes its inode (ext4 and
  // tmpfs give it to the next file at once; a few tries make sure)
  const ino_t oldInode = inode("doc/old.log");
  fs::remove(Host("doc/old.log"));
  std::string taker;
  for (int i = 0; i < 20 && taker.empty(); ++i) {
    const std::string name = "doc/new" + std::to_string(i) + ".doc";
    Write(Host(name), "precious");
    if (inode(name) == oldInode) taker = name;
  }
  // REPL.TXT is written anew in place: the same inode, another file
  Write(Host("doc/repl.txt"), "precious too");

  // Alt+D on each refuses before it asks
  for (const char* path : {"C:\\DOC\\OLD.LOG", "C:\\DOC\\REPL.TXT"}) {
    SCOPED_TRACE(path);
    int row = 1;
    while (row < 4 && ListRow(row).find(path) == std::string::npos) ++row;
    ASSERT_LT(row, 4) << term_.ScreenText();
    Keys({std::string(kHome)});
    for (int down = 1; down < row; ++down) Keys({std::string(kDown)});
    Keys({Alt('d')});
    EXPECT_TRUE(term_.Contains("NO LONGER EXISTS, OR IS ANOTHER FILE NOW")) << term_.ScreenText();
    EXPECT_FALSE(term_.Contains("Delete C:")) << term_.ScreenText();
    Keys({" "});
  }

  // Ctrl+D on every entry deletes only the file that is still the one found
  Keys({std::string(kCtrlSpace), Ctrl('d')});
  ASSERT_TRUE(term_.WaitForText("Delete all tagged files?")) << term_.ScreenText();
  Keys({"y"});
  EXPECT_FALSE(fs::exists(Host("doc/keep.txt")));
  if (!taker.empty()) {
    EXPECT_EQ(ReadHostFile(Host(taker)), "precious");
  }
  EXPECT_EQ(ReadHostFile(Host("doc/repl.txt")), "precious too");
  for (int row = 1; row <= 3; ++row) {
    const bool keep = ListRow(row).find("KEEP.TXT") != std::string::npos;
    EXPECT_EQ(ListRow(row).find("-->DELETED<--") != std::string::npos, keep) << ListRow(row);
  }
  Quit();
}

TEST_F(FileActions, AFileReplacedWhileTheUserAnswersIsNotActedOn) {
  File("doc/a.txt", 10);
  File("doc/b.txt", 10);
  File("doc/c.txt", 10);
  Dir("d");
  MapDrive('D', (root_ / "d").string());
  ASSERT_TRUE(StartKob({"C:\\DOC\\*.TXT"})) << term_.ScreenText();
  const std::string gone = "NO LONGER EXISTS, OR IS ANOTHER FILE NOW";
  // each file is written anew while the question, or the destination dialog, is open
  Keys({Alt('d')});
  ASSERT_TRUE(term_.WaitForText("Delete C:\\DOC\\A.TXT")) << term_.ScreenText();
  Write(Host("doc/a.txt"), "precious");
  Keys({"y"});
  EXPECT_TRUE(term_.Contains(gone)) << term_.ScreenText();
  Keys({" "});
  EXPECT_EQ(ReadHostFile(Host("doc/a.txt")), "precious");
  EXPECT_EQ(ListRow(1).find("-->DELETED<--"), std::string::npos) << ListRow(1);

  struct Case {
    std::string key;
    const char* name;
  };
  for (const Case& c : {Case{Alt('v'), "b.txt"}, Case{Alt('c'), "c.txt"}}) {
    SCOPED_TRACE(c.name);
    Keys({std::string(kDown), c.key});
    ASSERT_TRUE(term_.WaitForText("FROM:")) << term_.ScreenText();
    Write(Host(std::string("doc/") + c.name), "precious");
    Keys({"D:\\", std::string(kEnter)});
    EXPECT_TRUE(term_.Contains(gone)) << term_.ScreenText();
    Keys({" "});
    EXPECT_EQ(ReadHostFile(Host(std::string("doc/") + c.name)), "precious");
    EXPECT_FALSE(fs::exists(root_ / "d" / c.name));
    // the entry's file is another one now: the next try refuses before the dialog
    Keys({c.key});
    EXPECT_TRUE(term_.Contains(gone)) << term_.ScreenText();
    EXPECT_FALSE(term_.Contains("FROM:")) << term_.ScreenText();
    Keys({" "});
  }
  EXPECT_FALSE(term_.Contains("MOVED")) << term_.ScreenText();
  Quit();
}

TEST_F(FileActions, DeleteAndMoveOfTheCurrentEntryAskFirst) {
  File("doc/a.txt", 10);
  ASSERT_TRUE(StartKob({"C:\\A.TXT"})) << term_.ScreenText();
  // a cancelled move leaves the entry unmarked
  Keys({Alt('v')});
  ASSERT_TRUE(term_.WaitForText("MOVE FILE")) << term_.ScreenText();
  Keys({std::string(kEsc)});
  EXPECT_FALSE(term_.Contains("MOVED")) << term_.ScreenText();
  Keys({"t", Alt('d')});
  ASSERT_TRUE(term_.WaitForText("Delete C:\\DOC\\A.TXT")) << term_.ScreenText();
  Keys({"n"});
  EXPECT_TRUE(fs::exists(Host("doc/a.txt")));
  Keys({Alt('d'), "y"});
  EXPECT_FALSE(fs::exists(Host("doc/a.txt")));
  const std::string line = ListRow(1);
  EXPECT_NE(line.find("-->DELETED<--"), std::string::npos) << line;
  EXPECT_EQ(line.find("\u25ba"), std::string::npos) << line;  // no longer tagged
  Quit();
}

TEST_F(FileActions, AttributesOfAMemberAreThoseOfItsArchive) {
  File("dl/readme.txt", 40);
  const std::string dl = Host("dl");
  ASSERT_EQ(
      std::system(("cd '" + dl + "' && zip -q tools.zip readme.txt && rm readme.txt").c_str()), 0);
  ASSERT_TRUE(StartKob({"*.TXT", "/I"})) << term_.ScreenText();
  ASSERT_TRUE(term_.Contains("C:\\DL\\TOOLS.ZIP(README.TXT)")) << term_.ScreenText();
  Keys({Alt('a')});
  ASSERT_TRUE(term_.WaitForText("CHOOSE")) << term_.ScreenText();
  Keys({" ", std::string(kEnter)});  // ROnly
  EXPECT_EQ(Stat(dl + "/tools.zip").st_mode & 0222, 0u);
  const std::string row = ListRow(1);
  EXPECT_NE(row.find("R---"), std::string::npos) << row;
  EXPECT_NE(row.find("C:\\DL\\TOOLS.ZIP(README.TXT)"), std::string::npos) << row;
  Quit();
}

TEST_F(FileActions, AttributesThatAFilesystemCannotKeepAreReported) {
  const std::string dir = (root_ / "ram").string();
  fs::create_directories(dir);
  if (mount("ramfs", dir.c_str(), "ramfs", 0, nullptr) != 0) GTEST_SKIP() << "no ramfs here";
  mounts_.push_back(dir);
  Write(dir + "/f.txt", "x");
  MapDrive('R', dir);
  ASSERT_TRUE(StartKob({"R:\\F.TXT"})) << term_.ScreenText();
  Keys({Alt('a'), std::string(kDown), " ", std::string(kEnter)});  // Hid
  ASSERT_TRUE(term_.WaitForText("CANNOT KEEP THE H, S AND A BITS")) << term_.ScreenText();
  Keys({" "});
  EXPECT_NE(ListRow(1).find("---A"), std::string::npos) << ListRow(1);
  Quit();
}

TEST_F(FileActions, ZipOfTaggedFilesListsThem) {
  File("doc/one.txt", 100);
  File("doc/two.txt", 200);
  // a member is packed as its archive file
  File("dl/readme.txt", 40);
  const std::string dl = Host("dl");
  ASSERT_EQ(std::system(("cd '" + dl + "' && zip -q t.zip readme.txt && rm readme.txt").c_str()),
            0);
  // The user's own files of the work files' names are not the work files.
  Write(Host("kobtmp.!!!"), "mine\n");
  env_.push_back("TMPDIR=" + Dir("tmp"));
  ASSERT_TRUE(StartKob({"*.TXT", "/I"})) << term_.ScreenText();
  Keys({std::string(kCtrlSpace), Alt('z')});
  ASSERT_TRUE(term_.WaitForText("ENTER FULLY QUAILIFED NAME")) << term_.ScreenText();
  Keys({"C:\\OUT.ZIP", std::string(kEnter)});
  ASSERT_TRUE(term_.WaitFor([&] { return fs::exists(Host("OUT.ZIP")); }, 5000));
  term_.Settle(300);
  FILE* pipe = popen(("unzip -l '" + Host("OUT.ZIP") + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) listing += buffer;
  EXPECT_EQ(pclose(pipe), 0) << listing;
  EXPECT_NE(listing.find("doc/one.txt"), std::string::npos) << listing;
  EXPECT_NE(listing.find("doc/two.txt"), std::string::npos) << listing;
  EXPECT_NE(listing.find("dl/t.zip"), std::string::npos) << listing;
  EXPECT_EQ(ReadHostFile(Host("kobtmp.!!!")), "mine\n");
  EXPECT_TRUE(fs::is_empty(root_ / "tmp"));  // the work directory is gone
  Quit();
}

TEST_F(FileActions, TextSearchFindsTheTaggedFilesHoldingTheText) {
  SetConfigText(&config_, kCfgLister, "~TYPE");
  File("doc/one.txt", 0);
  File("doc/two.txt", 0);
  File("doc/three.txt", 0);
  Write(Host("doc/one.txt"), "a needle here\n");
  Write(Host("doc/two.txt"), "hay only\n");
  Write(Host("doc/three.txt"), "another NEEDLE\n");
  // The user's own files of the work files' names are not the work files.
  Write(Host("zidid.lst"), "my list\n");
  Write(Host("zidid.out"), "my findings\n");
  env_.push_back("TMPDIR=" + Dir("tmp"));
  ASSERT_TRUE(StartKob({"*.TXT"})) << term_.ScreenText();
  Keys({std::string(kCtrlSpace), Ctrl('g')});
  ASSERT_TRUE(term_.WaitForText("ENTER STRING TO SEARCH FOR")) << term_.ScreenText();
  Keys({"need\"le", std::string(kEnter), "n", std::string(kEnter)});
  ASSERT_TRUE(term_.WaitForText("Press any key", 5000)) << term_.ScreenText();
  const std::string screen = term_.ScreenText();
  EXPECT_NE(screen.find("C:\\DOC\\ONE.TXT"), std::string::npos) << screen;
  EXPECT_NE(screen.find("C:\\DOC\\THREE.TXT"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("C:\\DOC\\TWO.TXT"), std::string::npos) << screen;
  Keys({" "});
  ASSERT_TRUE(term_.WaitFor([&] { return term_.Row(0).find("[TOT=") != std::string::npos; }));
  EXPECT_EQ(ReadHostFile(Host("zidid.lst")), "my list\n");
  EXPECT_EQ(ReadHostFile(Host("zidid.out")), "my findings\n");
  EXPECT_TRUE(fs::is_empty(root_ / "tmp"));  // the work directory is gone
  Quit();
}

// kob ended by SIGTERM while the lister shows the findings leaves no work directory.
TEST_F(FileActions, TextSearchEndedBySignalLeavesNoWorkFiles) {
  const std::string lister = File("BIN/LISTER", 0);
  Write(lister, "#!/bin/sh\necho LISTER RUNNING\nsleep 30\n");
  chmod(lister.c_str(), 0755);
  SetConfigText(&config_, kCfgLister, "C:\\BIN\\LISTER.EXE");
  File("doc/one.txt", 0);
  Write(Host("doc/one.txt"), "a needle here\n");
  env_.push_back("TMPDIR=" + Dir("tmp"));
  ASSERT_TRUE(StartKob({"*.TXT"})) << term_.ScreenText();
  Keys({std::string(kCtrlSpace), Ctrl('g')});
  ASSERT_TRUE(term_.WaitForText("ENTER STRING TO SEARCH FOR")) << term_.ScreenText();
  Keys({"needle", std::string(kEnter), "n", std::string(kEnter)});
  ASSERT_TRUE(term_.WaitForText("LISTER RUNNING", 5000)) << term_.ScreenText();
  EXPECT_FALSE(fs::is_empty(root_ / "tmp"));  // the findings are there while they are shown
  term_.Signal(SIGTERM);
  EXPECT_EQ(term_.WaitExit(5000), -1);
  EXPECT_TRUE(fs::is_empty(root_ / "tmp"));
}

// The search text is edited in place: Esc cancels and keeps what was typed for the next
// time; any other key that ends the editing goes on, at both prompts.
TEST_F(FileActions, TextSearchPromptKeepsTheTextAndOnlyEscCancels) {
  SetConfigText(&config_, kCfgLister, "~TYPE");
  File("doc/one.txt", 0);
  Write(Host("doc/one.txt"), "a needle here\n");
  ASSERT_TRUE(StartKob({"*.TXT"})) << term_.ScreenText();
  Keys({std::string(kCtrlSpace), Ctrl('g')});
  ASSERT_TRUE(term_.WaitForText("ENTER STRING TO SEARCH FOR")) << term_.ScreenText();
  Keys({"needle", std::string(kEsc)});
  EXPECT_FALSE(term_.Contains("ENTER STRING TO SEARCH FOR")) << term_.ScreenText();
  Keys({Ctrl('g')});
  ASSERT_TRUE(term_.WaitForText("ENTER STRING TO SEARCH FOR")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("==>needle")) << term_.ScreenText();
  Keys({std::string(kDown)});  // ends the editing without Esc: the search goes on
  ASSERT_TRUE(term_.WaitForText("ENTER N for normal search")) << term_.ScreenText();
  Keys({std::string(kTab)});
  ASSERT_TRUE(term_.WaitForText("Press any key", 5000)) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("C:\\DOC\\ONE.TXT")) << term_.ScreenText();
  Keys({" "});
  ASSERT_TRUE(term_.WaitFor([&] { return term_.Row(0).find("[TOT=") != std::string::npos; }));
  Quit();
}

// A searcher that rejects its command line (here: a regular expression it cannot take)
// has found nothing: the Browser says so once, with the searcher's own explanation,
// and shows no findings.
TEST_F(FileActions, TextSearchThatTheSearcherRejectsIsReportedOnce) {
  SetConfigText(&config_, kCfgLister, "~TYPE");
  File("doc/one.txt", 0);
  Write(Host("doc/one.txt"), "a needle here\n");
  ASSERT_TRUE(StartKob({"*.TXT"})) << term_.ScreenText();
  Keys({std::string(kCtrlSpace), Ctrl('g')});
  ASSERT_TRUE(term_.WaitForText("ENTER STRING TO SEARCH FOR")) << term_.ScreenText();
  Keys({"needle(", std::string(kEnter), "r", std::string(kEnter)});
  ASSERT_TRUE(
      term_.WaitForText("THE TEXT SEARCHER COULD NOT RUN (it reported a usage error)", 5000))
      << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("Invalid regular expression needle(")) << term_.ScreenText();
  EXPECT_TRUE(term_.AlternateScreen());
  Keys({" "});
  ASSERT_TRUE(term_.WaitFor([&] { return !term_.Contains("COULD NOT RUN"); }));
  EXPECT_TRUE(term_.AlternateScreen());
  EXPECT_FALSE(fs::exists(Host("zidid.lst")));
  EXPECT_FALSE(fs::exists(Host("zidid.out")));
  Quit();
}

}  // namespace
}  // namespace browser_e2e
