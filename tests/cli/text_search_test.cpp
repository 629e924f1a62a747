// kob in list mode with /T: what the outside text searcher's end means for the search,
// where its swap file goes, and how Ctrl+Break stops it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli_run.h"
#include "config/config.h"

extern char** environ;

namespace {

class TextSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Directory("c");
    tree.Directory("e");
    tree.Directory("tmp");
    tree.Text("c/a.txt", "alpha quick\n");
    tree.Text("c/sub/b.txt", "beta\n");
    tree.Text("c/sub/c.txt", "gamma quick\n");
  }
  std::string Drives() const { return "C=" + tree.Path("c") + ";E=" + tree.Path("e"); }
  // The searcher kob runs, configured in C:\KOB.CFG.
  void UseSearcher(const std::string& dosPath) {
    ConfigBlock block;
    SetConfigDefaults(&block);
    SetConfigText(&block, kCfgTextSearcher, dosPath.c_str());
    std::ofstream out(tree.Path("c/KOB.CFG"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.bytes), kConfigSize);
  }
  void Script(const std::string& relative, const std::string& body, mode_t mode = 0755) {
    tree.Text(relative, "#!/bin/sh\n" + body);
    chmod(tree.Path(relative).c_str(), mode);
  }
  RunResult Run(const std::vector<std::string>& arguments,
                std::map<std::string, std::string> environment = {}) {
    environment.emplace("KOB_DRIVES", Drives());
    environment.emplace("TMPDIR", tree.Path("tmp"));
    return RunKob(arguments, tree.Path("c"), environment);
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

  TempTree tree;
};

// A searcher that could not run, or did not end of its own accord, has said nothing
// about the file: the search ends with one message, and only files it answered for are
// listed.
TEST_F(TextSearch, ASearcherThatCannotRunEndsTheSearch) {
  std::filesystem::create_directories(tree.Path("e/my tools"));
  std::filesystem::copy_file(std::string(KOB_BIN_DIR) + "/zidid.com",
                             tree.Path("e/my tools/s0.com"));
  Script("e/my tools/s1.com", "exit 1\n", 0644);  // not a program
  Script("c/die.com", "kill -TERM $$\n");         // ended by a signal
  Script("c/usage.com", "echo 'usage: usage.com' >&2\nexit 2\n");
  Script("c/once.com",
         "[ -e \"$0.ran\" ] && kill -TERM $$\n"  // answers once, then dies
         ": > \"$0.ran\"\nexit 1\n");
  // no extended or expanded memory, and no room for a swap file anywhere (a file size
  // limit stands for full or read-only disks, which the superuser does not have)
  const std::map<std::string, std::string> noSwapPlace = {{"KOB_XMS", "0"}, {"KOB_EMS", "0"}};
  struct Case {
    const char* what;
    std::string searcher;
    std::map<std::string, std::string> environment;
    int exitCode;
    std::vector<std::string> listed;
    const char* reason;  // in the one message; null: no message
  } cases[] = {
      {"a path with a blank",
       "E:\\MY TOOLS\\S0.COM",
       {},
       0,
       {"C:\\A.TXT", "C:\\SUB\\C.TXT"},
       nullptr},
      {"not loadable", "E:\\MY TOOLS\\S1.COM", {}, 1, {}, "(it cannot be loaded)"},
      {"ended by a signal", "C:\\DIE.COM", {}, 1, {}, "(error 020Fh)"},
      {"its usage error", "C:\\USAGE.COM", {}, 1, {}, "(it reported a usage error)"},
      {"fails after one answer", "C:\\ONCE.COM", {}, 1, {"C:\\A.TXT"}, "(error 020Fh)"},
      {"no place to swap to",
       "E:\\MY TOOLS\\S0.COM",
       noSwapPlace,
       1,
       {},
       "(no place to swap KOB out to)"},
  };
  for (const Case& c : cases) {
    UseSearcher(c.searcher);
    std::filesystem::remove(tree.Path("c/once.com.ran"));
    struct rlimit saved, small;
    getrlimit(RLIMIT_FSIZE, &saved);
    small = {4096, saved.rlim_max};
    if (c.environment.count("KOB_XMS")) setrlimit(RLIMIT_FSIZE, &small);
    RunResult result = Run({"*.TXT", "/Tquick", "/ONA"}, c.environment);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.what << "\n" << result.err;
    EXPECT_EQ(Names(result.out), c.listed) << c.what;
    EXPECT_EQ(Count(result.err, "Bad command"), 0u) << c.what << "\n" << result.err;
    const std::string message = "The text searcher " + c.searcher + " could not run ";
    EXPECT_EQ(Count(result.err, message), c.reason ? 1u : 0u) << c.what << "\n" << result.err;
    if (c.reason) {
      EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
  }
}

// The ZIDID.COM that comes with kob searches inside kob, which needs no place to swap
// to; a copy of it elsewhere, under the same name, is another program, started per file.
TEST_F(TextSearch, TheBundledSearcherIsNoProgramToStart) {
  std::filesystem::create_directories(tree.Path("e/tools"));
  std::filesystem::copy_file(std::string(KOB_BIN_DIR) + "/zidid.com",
                             tree.Path("e/tools/zidid.com"));
  const std::map<std::string, std::string> noSwapPlace = {{"KOB_XMS", "0"}, {"KOB_EMS", "0"}};
  struct rlimit saved, small;
  getrlimit(RLIMIT_FSIZE, &saved);
  small = {4096, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  RunResult bundled = Run({"*.TXT", "/Tquick", "/ONA"}, noSwapPlace);
  UseSearcher("E:\\TOOLS\\ZIDID.COM");
  RunResult copy = Run({"*.TXT", "/Tquick", "/ONA"}, noSwapPlace);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(bundled.exitCode, 0) << bundled.err;
  EXPECT_EQ(Names(bundled.out), (std::vector<std::string>{"C:\\A.TXT", "C:\\SUB\\C.TXT"}));
  EXPECT_EQ(copy.exitCode, 1);
  EXPECT_NE(copy.err.find("(no place to swap KOB out to)"), std::string::npos) << copy.err;
}

TEST_F(TextSearch, NamesAndTextsWithADoubleQuote) {
  tree.Text("c/say \"hi\".txt", "quick \"hi\"\n");
  RunResult names = Run({"*.TXT", "/Tquick", "/ONA"});
  EXPECT_EQ(names.exitCode, 0) << names.err;
  EXPECT_EQ(Names(names.out),
            (std::vector<std::string>{"C:\\A.TXT", "C:\\SUB\\C.TXT", "C:\\SAY \"HI\".TXT"}));
  RunResult text = Run({"*.TXT", "/Tsaid \"hi\""});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out, "");
  EXPECT_NE(text.err.find("The text to search for may not contain a double quote (\").\n"),
            std::string::npos)
      << text.err;
  EXPECT_EQ(text.err.find("Drives to be searched"), std::string::npos);  // before any drive
}

// The swap file of each run goes to the host's temporary directory when the user names
// neither TMP nor TEMP, is never seen there, and no searched directory changes.
TEST_F(TextSearch, SwapFileNeverTouchesTheSearchedDirectories) {
  Script("c/look.com",
         "ls -l /proc/$PPID/fd >> \"$KOB_TEST_LOG\"\n"
         "ls -A \"$TMPDIR\" >> \"$KOB_TEST_LOG\"\nexit 1\n");
  UseSearcher("C:\\LOOK.COM");
  const std::string log = tree.Path("look.log");
  std::map<std::string, std::filesystem::file_time_type> before;
  for (const char* directory : {"c", "c/sub", "tmp"}) {
    before[directory] = std::filesystem::last_write_time(tree.Path(directory));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  RunResult result = Run({"*.TXT", "/Tx"}, {{"TMP", ""}, {"TEMP", ""}, {"KOB_TEST_LOG", log}});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Names(result.out).size(), 3u);
  for (const auto& [directory, time] : before) {
    EXPECT_TRUE(std::filesystem::last_write_time(tree.Path(directory)) == time) << directory;
  }
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  // kob holds its swap file open in TMPDIR while the searcher runs, and no name reaches it
  EXPECT_EQ(Count(text.str(), tree.Path("tmp") + "/"), 3u) << text.str();
  EXPECT_EQ(Count(text.str(), " (deleted)"), 3u) << text.str();
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("tmp")));
}

// A kob that ends by a signal while it is swapped out leaves no swap file behind.
TEST_F(TextSearch, NoSwapFileIsLeftBehind) {
  for (const char* signal : {"TERM", "HUP"}) {
    Script("c/end.com", std::string("kill -") + signal + " $PPID\nsleep 1\nexit 1\n");
    UseSearcher("C:\\END.COM");
    RunResult result = Run({"*.TXT", "/Tx"}, {{"TMP", "E:\\"}});
    EXPECT_NE(result.exitCode, 0) << signal;
    EXPECT_TRUE(std::filesystem::is_empty(tree.Path("e"))) << signal;
  }
}

// kob started with its output to a file, the searcher it runs waiting for the marker
// file it makes first.
struct Started {
  pid_t pid = -1;
  std::string out, err;
};

Started StartKob(const std::vector<std::string>& arguments, const std::string& cwd,
                 const std::vector<std::string>& environment, const std::string& outputs) {
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.push_back(*e);
  envText.insert(envText.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = {std::string(KOB_BIN_DIR) + "/kob"};
  argText.insert(argText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);
  Started started;
  started.out = outputs + ".out";
  started.err = outputs + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, started.out.c_str(), O_WRONLY | O_CREAT, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, started.err.c_str(), O_WRONLY | O_CREAT, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  // its own process group, so that a signal to the test's group cannot reach it
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  if (posix_spawn(&started.pid, argText[0].c_str(), &actions, &attributes, argv.data(),
                  envp.data()) != 0) {
    started.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return started;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// SIGINT sent to kob alone while the searcher runs is the searcher's Ctrl+Break: the
// search stops as for Esc, at once, whatever the searcher does with it.
TEST_F(TextSearch, InterruptToKobStopsTheSearch) {
  struct Case {
    const char* what;
    const char* body;
  } cases[] = {
      {"ends by the signal", ": > \"$0.started\"\nexec sleep 30\n"},
      {"answers found on it",
       ": > \"$0.started\"\ntrap 'kill $!; exit 1' INT\nsleep 30 & wait\nexit 1\n"},
  };
  for (const Case& c : cases) {
    Script("c/wait.com", c.body);
    std::filesystem::remove(tree.Path("c/wait.com.started"));
    UseSearcher("C:\\WAIT.COM");
    Started kob = StartKob({"*.TXT", "/Tquick"}, tree.Path("c"),
                           {"KOB_DRIVES=" + Drives(), "TZ=UTC", "TMPDIR=" + tree.Path("tmp")},
                           tree.Path("run"));
    ASSERT_GT(kob.pid, 0);
    for (int i = 0; i < 500 && !std::filesystem::exists(tree.Path("c/wait.com.started")); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    kill(kob.pid, SIGINT);
    int status = 0;
    waitpid(kob.pid, &status, 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(10)) << c.what;
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.what << "\n" << Contents(kob.err);
    EXPECT_EQ(Contents(kob.out), "") << c.what;
    EXPECT_EQ(Contents(kob.err).find("No files found"), std::string::npos) << c.what;
    std::filesystem::remove(kob.out);
    std::filesystem::remove(kob.err);
  }
}

}  // namespace
