// What a Linux shell hands kob: host paths in place of DOS paths, directories beside name
// patterns, options of other tools, and the hits' host paths for xargs and the like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "cli_run.h"
#include "config/config.h"

namespace {

using List = std::vector<std::string>;

class HostPath : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.File("c/src/a.c", 1);
    tree.File("c/src/sub/b.c", 2);
    tree.File("c/src/y.h", 3);
    tree.File("c/inc/x.h", 4);
    tree.File("c/top.c", 5);
    tree.File("c/proj/p.c", 6);
    tree.File("c/proj/lib/l.c", 7);
    tree.File("c/d\xc3\xa9j\xc3\xa0/\xc3\xbc.c", 8);  // déjà/ü.c
    tree.File("d/z.h", 9);
    tree.File("outside/o.c", 10);
  }
  std::string Drives() const { return "C=" + tree.Path("c") + ";D=" + tree.Path("d"); }
  // kob run in C:\PROJ; its temporary directory lies on C:, so that no drive of its own
  // is made for it and /tmp stays outside every drive
  RunResult Run(const List& arguments) {
    return RunKob(arguments, tree.Path("c/proj"),
                  {{"KOB_DRIVES", Drives()}, {"TMPDIR", tree.Path("c")}});
  }
  List Found(const List& arguments) {
    RunResult run = Run(arguments);
    List names = Names(run.out);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Host(const std::string& relative) const { return tree.Path(relative); }

  TempTree tree;
};

TEST_F(HostPath, HostPathsBecomeDosPaths) {
  const List src = {"C:\\SRC\\A.C", "C:\\SRC\\SUB\\B.C"};
  const List srcAll = {"C:\\SRC\\A.C", "C:\\SRC\\SUB\\B.C", "C:\\SRC\\Y.H"};
  const List proj = {"C:\\PROJ\\LIB\\L.C", "C:\\PROJ\\P.C"};
  struct Case {
    List arguments;
    List names;
  } cases[] = {
      // absolute, with and without wildcards
      {{Host("c/src/*.c")}, src},
      {{Host("c/src/")}, srcAll},
      {{Host("c/src")}, srcAll},
      {{Host("c/src/a.c")}, {"C:\\SRC\\A.C"}},
      {{Host("c/src/../inc/*.h")}, {"C:\\INC\\X.H"}},
      {{Host("d/*.h")}, {"D:\\Z.H"}},
      // names the code page has are kept (only a-z take upper case), the directory's
      // found exactly
      {{Host("c/d\xc3\xa9j\xc3\xa0")}, {"C:\\D\xc3\xa9J\xc3\xa0\\\xc3\xbc.C"}},
      // relative, from the directory kob was started in
      {{"./*.c"}, proj},
      {{"./lib"}, {"C:\\PROJ\\LIB\\L.C"}},
      {{"../src/*.h"}, {"C:\\SRC\\Y.H"}},
      {{"../src"}, srcAll},
      {{"."}, proj},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(c.arguments), c.names) << c.arguments[0];
  }
}

TEST_F(HostPath, DirectoriesBesideNamePatterns) {
  const List srcC = {"C:\\SRC\\A.C", "C:\\SRC\\SUB\\B.C"};
  struct Case {
    List arguments;
    List names;
  } cases[] = {
      {{"*.c", Host("c/src")}, srcC},
      {{Host("c/src"), "*.c"}, srcC},
      {{"*.h", Host("c/inc"), Host("d")}, {"C:\\INC\\X.H", "D:\\Z.H"}},
      {{"*.h", "*.c", Host("c/inc"), Host("c/src")},
       {"C:\\INC\\X.H", "C:\\SRC\\A.C", "C:\\SRC\\SUB\\B.C", "C:\\SRC\\Y.H"}},
      {{"*.c", "./lib"}, {"C:\\PROJ\\LIB\\L.C"}},
      {{"*.c", "."}, {"C:\\PROJ\\LIB\\L.C", "C:\\PROJ\\P.C"}},
      {{"*.h", ".."}, {"C:\\INC\\X.H", "C:\\SRC\\Y.H"}},
      // the DOS forms of a directory
      {{"*.c", "C:\\SRC"}, srcC},
      {{"*.h", "D:\\"}, {"D:\\Z.H"}},
      {{"*.c", "SRC\\"}, srcC},
      {{"*.c", ".\\LIB"}, {"C:\\PROJ\\LIB\\L.C"}},
      // a pattern that names its place keeps it; a directory with no name-only pattern
      // beside it is searched whole
      {{"D:\\*.H", Host("c/inc")}, {"C:\\INC\\X.H", "D:\\Z.H"}},
      {{"src/*.h", Host("c/inc")}, {"C:\\INC\\X.H", "C:\\SRC\\Y.H"}},
      // a bare word is a name pattern, even where a directory of that name exists
      {{"lib"}, {}},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const std::string& a : c.arguments) text += a + " ";
    EXPECT_EQ(Found(c.arguments), c.names) << text;
  }
}

TEST_F(HostPath, OutsideEveryDriveIsRefused) {
  for (const List& arguments : {List{"*.c", Host("outside")}, List{Host("outside/*.c")},
                                List{"*.c", "/tmp"}, List{"../../outside"}}) {
    RunResult run = Run(arguments);
    EXPECT_EQ(run.exitCode, 1) << arguments.back();
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(" is outside every drive"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Drives to be searched"), std::string::npos) << run.err;
  }
}

TEST_F(HostPath, OptionsThatLookLikePaths) {
  tree.Text("c/proj/note.txt", "see foo/bar here");
  tree.Text("c/proj/other.txt", "nothing");
  tree.File("c/proj/keep.bak", 1);
  // /T with a "/" in its text: /Tfoo names no directory
  EXPECT_EQ(Found({"*.TXT", "/Tfoo/bar"}), (List{"C:\\PROJ\\NOTE.TXT"}));
  // a wildcard straight below "/" is still the exclusion option
  EXPECT_EQ(Found({".", "/!*.bak"}), (List{"C:\\PROJ\\LIB\\L.C", "C:\\PROJ\\NOTE.TXT",
                                           "C:\\PROJ\\OTHER.TXT", "C:\\PROJ\\P.C"}));
  // a size and a sort
  EXPECT_EQ(Names(Run({"*.c", "/SG7", "/ONA"}).out),
            (List{"C:\\PROJ\\LIB\\L.C", "C:\\D\xc3\xa9J\xc3\xa0\\\xc3\xbc.C"}));
  RunResult duplicates = Run({"*.*", "/D"});
  EXPECT_EQ(duplicates.exitCode, 1);
  EXPECT_NE(duplicates.err.find("No duplicates found."), std::string::npos) << duplicates.err;
}

TEST_F(HostPath, UnknownAndUnreadableOptionsAreNamed) {
  struct Case {
    const char* argument;
    const char* warning;  // nullptr: none
  } cases[] = {
      {"/X", "Unknown option /X ignored."},
      {"-la", "Unknown option -la ignored."},
      {"--name=x", "Unknown option --name=x ignored."},
      {"/G13-45-99", "Option /G13-45-99 cannot be read; ignored."},
      {"/L1-2", "Option /L1-2 cannot be read; ignored."},
      {"/Oxy", "Option /Oxy cannot be read; ignored."},
      {"/LN", nullptr},
      {"/G01-01-95", nullptr},
      {"/ONA", nullptr},
  };
  for (const Case& c : cases) {
    RunResult run = Run({"P.C", c.argument});
    EXPECT_EQ(run.out.find("C:\\PROJ\\P.C") != std::string::npos, true) << c.argument;
    if (c.warning == nullptr) {
      EXPECT_EQ(run.err.find("option"), std::string::npos) << c.argument << ": " << run.err;
      EXPECT_EQ(run.err.find("Option"), std::string::npos) << c.argument << ": " << run.err;
    } else {
      const size_t at = run.err.find(c.warning);
      EXPECT_NE(at, std::string::npos) << c.argument << ": " << run.err;
      EXPECT_EQ(run.err.find(c.warning, at + 1), std::string::npos) << "said once";
    }
  }
}

TEST_F(HostPath, UnmappedDrivesAndNoWaiting) {
  RunResult drive = Run({"Q:", "*.c"});
  EXPECT_EQ(drive.exitCode, 1);
  EXPECT_NE(drive.err.find("Drive Q: is not mapped"), std::string::npos) << drive.err;
  RunResult pattern = Run({"q:*.c"});
  EXPECT_NE(pattern.err.find("Drive Q: is not mapped"), std::string::npos) << pattern.err;
  // the list mode never waits for a key, and says nothing of one
  RunResult missing = Run({"C:\\NOPE\\*.C"});
  EXPECT_NE(missing.err.find("Invalid starting directory [C:\\NOPE]"), std::string::npos);
  EXPECT_EQ(missing.err.find("Press any key"), std::string::npos) << missing.err;
  // a drive map with no usable entry says so, not "Found " with nothing after it
  RunResult none = RunKob({"*.c"}, tree.Path("c/proj"), {{"KOB_DRIVES", "C=/no/such/dir"}});
  EXPECT_NE(none.err.find("Searching for local drives.None found."), std::string::npos) << none.err;
}

class PathList : public ::testing::Test {
 protected:
  void SetUp() override {
    names = {"a b.txt", "new\nline.txt", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt",
             "\xc3\xa9t\xc3\xa9.txt", "sub dir/plain.txt"};
    for (const std::string& name : names) tree.File("c/" + name, 1);
    tree.File("c/pack/m1.txt", 1);
    tree.File("c/pack/m2.txt", 1);
    EXPECT_EQ(std::system(
                  ("cd '" + tree.Path("c/pack") + "' && zip -q ../arc.zip m1.txt m2.txt").c_str()),
              0);
    std::remove(tree.Path("c/pack/m1.txt").c_str());
    std::remove(tree.Path("c/pack/m2.txt").c_str());
  }
  RunResult Run(const List& arguments) {
    return RunKob(arguments, tree.Path("c"), {{"KOB_DRIVES", "C=" + tree.Path("c")}});
  }
  // The paths the host holds for every hit, in a fixed order.
  List Expected() const {
    List paths;
    for (const std::string& name : names) paths.push_back(tree.Path("c/" + name));
    paths.push_back(tree.Path("c/arc.zip"));
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  static List Split(const std::string& text, char end) {
    List parts;
    size_t start = 0;
    for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + 1) {
      parts.push_back(text.substr(start, at - start));
    }
    EXPECT_EQ(start, text.size()) << "every path ends with its terminator";
    return parts;
  }

  TempTree tree;
  List names;
};

TEST_F(PathList, PrintZeroFeedsXargs) {
  for (const char* option : {"-0", "--print0"}) {
    RunResult run = Run({"*.txt", "/I", option});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    List paths = Split(run.out, '\0');
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, Expected()) << option;  // the archive once for both its members
    // every path names the file it stands for
    const std::string list = tree.Path("zero.lst");
    std::ofstream(list, std::ios::binary) << run.out;
    const std::string stats = tree.Path("stats.lst");
    EXPECT_EQ(
        std::system(("xargs -0 -a '" + list + "' stat --printf '%n\\0' > '" + stats + "'").c_str()),
        0);
    std::ifstream in(stats, std::ios::binary);
    std::string statted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(statted, run.out);
  }
}

TEST_F(PathList, PathsOnePerLineInTheListsOrder) {
  RunResult run = Run({"--paths", "*.txt", "/ONA"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const List lines = Split(run.out, '\n');
  // the name with a line end in it is the one line that splits; the rest are whole
  EXPECT_EQ(lines.size(), names.size() + 1);
  EXPECT_EQ(lines.front(), tree.Path("c/a b.txt"));  // sorted by name, as the list is
  EXPECT_NE(run.out.find(tree.Path("c/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt") + "\n"),
            std::string::npos);
  EXPECT_NE(run.out.find(tree.Path("c/sub dir/plain.txt") + "\n"), std::string::npos);
  // anywhere on the command line, and with nothing found the run ends as before
  RunResult nothing = Run({"*.none", "--paths"});
  EXPECT_EQ(nothing.exitCode, 1);
  EXPECT_EQ(nothing.out, "");
}

TEST_F(PathList, TheHostPathCodeOfTheLineTemplates) {
  ConfigBlock block;
  SetConfigDefaults(&block);
  SetConfigText(&block, kCfgListFormat, "$hp|$FF");
  std::ofstream(tree.Path("c/KOB.CFG"), std::ios::binary)
      .write(reinterpret_cast<const char*>(block.bytes), kConfigSize);
  RunResult run = Run({"*.txt", "/I", "/ONA"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string japanese = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt";
  // exactly as the host spells it, though the DOS name is "___.TXT"
  EXPECT_NE(run.out.find(tree.Path("c/" + japanese) + "|___.TXT"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(tree.Path("c/arc.zip") + "|M1.TXT"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(tree.Path("c/\xc3\xa9t\xc3\xa9.txt") + "|\xc3\xa9T\xc3\xa9.TXT"),
            std::string::npos)
      << run.out;
}

}  // namespace
