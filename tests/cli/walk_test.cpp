// The walker on awkward trees: order of offering, depth, /SD, the examine limit,
// descriptions, archives, and trees that cannot be read whole.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "cli_run.h"
#include "config/config.h"

namespace {

class Walk : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Directory("c");
    // no configured sort key: the list keeps the order of the search
    ConfigBlock block;
    SetConfigDefaults(&block);
    SetConfigText(&block, kCfgSortKey, "");
    std::ofstream out(tree.Path("c/KOB.CFG"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.bytes), kConfigSize);
  }
  RunResult Run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return RunKob(arguments, tree.Path("c"), {{"KOB_DRIVES", "C=" + tree.Path("c")}}, input);
  }
  TempTree tree;
};

// Sorted by name where the search order is not the point.
const char* kByName = "/ONA";

TEST_F(Walk, DepthFirstOrderLevelsAndSubdirectoryLimit) {
  tree.File("c/z.txt", 1);
  tree.File("c/a/b/deep.txt", 1);
  tree.File("c/a/mid.txt", 1);
  tree.File("c/a/b2/other.txt", 1);
  tree.File("c/b/last.txt", 1);
  tree.File("c/.x/hidden.txt", 1);  // a directory whose name begins with "." is not entered
  EXPECT_EQ(Names(Run({"*.TXT"}).out),
            (std::vector<std::string>{"C:\\Z.TXT", "C:\\A\\MID.TXT", "C:\\A\\B\\DEEP.TXT",
                                      "C:\\A\\B2\\OTHER.TXT", "C:\\B\\LAST.TXT"}));
  EXPECT_EQ(Names(Run({"*.TXT", "/SD"}).out), (std::vector<std::string>{"C:\\Z.TXT"}));
  EXPECT_EQ(Names(Run({"A\\*.TXT", "/SD"}).out), (std::vector<std::string>{"C:\\A\\MID.TXT"}));

  // levels 0 to 24 are searched, level 25 is not
  std::string path = "c";
  for (int level = 1; level <= 26; ++level) {
    path += "/d" + std::to_string(level);
    tree.File(path + "/level" + std::to_string(level) + ".lvl", 1);
  }
  std::vector<std::string> levels = Names(Run({"*.LVL"}).out);
  ASSERT_EQ(levels.size(), 24u);
  EXPECT_NE(levels.back().find("LEVEL24.LVL"), std::string::npos);
}

TEST_F(Walk, ExamineLimit) {
  for (int i = 0; i < 5; ++i) tree.File("c/f" + std::to_string(i) + ".txt", 1);
  tree.File("c/sub/g.txt", 1);
  EXPECT_EQ(Names(Run({"*.TXT", "/M3"}).out),
            (std::vector<std::string>{"C:\\F0.TXT", "C:\\F1.TXT", "C:\\F2.TXT"}));
  EXPECT_EQ(Lines(Run({"*.TXT", "/M"}).out).size(), 6u);  // no number: no limit
}

TEST_F(Walk, DescriptionSearch) {
  tree.File("c/report.txt", 10, 1990, 1, 1);
  tree.File("c/other.txt", 20);
  tree.Text("c/descript.ion",
            "report.txt Quarterly figures\n"
            "other.txt weekly notes\n"
            "quarterly.txt named so, described otherwise\n"
            "gone.txt Quarterly but deleted\n"
            "quarterlyWithoutBlank\n"
            "\"my notes.txt\" quarterly, named in quotes for its blank\n"
            "caf\xc3\xa9.txt the quarterly menu");  // UTF-8 on the host; no final line end
  tree.File("c/caf\xc3\xa9.txt", 30, 1990, 1, 1);
  tree.File("c/my notes.txt", 40, 1990, 1, 1);
  tree.File("c/quarterly.txt", 50, 1990, 1, 1);
  RunResult bare = Run({"/4quarter", "/G1-1-95"});
  EXPECT_EQ(bare.exitCode, 0) << bare.err;
  EXPECT_NE(bare.err.find("Searching 4DOS descriptions for:\nquarter\n"), std::string::npos);
  // listed although the date filter would reject it, and marked nowhere else; the text
  // may stand anywhere in a line, the name it describes included
  EXPECT_EQ(Names(bare.out), (std::vector<std::string>{"C:\\REPORT.TXT", "C:\\QUARTERLY.TXT",
                                                       "C:\\MY NOTES.TXT", "C:\\CAF\xc3\xa9.TXT"}));
  // a pattern typed in UTF-8 finds the name
  EXPECT_EQ(Names(Run({"caf\xc3\xa9.*"}).out), (std::vector<std::string>{"C:\\CAF\xc3\xa9.TXT"}));
  // with a pattern the usual hits come too; the described files follow their
  // DESCRIPT.ION, which comes before OTHER.TXT in the directory
  EXPECT_EQ(Names(Run({"OTHER.TXT", "/4QUARTER"}).out),
            (std::vector<std::string>{"C:\\REPORT.TXT", "C:\\QUARTERLY.TXT", "C:\\MY NOTES.TXT",
                                      "C:\\CAF\xc3\xa9.TXT", "C:\\OTHER.TXT"}));
}

TEST_F(Walk, ArchiveModes) {
  tree.Text("c/bar.txt", "bar");
  tree.Text("c/pack/readme.txt", "inside");
  tree.Text("c/pack/notes.doc", "doc");
  ASSERT_EQ(
      std::system(
          ("cd " + tree.Path("c/pack") + " && zip -q ../foo.zip readme.txt notes.doc").c_str()),
      0);
  std::system(("rm -r " + tree.Path("c/pack")).c_str());
  EXPECT_EQ(Names(Run({"*.TXT", "/A"}).out), (std::vector<std::string>{"C:\\FOO.ZIP(README.TXT)"}));
  EXPECT_EQ(Names(Run({"*.*", "/I", kByName}).out),
            (std::vector<std::string>{"C:\\BAR.TXT", "C:\\FOO.ZIP", "C:\\KOB.CFG",
                                      "C:\\FOO.ZIP(NOTES.DOC)", "C:\\FOO.ZIP(README.TXT)"}));
  // a member carries the archive's attributes with 40h: the attribute text shows ---A
  RunResult members = Run({"NOTES.DOC", "/A"});
  EXPECT_EQ(members.out.substr(27, 4), "---A");
}

// Tar and 7z archives are read through the archive library, loaded when the first one is
// met; a library that cannot be loaded costs those archives and nothing else, and the
// search says so once.
TEST_F(Walk, ArchivesOfTheLibraryWithoutTheLibrary) {
  const std::string fixtures = std::string(KOB_SOURCE_DIR) + "/tests/fixtures/archive/";
  for (const char* name : {"tar_gnu_tree.tar", "7z_tree.7z", "zip_infozip_tree.zip"}) {
    std::filesystem::copy_file(fixtures + name, tree.Path(std::string("c/") + name));
  }
  const std::vector<std::string> zipMembers = {"C:\\ZIP_INFOZIP_TREE.ZIP(CAF\xc3\xa9.TXT)",
                                               "C:\\ZIP_INFOZIP_TREE.ZIP(README.TXT)"};
  const RunResult loaded = Run({"*.TXT", "/A", kByName});
  EXPECT_EQ(Names(loaded.out).size(), 6u) << loaded.out;
  EXPECT_EQ(loaded.err.find("not searched"), std::string::npos) << loaded.err;

  // the loader finds a broken file of the library's name first
  tree.Directory("lib");
  tree.Write("lib/libarchive.so.13", "not a library");
  const RunResult broken =
      RunKob({"*.TXT", "/A", kByName}, tree.Path("c"),
             {{"KOB_DRIVES", "C=" + tree.Path("c")}, {"LD_LIBRARY_PATH", tree.Path("lib")}});
  EXPECT_EQ(broken.exitCode, 0) << broken.err;
  EXPECT_EQ(Names(broken.out), zipMembers);
  EXPECT_NE(broken.err.find("\n2 tar or 7z archives were not searched: the archive library could "
                            "not be loaded (" +
                            tree.Path("lib/libarchive.so.13")),
            std::string::npos)
      << broken.err;

  // the archive shell says so too, instead of showing an empty archive
  const std::map<std::string, std::string> drives = {{"KOB_DRIVES", "C=" + tree.Path("c")}};
  const RunResult shown = RunProgram("shez.exe", {"C:\\TAR_GNU_TREE.TAR"}, tree.Path("c"), drives);
  EXPECT_EQ(shown.exitCode, 0) << shown.out << shown.err;
  EXPECT_NE(shown.out.find("README.TXT"), std::string::npos) << shown.out;
  std::map<std::string, std::string> withoutLibrary = drives;
  withoutLibrary["LD_LIBRARY_PATH"] = tree.Path("lib");
  const RunResult refused =
      RunProgram("shez.exe", {"C:\\TAR_GNU_TREE.TAR"}, tree.Path("c"), withoutLibrary);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE((refused.out + refused.err).find("the archive library could not be loaded"),
            std::string::npos)
      << refused.out << refused.err;
}

TEST_F(Walk, UnreadableLoopsAndOddNames) {
  tree.File("c/ok/good.txt", 1);
  tree.File("c/locked/inside.txt", 1);
  chmod(tree.Path("c/locked").c_str(), 0);
  tree.Directory("c/loop");
  ASSERT_EQ(symlink("..", tree.Path("c/loop/up").c_str()), 0);
  ASSERT_EQ(symlink("nowhere.txt", tree.Path("c/dangling.txt").c_str()), 0);
  {
    std::ofstream odd(tree.Path("c/bad\xff\xfename.txt"));
    odd << "x";
  }
  RunResult result = Run({"*.TXT"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> names = Names(result.out);
  EXPECT_NE(std::find(names.begin(), names.end(), "C:\\OK\\GOOD.TXT"), names.end());
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) {
                            return n.rfind("C:\\BAD_", 0) == 0 && n.ends_with("NAME.TXT");
                          }),
            1);
  // a run as root reads the locked directory anyway; either way the walk completes
  if (geteuid() != 0) {
    EXPECT_EQ(std::find(names.begin(), names.end(), "C:\\LOCKED\\INSIDE.TXT"), names.end());
  }
  for (const std::string& name : names) EXPECT_EQ(name.find("\\UP\\"), std::string::npos);
}

// Files and directories that vanish while the walk runs are passed over: here the text
// searcher, run for the first file, deletes the rest.
TEST_F(Walk, FilesDeletedDuringTheWalk) {
  tree.File("c/a.txt", 1);
  tree.File("c/b.txt", 2);
  tree.File("c/c.txt", 3);
  tree.File("c/sub/d.txt", 4);
  tree.Text("c/sweep.com",
            "#!/bin/sh\nrm -rf \"$SWEEP/b.txt\" \"$SWEEP/c.txt\" \"$SWEEP/sub\"\nexit 1\n");
  chmod(tree.Path("c/sweep.com").c_str(), 0755);
  ConfigBlock block;
  SetConfigDefaults(&block);
  SetConfigText(&block, kCfgSortKey, "");
  SetConfigText(&block, kCfgTextSearcher, "C:\\SWEEP.COM");
  {
    std::ofstream out(tree.Path("c/KOB.CFG"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.bytes), kConfigSize);
  }
  RunResult result = RunKob({"*.TXT", "/Tx"}, tree.Path("c"),
                            {{"KOB_DRIVES", "C=" + tree.Path("c")}, {"SWEEP", tree.Path("c")}});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Names(result.out), (std::vector<std::string>{"C:\\A.TXT"}));
}

// A mount point below the drive leads onto another filesystem and is not entered; a bind
// mount of the drive's own filesystem is an ordinary directory. With and without the
// read-ahead. Needs the right to mount.
TEST_F(Walk, MountPointsLeadNowhereButBindMountsOfTheDrive) {
  tree.File("c/d/real/same.txt", 1);
  tree.Directory("c/d/bound");
  tree.Directory("c/d/other");
  tree.File("c/z/last.txt", 1);
  struct Mounts {
    std::vector<std::string> points;
    ~Mounts() {
      for (const std::string& point : points) umount2(point.c_str(), MNT_DETACH);
    }
  } mounts;
  const std::string bound = tree.Path("c/d/bound"), other = tree.Path("c/d/other");
  if (mount(tree.Path("c/d/real").c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "no right to mount here";
  mounts.points.push_back(bound);
  if (mount("tmpfs", other.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs here";
  mounts.points.push_back(other);
  tree.File("c/d/other/elsewhere.txt", 1);
  for (const char* readAhead : {"2", "1", "0"}) {
    const RunResult result =
        RunKob({"*.TXT"}, tree.Path("c"),
               {{"KOB_DRIVES", "C=" + tree.Path("c")}, {"KOB_WALK_READ_AHEAD", readAhead}});
    EXPECT_EQ(Names(result.out),
              (std::vector<std::string>{"C:\\D\\BOUND\\SAME.TXT", "C:\\D\\REAL\\SAME.TXT",
                                        "C:\\Z\\LAST.TXT"}))
        << "read-ahead " << readAhead;
  }
}

// A walk with the read-ahead (and with the cache warmer of a cold walk) and one without
// give one list, in one order, on a tree with unreadable directories, files whose link
// target is gone, directory links, colliding names, stored attributes and a chain deeper
// than the walk goes.
TEST_F(Walk, ReadAheadChangesNothingOnAHostileTree) {
  const char* names[] = {"Makefile", "makefile", "report.txt", "Notes.TXT", "a.c", "MAKE.ini"};
  for (int top = 0; top < 12; ++top) {
    for (int below = 0; below < 6; ++below) {
      const std::string directory =
          "c/top" + std::to_string(top) + "/Sub" + std::to_string(below) + "/";
      for (int n = 0; n < 6; ++n) {
        if ((top + below + n) % 4 == 0) continue;
        tree.File(directory + names[n], top + n, 2015 + (top * 7 + n) % 9, 1 + n, 1 + below);
      }
    }
    ASSERT_EQ(
        symlink("nowhere.txt", tree.Path("c/top" + std::to_string(top) + "/gone.txt").c_str()), 0);
  }
  tree.File("c/top3/locked/inside.txt", 1);
  chmod(tree.Path("c/top3/locked").c_str(), 0);
  tree.File("c/top5/Sub2/shut/deeper/x.txt", 1);
  chmod(tree.Path("c/top5/Sub2/shut").c_str(), 0100);  // entered, not listed
  ASSERT_EQ(symlink(tree.Path("c/top1").c_str(), tree.Path("c/top2/linked").c_str()), 0);
  ASSERT_EQ(symlink("Sub1/report.txt", tree.Path("c/top4/alias.txt").c_str()), 0);
  tree.File("c/.hidden/secret.txt", 1);
  setxattr(tree.Path("c/top6/Sub1/report.txt").c_str(), "user.DOSATTRIB", "0x23", 4, 0);
  std::string deep = "c/top7";
  for (int level = 2; level <= 27; ++level) {
    deep += "/d" + std::to_string(level);
    tree.File(deep + "/make" + std::to_string(level) + ".txt", 1);
  }
  const std::vector<std::vector<std::string>> searches = {
      {"*.TXT"},       {"*MAKE*"},       {"*.*", "/G01-01-21"}, {"*.C", "/L06-30-18"},
      {"*.*", "/ZR"},  {"MAKEFILE*.*"},  {"*.*", "/M40"},       {"TOP6\\SUB1\\*.TXT", "/SD"},
      {"TOP9\\*.INI"}, {"*.*", "/W1-3"}, {"*MAKE*", "/M40"},    {"*MAKE*", "/M7"},
  };
  // Root reads every directory: the runs then drop to an ordinary user, so that the
  // locked directories stay locked, with a copy of kob that user may run.
  const bool asRoot = geteuid() == 0;
  const std::string kob = tree.Path("kob");
  if (asRoot) {
    std::filesystem::copy_file(std::string(KOB_BIN_DIR) + "/kob", kob);
    chmod(kob.c_str(), 0755);
    chmod(tree.root().c_str(), 0755);
  }
  auto run = [&](const std::vector<std::string>& search, const char* readAhead) {
    const std::map<std::string, std::string> environment = {{"KOB_DRIVES", "C=" + tree.Path("c")},
                                                            {"KOB_WALK_READ_AHEAD", readAhead}};
    if (!asRoot) return RunKob(search, tree.Path("c"), environment);
    std::vector<std::string> arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", kob};
    arguments.insert(arguments.end(), search.begin(), search.end());
    return RunProgram("/usr/bin/setpriv", arguments, tree.Path("c"), environment);
  };
  for (const std::vector<std::string>& search : searches) {
    const std::string what = search[0] + (search.size() > 1 ? " " + search[1] : "");
    RunResult alone = run(search, "0");
    for (const char* readAhead : {"1", "2"}) {
      RunResult ahead = run(search, readAhead);
      EXPECT_EQ(ahead.exitCode, alone.exitCode) << what << " " << readAhead << alone.err;
      EXPECT_EQ(ahead.out, alone.out) << what << " " << readAhead;
    }
    EXPECT_FALSE(alone.out.empty()) << what;
    EXPECT_EQ(alone.out.find("INSIDE.TXT"), std::string::npos) << what;
    EXPECT_EQ(alone.out.find("DEEPER"), std::string::npos) << what;
  }
  chmod(tree.Path("c/top3/locked").c_str(), 0755);
  chmod(tree.Path("c/top5/Sub2/shut").c_str(), 0755);
}

// On a terminal the progress line is drawn where the cursor stands, and the Browser
// then shows the hits.
TEST_F(Walk, ProgressLineOnATerminal) {
  tree.File("c/a.txt", 1);
  tree.File("c/sub/b.txt", 2);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(tree.Path("c").c_str()) != 0) _exit(99);
    setenv("KOB_DRIVES", ("C=" + tree.Path("c")).c_str(), 1);
    setenv("TERM", "xterm", 1);
    const std::string program = std::string(KOB_BIN_DIR) + "/kob";
    execl(program.c_str(), program.c_str(), "*.TXT", "/ONA", nullptr);
    _exit(98);
  }
  std::string screen;
  char buffer[4096];
  pollfd input{terminal, POLLIN, 0};
  bool left = false;
  while (poll(&input, 1, 10000) > 0) {
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;
    screen.append(buffer, static_cast<size_t>(got));
    if (!left && screen.find("C:\\SUB\\") != std::string::npos) {
      left = true;
      usleep(100000);
      ASSERT_EQ(write(terminal, "\x1b", 1), 1);  // Esc leaves the Browser
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(terminal);
  EXPECT_EQ(WEXITSTATUS(status), 0) << screen;
  EXPECT_NE(screen.find("\rSEARCHING DRIVE C, FILES FOUND= 2      "), std::string::npos) << screen;
  EXPECT_TRUE(left) << screen;
  EXPECT_LT(screen.find("Drives to be searched are:C"), screen.find("SEARCHING DRIVE"));
}

}  // namespace
