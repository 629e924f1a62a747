// COMMAND.COM run as a program: /c lines on drives of temporary directories.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/process_run.h"
#include "support/pty_terminal.h"

namespace {

// Each test gets two fresh temporary directories, mapped as drives C and D. C starts with
// DOC\A.TXT and DOC\B.TXT, and D starts with an empty BAK. Run and RunFromShell differ only in how
// the command line reaches command.com; both end in Spawn, which adds the default settings and
// collects the output.
class CommandComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the names must be writable arrays. They
    // are copied into c_ and d_ only after both calls succeed.
    char c[] = "/tmp/kob-command-c-XXXXXX";
    char d[] = "/tmp/kob-command-d-XXXXXX";
    ASSERT_NE(mkdtemp(c), nullptr);
    ASSERT_NE(mkdtemp(d), nullptr);
    c_ = c;
    d_ = d;
    // Only C:\DOC and D:\BAK exist at first. Tests that count directory entries (three in C:\, one
    // in BAK) depend on this layout.
    std::filesystem::create_directories(c_ + "/DOC");
    std::filesystem::create_directories(d_ + "/BAK");
    Write("DOC/A.TXT", "alpha\n");
    Write("DOC/B.TXT", "beta\n");
  }
  void TearDown() override {
    // Removes whatever a test left behind, including links, the FIFO and files with shell
    // characters in their names.
    std::filesystem::remove_all(c_);
    std::filesystem::remove_all(d_);
  }
  // Drive 'C' selects c_ and any other letter selects d_. Content is written in binary, so the
  // "\r\n" line ends of batch files reach the disk unchanged.
  void Write(const std::string& relative, const std::string& content, char drive = 'C') {
    std::ofstream((drive == 'C' ? c_ : d_) + "/" + relative, std::ios::binary) << content;
  }
  std::string Read(const std::string& relative, char drive = 'C') {
    // A missing file opens as a failed stream and reads as "". Tests that expect "" from the
    // printer file rely on this.
    std::ifstream in((drive == 'C' ? c_ : d_) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& relative, char drive = 'C') {
    return std::filesystem::exists((drive == 'C' ? c_ : d_) + "/" + relative);
  }

  // Runs "command.com /c LINE" in C:\ (or C:\<directory>) and returns its output.
  std::string Run(const std::string& line, int* exitCode = nullptr,
                  const std::string& directory = "", const std::vector<std::string>& more = {}) {
    // An empty line sends no /c at all, which makes command.com start the user's shell. Otherwise
    // the tail is split into argument words as a DOS caller would pass them, and the exact tail
    // also goes into KOB_CMDLINE.
    std::string tail = line.empty() ? "" : "/c " + line;
    std::vector<std::string> words = DosSplitCommandTail(tail);
    std::vector<std::string> environment = {"KOB_CMDLINE=" + tail};
    // Extra settings follow KOB_CMDLINE; Spawn then puts them ahead of its defaults so they win.
    environment.insert(environment.end(), more.begin(), more.end());
    return Spawn(words, exitCode, directory, environment);
  }

  // Runs command.com with host arguments as a host shell hands them over (no exact
  // command line beside them). `drives` replaces the drive map when given.
  std::string RunFromShell(const std::vector<std::string>& words, int* exitCode = nullptr,
                           const std::string& drives = "") {
    std::vector<std::string> more;
    // Without `drives` no KOB_DRIVES entry is added, so Spawn's default map of C, D and U applies.
    if (!drives.empty()) more.push_back("KOB_DRIVES=" + drives);
    return Spawn(words, exitCode, "", more);
  }

  // The default map adds U: for /usr/bin, so PATH=/usr/bin lets host programs such as SORT, CAT
  // and FALSE be found by name. No input is given, so any question gets no answer. Errors are
  // merged into the output, so messages like "File not found" show in the returned text.
  std::string Spawn(const std::vector<std::string>& words, int* exitCode,
                    const std::string& directory, const std::vector<std::string>& more) {
    // Settings given in `more` come first, so that they win over the defaults.
    const ProcessResult run = RunProcess(
        {.path = KOB_BIN_DIR "/command.com",
         .arguments = words,
         .environment = WithDefaults(more, {"KOB_DRIVES=C=" + c_ + ";D=" + d_ + ";U=/usr/bin",
                                            "PATH=/usr/bin", "HOME=/tmp", "TEMP=" + d_}),
         .directory = c_ + "/" + directory,
         .input = std::nullopt,
         .errorsWithOutput = true});
    // EXPECT rather than ASSERT lets the caller still receive the exit code and output of a run
    // that failed to start.
    EXPECT_TRUE(run.started);
    if (exitCode) *exitCode = run.exitCode;
    return run.out;
  }

  std::string c_, d_;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The wildcard copy takes A.TXT, B.TXT and Report.txt, hence 3 files. The last one must arrive on
// D under its mixed-case host name.
TEST_F(CommandComTest, CopiesFilesIntoADirectoryKeepingTheHostSpelling) {
  Write("DOC/Report.txt", "report\n");
  int code = -1;
  std::string output = Run("COPY C:\\DOC\\A.TXT D:\\BAK", &code);
  EXPECT_TRUE(Contains(output, "1 file(s) copied")) << output;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Read("BAK/A.TXT", 'D'), "alpha\n");
  output = Run("COPY DOC\\*.TXT D:\\BAK\\");
  EXPECT_TRUE(Contains(output, "3 file(s) copied")) << output;
  EXPECT_EQ(Read("BAK/Report.txt", 'D'), "report\n");
}

TEST_F(CommandComTest, JoinsSourcesWithPlusAndReportsMissingFiles) {
  std::string output = Run("COPY DOC\\A.TXT + DOC\\B.TXT BOTH.TXT");
  EXPECT_TRUE(Contains(output, "1 file(s) copied")) << output;
  EXPECT_EQ(Read("BOTH.TXT"), "alpha\nbeta\n");
  int code = 0;
  output = Run("COPY NONE.TXT D:\\BAK", &code);
  EXPECT_TRUE(Contains(output, "File not found")) << output;
  EXPECT_TRUE(Contains(output, "0 file(s) copied")) << output;
  EXPECT_EQ(code, 1);
  // Copying into DOC, the directory the file already lives in, names the file itself as the
  // target.
  output = Run("COPY DOC\\A.TXT DOC");
  EXPECT_TRUE(Contains(output, "File cannot be copied onto itself")) << output;
}

TEST_F(CommandComTest, ACopyThatFillsTheDiskLeavesTheOldFileAndNothingElse) {
  // a file-size limit of 64 KB is the full disk: writes past it fail
  Write("BIG.DAT", std::string(1 << 20, 'b'));
  Write("OLD.TXT", "the old file\n");
  struct Case {
    const char* line;
    const char* shown;  // the names COPY says it copies
  } cases[] = {
      {"COPY BIG.DAT OLD.TXT", ""},
      {"COPY BIG.DAT D:\\BAK\\OLD.TXT", ""},
      {"COPY OLD.TXT+BIG.DAT", "OLD.TXT\nBIG.DAT\n"},  // joined onto the first
      {"COPY DOC\\A.TXT+BIG.DAT OLD.TXT", "A.TXT\nBIG.DAT\n"},
  };
  Write("BAK/OLD.TXT", "the old file\n", 'D');
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  const rlimit small = {64 * 1024, saved.rlim_max};
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
  // process. An ignored signal stays ignored in the child across exec. The previous handler is put
  // back once the loop ends.
  const auto handler = signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    // The limit is lowered just for the run and restored at once, so the test's own Read calls and
    // later tests are not limited.
    setrlimit(RLIMIT_FSIZE, &small);
    int code = 0;
    const std::string output = Run(c.line, &code);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(output, std::string(c.shown) + "Insufficient disk space\n        0 file(s) copied\n")
        << c.line;
    EXPECT_EQ(code, 1) << c.line;
    EXPECT_EQ(Read("OLD.TXT"), "the old file\n") << c.line;
    EXPECT_EQ(Read("BAK/OLD.TXT", 'D'), "the old file\n") << c.line;
    // DOC, BIG.DAT and OLD.TXT: any third file, partial copy or temporary file would make this 4.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c_), {}), 3) << c.line;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d_ + "/BAK"), {}), 1) << c.line;
  }
  signal(SIGXFSZ, handler);
}

TEST_F(CommandComTest, DeleteRenameTypeAndDirectories) {
  // Renaming with wildcards turns A.TXT and B.TXT into A.OLD and B.OLD and prints nothing.
  EXPECT_EQ(Run("REN DOC\\*.TXT *.OLD"), "");
  EXPECT_TRUE(Exists("DOC/A.OLD"));
  EXPECT_EQ(Run("TYPE DOC\\B.OLD"), "beta\n");
  EXPECT_EQ(Run("DEL DOC\\A.OLD"), "");
  EXPECT_FALSE(Exists("DOC/A.OLD"));
  EXPECT_TRUE(Contains(Run("DEL DOC\\A.OLD"), "File not found"));
  EXPECT_TRUE(Contains(Run("TYPE NOTHERE.TXT"), "File not found"));
  EXPECT_EQ(Run("MD NEW"), "");
  EXPECT_TRUE(std::filesystem::is_directory(c_ + "/NEW"));
  EXPECT_EQ(Run("RD NEW"), "");
  EXPECT_FALSE(Exists("NEW"));
  // DEL *.* asks first; without an answer nothing is deleted.
  EXPECT_TRUE(Contains(Run("DEL DOC\\*.*"), "Are you sure (Y/N)?"));
  EXPECT_TRUE(Exists("DOC/B.OLD"));
}

TEST_F(CommandComTest, DirectoryListingsWideAndNotFound) {
  std::string output = Run("DIR /W DOC");
  EXPECT_TRUE(Contains(output, "A.TXT")) << output;
  EXPECT_TRUE(Contains(output, "2 file(s)")) << output;
  EXPECT_TRUE(Contains(output, "Directory of C:\\DOC")) << output;
  EXPECT_TRUE(Contains(Run("DIR NOTHING.XYZ"), "File not found"));
}

TEST_F(CommandComTest, RedirectionPipesAndHostPrograms) {
  Write("IN.TXT", "pear\napple\n");
  EXPECT_EQ(Run("ECHO one>OUT.TXT"), "");
  EXPECT_EQ(Run("ECHO two >> OUT.TXT"), "");
  EXPECT_EQ(Read("OUT.TXT"), "one\ntwo\n");
  // PATH comes from the host environment: /usr/bin is the drive U:.
  EXPECT_EQ(Run("TYPE IN.TXT | SORT"), "apple\npear\n");
  EXPECT_EQ(Run("TYPE IN.TXT | SORT >SORTED.TXT"), "");
  EXPECT_EQ(Read("SORTED.TXT"), "apple\npear\n");
  EXPECT_EQ(Run("CAT C:\\DOC\\A.TXT"), "alpha\n");
  int code = 0;
  EXPECT_TRUE(Contains(Run("NOSUCH /X", &code), "Bad command or file name"));
  EXPECT_EQ(code, 1);
  // FALSE prints nothing; its exit status 1 must come back as command.com's own exit code.
  Run("FALSE", &code);
  EXPECT_EQ(code, 1);
}

TEST_F(CommandComTest, BatchFilesWithArgumentsAndEchoOff) {
  // %0 is the name as typed ("PRINT", not PRINT.BAT). With no second argument, "%2" becomes "", so
  // the IF is true.
  Write("PRINT.BAT", "@ECHO OFF\r\nECHO %0 prints %1\r\nIF \"%2\"==\"\" ECHO no second\r\n");
  EXPECT_EQ(Run("PRINT X"), "PRINT prints X\nno second\n");
  // Plain "\n" line ends are accepted too. With echo on, each line is shown after the prompt's ">"
  // before it runs.
  Write("SHOW.BAT", "ECHO %1\n");
  std::string output = Run("SHOW Y");
  EXPECT_TRUE(Contains(output, ">ECHO Y")) << output;  // echo on shows the line
  EXPECT_TRUE(Contains(output, "\nY\n")) << output;
  // CALL comes back; a batch file named without it takes the caller's place.
  Write("A.BAT", "@ECHO OFF\r\nCALL B 1\r\nECHO back in A\r\nB 2\r\nECHO never\r\n");
  Write("B.BAT", "@ECHO in B %1\r\n");
  EXPECT_EQ(Run("A"), "in B 1\nback in A\nin B 2\n");
  // A batch file that calls itself without end runs out of room and comes back.
  Write("REC.BAT", "@ECHO.>>DEPTH.TXT\r\n@CALL REC\r\n");
  int code = -1;
  EXPECT_EQ(Run("REC", &code), "Insufficient memory\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Read("DEPTH.TXT"), std::string(500, '\n') + "\n");
}

TEST_F(CommandComTest, FileNamesNeverChangeWhatACommandDoes) {
  Write("$(touch pwned).txt", "safe\n");
  Write("a;touch pwned2", "x\n");
  EXPECT_EQ(Run("TYPE \"C:\\$(TOUCH PWNED).TXT\""), "safe\n");
  Run("COPY \"C:\\$(TOUCH PWNED).TXT\" D:\\BAK");
  EXPECT_EQ(Read("BAK/$(touch pwned).txt", 'D'), "safe\n");
  // Backquotes, $HOME and ";" are passed to the host program CAT as plain words. The run's output
  // is not checked; only the missing marker files matter.
  Run("CAT \"C:\\$(TOUCH PWNED).TXT\" `touch pwned3` $HOME;touch pwned4");
  // A quoted name keeps its quotes in a batch file's %1: its ">" never redirects.
  Write("a >pwned5", "quoted\n");
  Write("SHOW.BAT", "@TYPE %1\n");
  EXPECT_EQ(Run("SHOW \"C:\\A >PWNED5\""), "quoted\n");
  // Both spellings are checked, since a name could reach the host in either case.
  for (const char* name : {"pwned", "pwned2", "pwned3", "pwned4", "PWNED", "PWNED5"}) {
    EXPECT_FALSE(Exists(name)) << name;
    EXPECT_FALSE(std::filesystem::exists(std::string("/tmp/") + name)) << name;
  }
}

// A quoted program word is one word, as the Browser passes a batch file it runs: the
// program, whatever its name spells, and never a line of its own.
TEST_F(CommandComTest, AQuotedProgramWordIsTheProgram) {
  // If the quoted program word were split at "|", "evil" would be typed into sh and create the
  // marker file.
  Write("evil", "touch pwned\n");
  Write("REPORT.TXT", "report\n");
  Write("x|type evil|sh|y.bat", "@ECHO piped name ran %1\r\n");
  Write("a>REPORT.TXT x.bat", "@ECHO %0 ran\r\n");  // %0 keeps the quotes
  Write("a&touch pwned2&.bat", "@ECHO ampersand name ran\r\n");
  Write("MY JOB.BAT", "@ECHO job ran\r\n");
  struct Case {
    const char* line;
    const char* output;
  } cases[] = {
      {"\"X|TYPE EVIL|SH|Y.BAT\"", "piped name ran\n"},
      {"\"C:\\X|TYPE EVIL|SH|Y.BAT\" one", "piped name ran one\n"},
      {"\"A>REPORT.TXT X.BAT\"", "\"A>REPORT.TXT X.BAT\" ran\n"},
      {"\"A&TOUCH PWNED2&.BAT\"", "ampersand name ran\n"},
      {"\"MY JOB.BAT\"", "job ran\n"},
      {"\"MY JOB\"", "job ran\n"},
  };
  for (const Case& c : cases) {
    int code = -1;
    EXPECT_EQ(Run(c.line, &code), c.output) << c.line;
    EXPECT_EQ(code, 0) << c.line;
  }
  // Redirection in the quoted name "A>REPORT.TXT X.BAT" must not have overwritten REPORT.TXT.
  EXPECT_EQ(Read("REPORT.TXT"), "report\n");
  for (const char* name : {"pwned", "pwned2", "PWNED2"}) EXPECT_FALSE(Exists(name)) << name;
}

// The stack of the interpreter running in the host directory `directory`, in KB; -1
// when no such interpreter runs.
long InterpreterStackKb(const std::string& directory) {
  // canonical resolves /tmp links, so the /proc cwd link compares equal to the test's own
  // directory. The first command.com found there is the one measured; comm holds "command.com"
  // whole because it is under 16 characters. VmStk is given in kB, and stol skips the leading
  // blanks and stops before " kB".
  const std::filesystem::path wanted = std::filesystem::canonical(directory);
  for (const auto& process : std::filesystem::directory_iterator("/proc")) {
    std::ifstream comm(process.path() / "comm");
    std::string name;
    std::error_code error;
    if (!std::getline(comm, name) || name != "command.com" ||
        std::filesystem::read_symlink(process.path() / "cwd", error) != wanted) {
      continue;
    }
    std::ifstream status(process.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmStk:", 0) == 0) return std::stol(line.substr(6));
    }
  }
  return -1;
}

// A batch file that names itself takes its own place, as under DOS: it loops in constant
// memory until Ctrl+C, which asks whether to end the batch job.
TEST_F(CommandComTest, ABatchFileThatChainsToItselfLoopsUntilCtrlC) {
  // Each round appends a blank line to TICKS.TXT, so the file's size counts rounds. This
  // environment has no U: drive and no HOME.
  Write("LOOP.BAT", "@ECHO.>>TICKS.TXT\r\n@LOOP\r\n");
  // A pseudo-terminal is needed so that Ctrl+C arrives as a terminal key and the question can be
  // read from the screen.
  PtyTerminal term;
  PtyOptions options;
  options.directory = c_;
  options.env = {"KOB_DRIVES=C=" + c_ + ";D=" + d_, "PATH=/usr/bin", "TEMP=" + d_};
  ASSERT_TRUE(term.Start({KOB_BIN_DIR "/command.com", "/c", "LOOP"}, options));
  auto ticks = [&] { return Read("TICKS.TXT").size(); };
  // The stack is sampled after 1000 rounds and again after 12000. It may grow by at most 64 KB in
  // between, so rounds must not nest.
  ASSERT_TRUE(term.WaitFor([&] { return ticks() >= 1000; }, 30000)) << ticks();
  const long stack = InterpreterStackKb(c_);
  ASSERT_GT(stack, 0);
  // far more rounds than a stack of nested batch files could hold
  ASSERT_TRUE(term.WaitFor([&] { return ticks() >= 12000; }, 60000)) << ticks();
  EXPECT_LE(InterpreterStackKb(c_), stack + 64);

  // Counts the questions on the screen. The search resumes one character after each hit, so every
  // question is counted once.
  auto prompts = [&] {
    const std::string screen = term.ScreenText();
    size_t count = 0;
    for (size_t at = screen.find("Terminate batch job (Y/N)?"); at != std::string::npos;
         at = screen.find("Terminate batch job (Y/N)?", at + 1)) {
      ++count;
    }
    return count;
  };
  term.Send("\x03");  // Ctrl+C
  ASSERT_TRUE(term.WaitFor([&] { return prompts() == 1; })) << term.ScreenText();
  // Within 300 ms of the question no new round may run, so the loop must be paused while it waits.
  const size_t stopped = ticks();
  term.Settle(300);
  EXPECT_EQ(ticks(), stopped);  // the question waits for its answer
  // Answering "n" lets the loop go on: it must run over 100 more rounds within 10 s. The second
  // Ctrl+C and "y" end it with exit code 0, after which TICKS.TXT stops growing.
  term.Send("n\r");
  ASSERT_TRUE(term.WaitFor([&] { return ticks() > stopped + 100; }, 10000));
  term.Send("\x03");
  ASSERT_TRUE(term.WaitFor([&] { return prompts() == 2; })) << term.ScreenText();
  term.Send("y\r");
  EXPECT_EQ(term.WaitExit(), 0);
  const size_t ended = ticks();
  term.Settle(300);
  EXPECT_EQ(ticks(), ended);
}

TEST_F(CommandComTest, WithoutSlashCTheUsersShellStartsWithTheReminder) {
  // The "shell" prints its environment: the prompt it was given shows.
  std::string output =
      Run("", nullptr, "", {"SHELL=/usr/bin/printenv", "PROMPT=Type EXIT to return to KOB$_$P$G"});
  EXPECT_TRUE(Contains(output, "Type EXIT to return to KOB\n")) << output;
  EXPECT_TRUE(Contains(output, "PS1=Type EXIT to return to KOB")) << output;
}

TEST_F(CommandComTest, EnvironmentVersionAndExit) {
  EXPECT_TRUE(Contains(Run("VER"), "Version"));
  EXPECT_TRUE(Contains(Run("SET"), "PATH="));
  // "ECHO." prints an empty line, while "ECHO" alone reports the echo state.
  EXPECT_EQ(Run("ECHO."), "\n");
  EXPECT_EQ(Run("ECHO"), "ECHO is on\n");
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Overlapping matches count, since the search resumes at at + 1.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Three steps per pair. The first copies to an empty D:\, the second copies again after changing
// the first file, and the third copies into the files' own directory. Each file must always land
// on the host file of the same name, and copying into its own directory must refuse both files.
TEST_F(CommandComTest, CopiesKeepEveryNameExactlyWhereDosNamesCollide) {
  // Each pair converts to one DOS name and its numbered twin: the copy is always the
  // file of the same host name, never the other one of the pair.
  struct Case {
    const char *pattern, *first, *second;
  } cases[] = {
      {"SNOW*.TXT", "snow\u2603.txt", "snow\u2708.txt"},
      {"CTL*.TXT", "ctl\x01.txt", "ctl\x02.txt"},
  };
  for (const Case& c : cases) {
    Write(c.first, "first");
    Write(c.second, "second");
    std::string output = Run(std::string("COPY C:\\") + c.pattern + " D:\\");
    EXPECT_TRUE(Contains(output, "2 file(s) copied")) << output;
    EXPECT_EQ(Read(c.first, 'D'), "first") << c.pattern;
    EXPECT_EQ(Read(c.second, 'D'), "second") << c.pattern;
    // Again, now that both exist there: each overwrites its own namesake.
    Write(c.first, "first again");
    output = Run(std::string("COPY C:\\") + c.pattern + " D:\\");
    EXPECT_TRUE(Contains(output, "2 file(s) copied")) << output;
    EXPECT_EQ(Read(c.first, 'D'), "first again") << c.pattern;
    EXPECT_EQ(Read(c.second, 'D'), "second") << c.pattern;
    // Into their own directory: each is itself, and nothing is overwritten.
    output = Run(std::string("COPY C:\\") + c.pattern + " C:\\");
    EXPECT_EQ(Count(output, "File cannot be copied onto itself"), 2u) << output;
    EXPECT_EQ(Read(c.first), "first again");
    EXPECT_EQ(Read(c.second), "second");
  }
}

TEST_F(CommandComTest, CopyOntoALinkToItsSourceIsRefused) {
  Write("a2.txt", "keep\n");
  // The symlink and the first hard link are beside a2.txt on C. The second hard link is a2.txt on
  // D, so "COPY A2.TXT D:\" names the same file through another drive.
  ASSERT_EQ(symlink((c_ + "/a2.txt").c_str(), (c_ + "/link2.txt").c_str()), 0);
  ASSERT_EQ(link((c_ + "/a2.txt").c_str(), (c_ + "/hard2.txt").c_str()), 0);
  ASSERT_EQ(link((c_ + "/a2.txt").c_str(), (d_ + "/a2.txt").c_str()), 0);
  // All five lines name the source under another path or name the same file through a link. Each
  // must be refused with exit code 1 and leave "keep\n" intact.
  for (const char* line : {"COPY A2.TXT LINK2.TXT", "COPY A2.TXT HARD2.TXT",
                           "COPY LINK2.TXT A2.TXT", "COPY A2.TXT D:\\", "COPY A2.TXT D:\\A2.TXT"}) {
    int code = 0;
    std::string output = Run(line, &code);
    EXPECT_TRUE(Contains(output, "File cannot be copied onto itself")) << line << "\n" << output;
    EXPECT_EQ(code, 1) << line;
    EXPECT_EQ(Read("a2.txt"), "keep\n") << line;
  }
}

// With no KOB_CMDLINE, the command line is rebuilt from host words. These cases pin how quotes,
// blanks, ">" and "|" inside words are treated, so that no word redirects into important.doc or
// runs the "touch" inside a name.
TEST_F(CommandComTest, ALineFromAHostShellIsTakenAsTheShellGaveIt) {
  Write("sp ace.txt", "spaced\n");
  Write("a>important.doc", "the file\n");
  Write("important.doc", "precious\n");
  Write("b|touch pwned4|.txt", "piped\n");
  struct Case {
    std::vector<std::string> words;
    std::string output;
  } cases[] = {
      // One argument: the whole line, verbatim.
      {{"/c", "TYPE \"C:\\SP ACE.TXT\""}, "spaced\n"},
      {{"/c", "ECHO \"hi there\""}, "\"hi there\"\n"},
      {{"/c", "TYPE \"C:\\A>IMPORTANT.DOC\""}, "the file\n"},
      {{"/c", "TYPE \"C:\\B|TOUCH PWNED4|.TXT\""}, "piped\n"},
      {{"/c", "ECHO one two"}, "one two\n"},
      {{"/c ECHO whole"}, "whole\n"},
      // Several: joined with blanks; a word with a blank or a redirection character
      // stays one word, a word with quotes is taken as written.
      {{"/c", "TYPE", "C:\\SP ACE.TXT"}, "spaced\n"},
      {{"/c", "TYPE", "C:\\A>IMPORTANT.DOC"}, "the file\n"},
      {{"/c", "TYPE", "\"C:\\SP ACE.TXT\""}, "spaced\n"},
      {{"/c", "ECHO", "a", "b"}, "a b\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunFromShell(c.words), c.output) << c.words.back();
  }
  // A lone ">" word, unlike a ">" inside a name, is a redirection.
  EXPECT_EQ(RunFromShell({"/c", "ECHO", "x", ">", "OUT.TXT"}), "");
  EXPECT_EQ(Read("OUT.TXT"), "x\n");
  EXPECT_EQ(Read("important.doc"), "precious\n");
  EXPECT_FALSE(Exists("pwned4"));
  EXPECT_FALSE(Exists("PWNED4"));
}

TEST_F(CommandComTest, RedirectionRefusesWhatIsNoRegularFileOrDevice) {
  // A FIFO, a read-only file and a path in a missing directory. Each redirection to or from one of
  // them must fail with one of the two messages and exit code 1.
  ASSERT_EQ(mkfifo((c_ + "/fifo.txt").c_str(), 0644), 0);
  Write("f2.txt", "read-only\n");
  // The file is made read-only so that redirection with ">" and ">>" must be refused without
  // changing its text.
  chmod((c_ + "/f2.txt").c_str(), 0444);
  for (const char* line : {"ECHO x > FIFO.TXT", "ECHO x >> FIFO.TXT", "ECHO x > F2.TXT",
                           "ECHO x >> F2.TXT", "SORT < FIFO.TXT", "ECHO x > C:\\NODIR\\X.TXT"}) {
    int code = 0;
    std::string output = Run(line, &code);
    EXPECT_TRUE(Contains(output, "File creation error") || Contains(output, "File not found"))
        << line << "\n"
        << output;
    EXPECT_EQ(code, 1) << line;
  }
  EXPECT_EQ(Read("f2.txt"), "read-only\n");
}

TEST_F(CommandComTest, EveryDeviceWorksAsARedirection) {
  // KOB_PRINTER is a host command that receives printed text, here appending to D:\printed. The
  // file is removed before each case, so it holds only that case's output, or reads as "" when
  // nothing was printed.
  std::string printed = d_ + "/printed";
  std::vector<std::string> printer = {"KOB_PRINTER=cat >> '" + printed + "'"};
  struct Case {
    const char* line;
    const char* printed;  // what reaches the printer command
  } cases[] = {
      {"ECHO one >PRN", "one\n"},
      {"ECHO two >>PRN", "two\n"},
      {"ECHO three >LPT1", "three\n"},
      {"ECHO four > lpt2.txt", "four\n"},
      {"TYPE DOC\\A.TXT >C:\\DOC\\PRN", "alpha\n"},
      {"CAT DOC\\B.TXT >PRN", "beta\n"},  // a host program writes to it directly
      {"ECHO gone >NUL", ""},
      {"ECHO gone >>DOC\\NUL.TXT", ""},
      {"CAT <NUL >PRN", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(printed);
    int code = -1;
    EXPECT_EQ(Run(c.line, &code, "", printer), "") << c.line;
    EXPECT_EQ(code, 0) << c.line;
    std::ifstream in(printed);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.printed) << c.line;
  }
  EXPECT_FALSE(Exists("PRN") || Exists("LPT1") || Exists("lpt2.txt") || Exists("NUL"));
  EXPECT_FALSE(Exists("DOC/NUL.TXT"));
}

TEST_F(CommandComTest, DirectoryOfAnUnmappedDriveAndTreesWithFullPaths) {
  int code = 0;
  // G: is not in the drive map; the message must be the whole output, with exit code 1.
  EXPECT_EQ(Run("DIR G:\\", &code), "Invalid drive specification\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Run("DIR G:"), "Invalid drive specification\n");
  std::filesystem::create_directories(c_ + "/DOC/SUB");
  Write("DOC/SUB/C.TXT", "gamma\n");
  // /B /S lists full paths, including the directory SUB itself. With a pattern, only the matching
  // files in each directory are listed.
  EXPECT_EQ(Run("DIR /B /S C:\\DOC"),
            "C:\\DOC\\A.TXT\nC:\\DOC\\B.TXT\nC:\\DOC\\SUB\nC:\\DOC\\SUB\\C.TXT\n");
  EXPECT_EQ(Run("DIR /S/B DOC\\*.TXT"), "C:\\DOC\\A.TXT\nC:\\DOC\\B.TXT\nC:\\DOC\\SUB\\C.TXT\n");
  EXPECT_EQ(Run("DIR /B DOC"), "A.TXT\nB.TXT\nSUB\n");
  std::string output = Run("DIR /S DOC\\*.TXT");
  EXPECT_TRUE(Contains(output, " Directory of C:\\DOC\n")) << output;
  EXPECT_TRUE(Contains(output, " Directory of C:\\DOC\\SUB\n")) << output;
  EXPECT_TRUE(Contains(output, "Total files listed:\n        3 file(s)")) << output;
}

TEST_F(CommandComTest, ForRunsACommandForEachMemberOfItsSet) {
  Write("sp ace.txt", "spaced\n");
  // In a batch file the variable is written %%F. Wildcard members expand to matching files, while
  // a plain word such as X is passed on as it is.
  Write("LOOP.BAT", "@ECHO OFF\r\nFOR %%F IN (DOC\\*.TXT, X) DO ECHO got %%F\r\n");
  EXPECT_EQ(Run("LOOP"), "got DOC\\A.TXT\ngot DOC\\B.TXT\ngot X\n");
  // Blanks, commas and semicolons all separate members, so "1 2;3" gives three runs.
  EXPECT_EQ(Run("FOR %V IN (1 2;3) DO ECHO %V"), "1\n2\n3\n");
  EXPECT_EQ(Run("FOR %V IN (SP*.TXT) DO TYPE %V"), "spaced\n");  // a blank stays in its name
  // Both runs end up in OUT.TXT, as the check after this run shows.
  EXPECT_EQ(Run("FOR %V IN (a b) DO ECHO %V > OUT.TXT"), "");
  EXPECT_EQ(Read("OUT.TXT"), "a\nb\n");
  EXPECT_EQ(Run("FOR %V IN (NONE*.XYZ) DO ECHO %V"), "");
  for (const char* bad : {"FOR X IN (a) DO ECHO X", "FOR %V IN a DO ECHO %V",
                          "FOR %V IN (a) ECHO %V", "FOR %V IN (a) DO"}) {
    int code = 0;
    EXPECT_EQ(Run(bad, &code), "Syntax error\n") << bad;
    EXPECT_EQ(code, 1) << bad;
  }
}

TEST_F(CommandComTest, VolumeVerifyBreakTruenameDateTimeAndPrompt) {
  // 2024-03-05 is a Tuesday, shown as "Tue 03-05-2024". Only the start of each output is compared,
  // so TIME's varying clock does not matter.
  std::vector<std::string> today = {"KOB_TODAY=2024-03-05"};
  struct Case {
    const char* line;
    const char* output;  // the start of the output
  } cases[] = {
      {"VOL", "\n Volume in drive C has no label\n"},
      {"VOL D:", "\n Volume in drive D has no label\n"},
      {"VOL Q:", "Invalid drive specification\n"},
      {"VERIFY", "VERIFY is off\n"},
      {"VERIFY ON", ""},
      {"VERIFY MAYBE", "Must specify ON or OFF\n"},
      {"BREAK", "BREAK is off\n"},
      {"BREAK OFF", ""},
      {"TRUENAME DOC\\..\\DOC\\A.TXT", "C:\\DOC\\A.TXT\n"},
      {"TRUENAME", "C:\\\n"},
      {"TRUENAME Q:\\X", "Invalid drive specification\n"},
      {"DATE", "Current date is Tue 03-05-2024\nEnter new date (mm-dd-yy): "},
      {"DATE 01-01-99", "The date cannot be changed from here\n"},
      {"TIME", "Current time is "},
  };
  for (const Case& c : cases) {
    std::string output = Run(c.line, nullptr, "", today);
    EXPECT_EQ(output.substr(0, strlen(c.output)), c.output) << c.line << "\n" << output;
  }
  // The first SET lists PROMPT=[$P], and PROMPT with no text removes the setting before the second
  // SET. That is why the line must appear exactly once.
  Write("P.BAT", "@PROMPT [$P]\r\n@SET\r\n@PROMPT\r\n@SET\r\n");
  std::string output = Run("P");
  EXPECT_EQ(Count(output, "PROMPT=[$P]\n"), 1u) << output;
}

TEST_F(CommandComTest, UnusableDriveMapEntriesAreWarnedAboutOnce) {
  int code = -1;
  std::string output = RunFromShell(
      {"/c", "CD"}, &code,
      "C=" + c_ + ";D=" + c_ + "/missing;E=" + c_ + "/DOC/A.TXT;F=" + c_ + ":cdrm;junk");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Contains(output, "C:\\\n")) << output;
  EXPECT_EQ(Count(output, "KOB_DRIVES: "), 4u) << output;
  EXPECT_TRUE(Contains(output, "\"D=" + c_ + "/missing\" ignored: no such directory")) << output;
  EXPECT_TRUE(Contains(output, "/DOC/A.TXT\" ignored: not a directory")) << output;
  EXPECT_TRUE(Contains(output, "ignored: unknown drive class \"cdrm\"")) << output;
  EXPECT_TRUE(Contains(output, "\"junk\" ignored: not a drive")) << output;
}

}  // namespace
