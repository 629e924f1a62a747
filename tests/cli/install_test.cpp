// kob installed with `cmake --install` into a temporary prefix: the layout, the manual
// page, a search with the companions found from kob's own place, help and version.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "cli_run.h"

namespace fs = std::filesystem;

namespace {

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempTree();
    const RunResult install =
        RunProgram(KOB_CMAKE_COMMAND, {"--install", KOB_BUILD_DIR, "--prefix", Prefix()}, "/", {});
    installed_ = install.exitCode == 0;
    if (!installed_) std::fprintf(stderr, "%s%s", install.out.c_str(), install.err.c_str());
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(installed_); }

  static std::string Prefix() { return prefix_->Path("usr"); }
  static std::string Kob() { return Prefix() + "/bin/kob"; }
  // The installed kob, run in a directory of its own with nothing pointing at the
  // build: no KOB_HOME, and a PATH of the host's programs only.
  RunResult RunInstalled(const std::vector<std::string>& arguments) {
    return RunProgram(
        Kob(), arguments, tree.Path("c/work"),
        {{"KOB_HOME", ""}, {"PATH", "/usr/bin:/bin"}, {"KOB_DRIVES", "C=" + tree.Path("c")}});
  }
  static std::set<std::string> Listing(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static TempTree* prefix_;
  static bool installed_;
  TempTree tree;
};

TempTree* Installed::prefix_ = nullptr;
bool Installed::installed_ = false;

TEST_F(Installed, LayoutAndManualPage) {
  // only kob and its set-up program are commands; no COMMAND.COM or ZIP.EXE on PATH
  EXPECT_EQ(Listing(Prefix() + "/bin"), (std::set<std::string>{"kob", "vavari"}));
  const std::set<std::string> companions = Listing(Prefix() + "/libexec/kob");
  for (const char* name :
       {"command.com", "zidid.com", "rorevu.com", "zip.exe", "brz.com", "q.exe", "shez.exe"}) {
    EXPECT_TRUE(companions.count(name)) << name;
  }
  EXPECT_EQ(Listing(Prefix() + "/share/kob/shell"),
            (std::set<std::string>{"kob.bash", "kob.fish", "kob.zsh"}));

  // the manual pages, compressed; each renders without a warning
  for (const char* name : {"kob", "vavari"}) {
    const std::string page = Prefix() + "/share/man/man1/" + name + ".1.gz";
    ASSERT_TRUE(fs::exists(page)) << page;
    const RunResult text = RunProgram("/bin/gzip", {"-dc", page}, "/", {});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const RunResult lint =
        RunProgram("/usr/bin/groff", {"-ww", "-z", "-man", "-"}, "/", {}, text.out);
    EXPECT_EQ(lint.exitCode, 0) << name;
    EXPECT_EQ(lint.err, "") << name;
  }
  const RunResult shown = RunProgram("/usr/bin/man", {"-l", Prefix() + "/share/man/man1/kob.1.gz"},
                                     "/", {{"MANWIDTH", "80"}, {"LANG", "C"}, {"LC_ALL", "C"}});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.err, "");
  for (const char* text : {"SYNOPSIS", "PATTERNS", "KOB_DRIVES", "EXIT STATUS", "BROWSER KEYS",
                           "kob.bash", "/SD", "--version", "Alt+Z", "--print0", "$HP"}) {
    EXPECT_NE(shown.out.find(text), std::string::npos) << text;
  }
  const RunResult vavari =
      RunProgram("/usr/bin/man", {"-l", Prefix() + "/share/man/man1/vavari.1.gz"}, "/",
                 {{"MANWIDTH", "80"}, {"LANG", "C"}, {"LC_ALL", "C"}});
  EXPECT_EQ(vavari.exitCode, 0) << vavari.err;
  EXPECT_NE(vavari.out.find("vavari set"), std::string::npos) << vavari.out;
  EXPECT_TRUE(fs::exists(Prefix() + "/share/doc/kob/copyright"));
}

TEST_F(Installed, SearchesWithTheCompanionsFromAnotherDirectory) {
  tree.Text("c/work/notes.txt", "a needle in here\n");
  tree.Text("c/work/other.txt", "nothing\n");
  tree.Text("c/deep/more/plan.txt", "the NEEDLE again\n");
  const RunResult run = RunInstalled({"*.TXT", "/Tneedle", "/ONA"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Names(run.out),
            (std::vector<std::string>{"C:\\WORK\\NOTES.TXT", "C:\\DEEP\\MORE\\PLAN.TXT"}));
  EXPECT_EQ(run.err.find("ZIDID.COM program is needed"), std::string::npos) << run.err;
}

TEST_F(Installed, KobStartedFromItsOwnCommandInterpreterGetsDosPaths) {
  // the installation on a drive of its own, so that its bin/ is on the DOS PATH; kob
  // there must be handed its pattern as written, not turned into a host path
  tree.Text("c/work/notes.txt", "text\n");
  const RunResult run = RunProgram(
      Prefix() + "/libexec/kob/command.com", {"/c", "kob C:\\WORK\\*.TXT"}, tree.Path("c"),
      {{"KOB_HOME", ""},
       {"PATH", Prefix() + "/bin:/usr/bin:/bin"},
       {"KOB_DRIVES", "C=" + tree.Path("c") + ";D=" + prefix_->root()}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Names(run.out), (std::vector<std::string>{"C:\\WORK\\NOTES.TXT"}));
}

TEST_F(Installed, HelpAndVersion) {
  tree.Directory("c/work");
  for (const char* word : {"--help", "-h", "/?"}) {
    const RunResult help = RunInstalled({word});
    EXPECT_EQ(help.exitCode, 0) << word << help.err;
    EXPECT_NE(help.out.find("\nPATTERNS\n"), std::string::npos) << word;
    EXPECT_NE(help.out.find("  /SD"), std::string::npos) << word;
    EXPECT_EQ(help.err, "") << word;
    for (const std::string& line : Lines(help.out)) EXPECT_LE(line.size(), 76u) << line;
  }
  // cut short by head, the help still ends well
  const RunResult head =
      RunProgram("/bin/bash", {"-o", "pipefail", "-c", "\"$0\" --help | head -n 3", Kob()},
                 tree.Path("c/work"), {{"KOB_HOME", ""}});
  EXPECT_EQ(head.exitCode, 0) << head.err;
  EXPECT_EQ(Lines(head.out).size(), 3u);

  const RunResult version = RunInstalled({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "kob " KOB_VERSION "\n");
  EXPECT_TRUE(std::regex_match(version.out, std::regex("kob [0-9]+\\.[0-9]+\\.[0-9]+\n")));

  // the words mean help only alone: beside another argument they are not
  const RunResult pattern = RunInstalled({"--help", "*.NONE"});
  EXPECT_EQ(pattern.exitCode, 1);
  EXPECT_EQ(pattern.out, "");
  EXPECT_NE(pattern.err.find("No files found."), std::string::npos) << pattern.err;
}

}  // namespace
