// The Browser's commands that run programs, end to end: kob in the pseudo-terminal on a
// temporary tree, with test scripts standing in for the user's pager and programs.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser_fixture.h"

namespace browser_e2e {
namespace {

namespace tk = term_keys;

// Everything the user sees of the Browser: every cell, the cursor, the rows.
struct Picture {
  std::vector<TermCell> cells;
  bool cursorVisible = false;
  int rows = 0;
  bool alternate = false;
};

Picture Take(const PtyTerminal& term, int rows) {
  Picture picture;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 80; ++column) picture.cells.push_back(term.Cell(row, column));
  }
  picture.cursorVisible = term.CursorVisible();
  picture.rows = rows;
  picture.alternate = term.AlternateScreen();
  return picture;
}

// The first cell that differs, as text; empty when the pictures are the same.
std::string Difference(const Picture& a, const Picture& b) {
  if (a.rows != b.rows) return "rows";
  if (a.cursorVisible != b.cursorVisible) return "cursor visibility";
  if (a.alternate != b.alternate) return "alternate screen";
  for (size_t i = 0; i < a.cells.size(); ++i) {
    const TermCell& x = a.cells[i];
    const TermCell& y = b.cells[i];
    if (x.ch != y.ch || x.fg != y.fg || x.bg != y.bg || x.bold != y.bold ||
        x.underline != y.underline || x.reverse != y.reverse || x.blink != y.blink) {
      return "cell " + std::to_string(i / 80) + "," + std::to_string(i % 80);
    }
  }
  return "";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A ZIP archive of `count` empty stored members M001.TXT, M002.TXT, ...
void WriteZip(const fs::path& path, int count) {
  std::string local, central;
  auto put16 = [](std::string* out, unsigned value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>(value >> 8 & 0xFF));
  };
  auto put32 = [&](std::string* out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
  };
  const unsigned date = (2001 - 1980) << 9 | 2 << 5 | 3, time = 4 << 11 | 5 << 5;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "M%03d.TXT", i);
    const auto offset = static_cast<uint32_t>(local.size());
    put32(&local, 0x04034b50);
    for (unsigned field : {10u, 0u, 0u, time, date}) put16(&local, field);
    for (int zero = 0; zero < 3; ++zero) put32(&local, 0);
    put16(&local, 8);
    put16(&local, 0);
    local += name;
    put32(&central, 0x02014b50);
    for (unsigned field : {20u, 10u, 0u, 0u, time, date}) put16(&central, field);
    for (int zero = 0; zero < 3; ++zero) put32(&central, 0);
    for (unsigned field : {8u, 0u, 0u, 0u, 0u}) put16(&central, field);
    put32(&central, 0);
    put32(&central, offset);
    central += name;
  }
  std::string end;
  put32(&end, 0x06054b50);
  for (unsigned field : {0u, 0u, static_cast<unsigned>(count), static_cast<unsigned>(count)}) {
    put16(&end, field);
  }
  put32(&end, static_cast<uint32_t>(central.size()));
  put32(&end, static_cast<uint32_t>(local.size()));
  put16(&end, 0);
  std::ofstream(path, std::ios::binary) << local << central << end;
}

class ProgramCommands : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    fs::create_directories(root_ / "bin");
    log_ = root_ / "args.log";
    env_.push_back("ARGS_LOG=" + log_.string());
  }

  // An executable shell script, outside the drive unless a directory is given: the
  // stand-in for a user's program. It writes its arguments, one a line, to ARGS_LOG,
  // then runs `body`.
  std::string Script(const std::string& name, const std::string& body,
                     const fs::path& directory = {}) {
    return ExecutableScript(
        name, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$ARGS_LOG\"\n" + body + "\n", directory);
  }

  // StartKob, on a terminal that obeys a program's request to resize it when asked.
  bool Start(const std::vector<std::string>& arguments, int rows = 25) {
    WriteConfig();
    std::vector<std::string> argv = {KOB_BIN_DIR "/kob"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    PtyOptions options = Options(rows);
    options.allow_resize_request = allowResize_;
    if (!term_.Start(argv, options)) return false;
    return term_.WaitFor([&] { return term_.Row(0).find("[TOT=") != std::string::npos; }, 5000);
  }

  // A key the Browser ignores: the key help follows the shift state of the last key,
  // and an Alt key leaves it on the Alt text until the next one.
  void PlainKey() {
    term_.Send("z");
    term_.Settle();
  }

  // No file whose name holds "pwned" exists under the temporary root.
  std::vector<std::string> Pwned() const {
    std::vector<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(root_)) {
      const std::string name = item.path().filename().string();
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      if (lower.rfind("pwned", 0) == 0) found.push_back(item.path().string());
    }
    return found;
  }

  void ListWithPagerAndComeBack(const std::string& leaves, bool resizes, int listColour = 0);
  void WordProcessorRunsOnRows(int rows);

  fs::path log_;
  bool allowResize_ = false;
};

TEST_F(ProgramCommands, RunCopiesTheHighlightedFileAndPausesBeforeTheBrowser) {
  File("DOCS/A.TXT", 5);
  File("DOCS/B.TXT", 7);
  fs::create_directories(root_ / "c" / "BAK");
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Settle();
  const Picture before = Take(term_, 25);
  term_.Send(tk::kDown);  // C:\DOCS\B.TXT
  term_.Send("r");
  ASSERT_TRUE(term_.WaitForText("ENTER COMMAND TO EXECUTE AGAINST HIGHLIGHTED FILE"));
  EXPECT_TRUE(term_.Contains("INSTRUCTIONS FOR ENTERING A COMMAND"));
  EXPECT_TRUE(term_.Contains("I.E.  COPY ! A:\\"));
  TypeCommand("COPY ! C:\\BAK\\");
  // pause after command is on in the built-in configuration
  ASSERT_TRUE(term_.WaitForText("[Press any key to return to KOB]")) << term_.ScreenText();
  EXPECT_FALSE(term_.AlternateScreen());
  EXPECT_TRUE(term_.CursorVisible());
  EXPECT_EQ(fs::file_size(root_ / "c" / "BAK" / "B.TXT"), 7u);
  EXPECT_FALSE(fs::exists(root_ / "c" / "BAK" / "A.TXT"));
  term_.Send("x");
  ASSERT_TRUE(BrowserBack());
  term_.Settle();
  // the bar is on the second row now; all else is as it was
  term_.Send(tk::kUp);
  term_.Settle();
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");

  // The last command is offered again; Esc runs nothing.
  term_.Send("r");
  ASSERT_TRUE(term_.WaitForText("COPY ! C:\\BAK\\"));
  term_.Send(tk::kEsc);
  term_.Settle();
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");
  EXPECT_FALSE(fs::exists(root_ / "c" / "BAK" / "A.TXT"));
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(ProgramCommands, RunAgainstTaggedPausesAfterEachFileWithTilde) {
  std::ofstream(File("A.TXT", 0)) << "alpha-text";
  std::ofstream(File("B.TXT", 0)) << "beta-text";
  std::ofstream(File("C.TXT", 0)) << "gamma-text";
  File("D.TXT", 3);  // not tagged
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Send("t");
  term_.Send("t");
  term_.Send("t");
  term_.Send(tk::Ctrl('r'));
  ASSERT_TRUE(term_.WaitForText("ENTER COMMAND TO EXECUTE AGAINST ALL TAGGED FILE"));
  EXPECT_TRUE(term_.Contains("Place a ~ as first character to pause after running."));
  TypeCommand("~TYPE !");
  const char* texts[] = {"alpha-text", "beta-text", "gamma-text"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(term_.WaitFor([&] {
      return Count(term_.ScreenText(), "[Press any key to continue]") == static_cast<size_t>(i + 1);
    })) << i
        << "\n"
        << term_.ScreenText();
    EXPECT_TRUE(term_.Contains(texts[i]));
    EXPECT_FALSE(term_.Contains("D.TXT")) << term_.ScreenText();
    EXPECT_FALSE(term_.Contains("return to KOB"));
    term_.Send(" ");
  }
  // no pause of its own at the end: the Browser is back at once
  ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// A tagged file that is gone by the time its turn comes is passed over with a line on
// the commands' screen, which then waits for a key even without the pause after command.
TEST_F(ProgramCommands, RunAgainstTaggedPassesOverAVanishedFile) {
  std::ofstream(File("A.TXT", 0)) << "alpha-text";
  std::ofstream(File("B.TXT", 0)) << "beta-text";
  SetConfigWord(&config_, kCfgPauseAfterCommand, 0);
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Send("t");
  term_.Send("t");
  fs::remove(Host("B.TXT"));
  term_.Send(tk::Ctrl('r'));
  TypeCommand("TYPE !");
  ASSERT_TRUE(term_.WaitForText("[Press any key to return to KOB]")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("alpha-text"));
  EXPECT_TRUE(term_.Contains("C:\\B.TXT - no longer exists, or is another file now: not run"))
      << term_.ScreenText();
  term_.Send(" ");
  ASSERT_TRUE(BrowserBack());
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(ProgramCommands, RunRefusesAFileReplacedWhileTheCommandIsTyped) {
  std::ofstream(File("A.TXT", 0)) << "alpha-text";
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Send("r");
  ASSERT_TRUE(term_.WaitForText("ENTER COMMAND TO EXECUTE AGAINST HIGHLIGHTED FILE"));
  std::ofstream(Host("A.TXT")) << "precious, written anew";
  TypeCommand("DEL !");
  ASSERT_TRUE(term_.WaitForText("NO LONGER EXISTS, OR IS ANOTHER FILE NOW")) << term_.ScreenText();
  term_.Send(" ");
  term_.Settle();
  EXPECT_EQ(ReadHostFile(Host("A.TXT")), "precious, written anew");
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// The word processor runs on the entry through the launcher; the Browser's rows come
// back around it: a line mode's, or a terminal's own that no line mode has.
void ProgramCommands::WordProcessorRunsOnRows(int rows) {
  File("DOCS/LETTER.TXT", 3);
  Script("WP", "echo WP RAN; read answer", root_ / "c" / "BIN");
  SetConfigText(&config_, kCfgWordProcessor, "C:\\BIN\\WP.EXE");
  SetConfigWord(&config_, kCfgLauncher, 0);  // the word processor uses it all the same
  ASSERT_TRUE(Start({"*.TXT"}, rows));
  term_.Settle();
  ASSERT_TRUE(term_.Row(rows - 1).find("/=Menu]") != std::string::npos) << term_.ScreenText();
  const Picture before = Take(term_, rows);
  term_.Send(tk::Alt('w'));
  ASSERT_TRUE(term_.WaitForText("WP RAN")) << term_.ScreenText();
  EXPECT_EQ(ReadHostFile(log_), Host("DOCS/LETTER.TXT") + "\n");
  term_.Send("\r");
  ASSERT_TRUE(BrowserBack());
  PlainKey();
  EXPECT_EQ(Difference(before, Take(term_, rows)), "") << term_.ScreenText();
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(ProgramCommands, WordProcessorRunsAndTheBrowsersRowsComeBack) {
  WordProcessorRunsOnRows(50);
}

TEST_F(ProgramCommands, WordProcessorRunsAndATerminalsOwnRowsComeBack) {
  WordProcessorRunsOnRows(30);
}

// A program started on a cleared screen finds the terminal's own screen cleared with the
// cursor at the top: the shell's old lines are gone and the program writes from row 0.
TEST_F(ProgramCommands, ProgramsStartOnAClearedScreen) {
  File("DOCS/README.TXT", 10);
  // Each run says its number, so that one run's words are not taken for the next one's.
  Script("SHOW",
         "n=$(cat \"$0.count\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > \"$0.count\"\n"
         "echo \"SHOW RAN $n\"; read answer",
         root_ / "c" / "BIN");
  for (const ConfigTextField field : {kCfgLister, kCfgEditor, kCfgArchiveShell, kCfgWordProcessor})
    SetConfigText(&config_, field, "C:\\BIN\\SHOW.EXE");
  SetConfigWord(&config_, kCfgPauseAfterCommand, 0);
  term_.ShowBeforeStart("user$ OLD SHELL LINE\r\nuser$ kob *.TXT\r\n");
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Send("t");  // tagged, for Ctrl+R
  ASSERT_TRUE(BrowserBack());
  const struct {
    const char* what;
    std::vector<std::string> keys;
    bool prompt;  // the keys open the command prompt; the command follows
  } cases[] = {
      {"Alt+L", {tk::Alt('l')}, false},
      {"Alt+E", {tk::Alt('e')}, false},
      {"S", {"s"}, false},
      {"Alt+W", {tk::Alt('w')}, false},
      {"R", {"r"}, true},
      {"Ctrl+R", {tk::Ctrl('r')}, true},
  };
  int run = 0;
  for (const auto& c : cases) {
    for (const std::string& key : c.keys) term_.Send(key);
    if (c.prompt) TypeCommand("C:\\BIN\\SHOW.EXE !");
    const std::string said = "SHOW RAN " + std::to_string(++run);
    ASSERT_TRUE(term_.WaitForText(said, 5000)) << c.what << "\n" << term_.ScreenText();
    EXPECT_FALSE(term_.AlternateScreen()) << c.what;
    EXPECT_EQ(term_.Row(0).rfind(said, 0), 0u) << c.what << "\n" << term_.ScreenText();
    EXPECT_FALSE(term_.Contains("OLD SHELL LINE")) << c.what << "\n" << term_.ScreenText();
    term_.Send("\r");
    ASSERT_TRUE(BrowserBack()) << c.what;
  }
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// The processes that run (and are no zombies) whose command line is exactly `words`.
std::vector<pid_t> ProcessesRunning(const std::vector<std::string>& words) {
  std::string wanted;
  for (const std::string& word : words) wanted += word + '\0';
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ReadHostFile(entry.path() / "cmdline") != wanted) continue;
    const std::string stat = ReadHostFile(entry.path() / "stat");
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z') {
      found.push_back(static_cast<pid_t>(std::stol(pid)));
    }
  }
  return found;
}

// SIGTERM, SIGHUP or SIGINT sent to kob alone while the lister runs goes on to the lister
// and everything it started (here BRZ.COM, the pager script and its sleep): SIGTERM and
// SIGHUP end kob once they have ended, SIGINT is their Ctrl+Break and kob goes on.
// Nothing is left behind to read the user's keys. kob runs under a shell, as a user
// starts it: the shell, not kob, holds the terminal's session.
TEST_F(ProgramCommands, SignalsToKobReachTheRunningProgramAndAllItStarted) {
  File("DOCS/README.TXT", 10);
  const fs::path record = root_ / "signals.log";
  // The pager's own child, told apart from any other sleep by its number of seconds.
  const std::string seconds = std::to_string(4000 + getpid() % 1000);
  const std::vector<std::string> sleeper = {"sleep", seconds};
  env_.push_back("PAGER=" +
                 Script("pager", "for s in TERM HUP INT; do trap \"echo $s >> '" + record.string() +
                                     "'; exit 0\" $s; done\n"
                                     "echo PAGER RUNNING\nsleep " +
                                     seconds));
  const struct {
    int signal;
    const char* name;
    const char* status;  // what the shell reports of kob's end
  } cases[] = {{SIGTERM, "TERM", "KOB ENDED 143"},
               {SIGHUP, "HUP", "KOB ENDED 129"},
               {SIGINT, "INT", "KOB ENDED 0"}};
  WriteConfig();
  for (const auto& c : cases) {
    fs::remove(record);
    PtyTerminal term;
    ASSERT_TRUE(term.Start(
        {"/bin/sh", "-c", "\"$0\" '*.TXT'; echo KOB ENDED $?; exec sleep 30", KOB_BIN_DIR "/kob"},
        Options()))
        << c.name;
    ASSERT_TRUE(term.WaitForText("[TOT=", 5000)) << c.name;
    // kob: the program of that name working in this test's drive
    pid_t kob = 0;
    for (const pid_t pid : ProcessesRunning({KOB_BIN_DIR "/kob", "*.TXT"})) {
      std::error_code error;
      if (fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", error) == root_ / "c")
        kob = pid;
    }
    ASSERT_GT(kob, 0) << c.name;
    term.Send(tk::Alt('l'));
    ASSERT_TRUE(term.WaitForText("PAGER RUNNING", 5000)) << c.name << "\n" << term.ScreenText();
    ASSERT_TRUE(term.WaitFor([&] { return !ProcessesRunning(sleeper).empty(); }, 3000)) << c.name;
    kill(kob, c.signal);
    if (c.signal == SIGINT) {
      EXPECT_TRUE(term.WaitFor([&] { return term.AlternateScreen(); }, 5000)) << c.name << "\n"
                                                                              << term.ScreenText();
      term.Send(tk::kEsc);
    }
    EXPECT_TRUE(term.WaitForText(c.status, 5000)) << c.name << "\n" << term.ScreenText();
    EXPECT_FALSE(term.AlternateScreen()) << c.name;
    EXPECT_EQ(ReadHostFile(record), std::string(c.name) + "\n") << c.name;
    const std::vector<pid_t> left = ProcessesRunning(sleeper);
    EXPECT_TRUE(left.empty()) << c.name;
    for (const pid_t pid : left) kill(pid, SIGKILL);  // what this test started
  }
}

// Ctrl+Z in a program started from the Browser stops it, and kob with it, as one job of
// the user's shell; "fg" gives it the terminal again and the Browser comes back after it.
TEST_F(ProgramCommands, CtrlZInTheProgramStopsKobWithItAndFgGoesOn) {
  File("DOCS/README.TXT", 10);
  env_.push_back("PAGER=" +
                 Script("pager", "echo PAGER RUNNING; read answer; echo PAGER GOT $answer"));
  WriteConfig();
  PtyOptions options = Options();
  options.env.push_back("PS1=user$ ");
  PtyTerminal term;
  ASSERT_TRUE(term.Start({"/bin/bash", "--norc", "--noprofile", "-i"}, options));
  term.Settle(300);
  term.Send(KOB_BIN_DIR "/kob '*.TXT'\r");
  ASSERT_TRUE(term.WaitForText("[TOT=", 5000)) << term.ScreenText();
  term.Send(tk::Alt('l'));
  ASSERT_TRUE(term.WaitForText("PAGER RUNNING", 5000)) << term.ScreenText();
  term.Send("\x1a");  // Ctrl+Z
  ASSERT_TRUE(term.WaitForText("Stopped", 5000)) << term.ScreenText();
  term.Settle(300);
  term.Send("fg\r");
  term.Settle(500);
  term.Send("yes\r");  // the pager reads its answer: it has the terminal again
  ASSERT_TRUE(term.WaitFor([&] { return term.AlternateScreen(); }, 5000)) << term.ScreenText();
  ASSERT_TRUE(term.WaitForText("[TOT=", 5000)) << term.ScreenText();
  term.Send(tk::kEsc);
  ASSERT_TRUE(term.WaitFor([&] { return !term.AlternateScreen(); }, 5000));
  term.Send("echo KOB ENDED $?\r");
  EXPECT_TRUE(term.WaitForText("KOB ENDED 0", 5000)) << term.ScreenText();
  term.Send("exit\r");
  term.WaitExit(5000);
}

// A program whose standard handles are all redirected still has the terminal: what it
// reads from /dev/tty comes from the user's keys.
TEST_F(ProgramCommands, AProgramWithEveryHandleRedirectedReadsTheTerminal) {
  File("A.TXT", 1);
  const fs::path answer = root_ / "answer.log";
  Script("ASK", "read answer < /dev/tty; echo \"GOT $answer\" > '" + answer.string() + "'",
         root_ / "c" / "BIN");
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Send("r");
  TypeCommand("C:\\BIN\\ASK.EXE ! <NUL >NUL >&NUL");
  ASSERT_TRUE(term_.WaitFor([&] { return fs::exists(log_); }, 5000)) << term_.ScreenText();
  term_.Settle(300);
  term_.Send("yes\r");
  EXPECT_TRUE(term_.WaitFor([&] { return ReadHostFile(answer) == "GOT yes\n"; }, 5000))
      << term_.ScreenText();
  ASSERT_TRUE(term_.WaitForText("[Press any key to return to KOB]")) << term_.ScreenText();
  term_.Send("x");
  ASSERT_TRUE(BrowserBack());
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(ProgramCommands, CommandWithoutMarkIsAnErrorAndRunsNothing) {
  File("A.TXT", 1);
  File("B.TXT", 1);
  fs::create_directories(root_ / "c" / "BAK");
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Settle();
  const Picture before = Take(term_, 25);
  term_.Send("r");
  TypeCommand("COPY C:\\A.TXT C:\\BAK\\");
  ASSERT_TRUE(term_.WaitForText("COMMAND ERROR"));
  EXPECT_TRUE(term_.Contains("The command you entered did not contain a ! character."));
  EXPECT_TRUE(term_.Contains("PRESS ANY KEY TO CONTINUE"));
  term_.Send("x");
  term_.Settle();
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");
  // the same from Ctrl+R, with the command remembered
  term_.Send("t");
  term_.Send(tk::Ctrl('r'));
  ASSERT_TRUE(term_.WaitForText("COPY C:\\A.TXT C:\\BAK\\"));
  term_.Send(tk::kEnter);
  ASSERT_TRUE(term_.WaitForText("COMMAND ERROR"));
  term_.Send("x");
  term_.Settle();
  EXPECT_TRUE(fs::is_empty(root_ / "c" / "BAK"));
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// Enter with the default action 4 lists the file: BRZ.COM hands its host path to $PAGER.
// The pager may leave the terminal in a state of its own (`leaves`); the Browser comes
// back exactly as it was, and its keys work as before.
void ProgramCommands::ListWithPagerAndComeBack(const std::string& leaves, bool resizes,
                                               int listColour) {
  if (listColour != 0) SetConfigWord(&config_, kCfgListColour, listColour);
  File("DOCS/README.TXT", 10);
  File("DOCS/OTHER.TXT", 10);
  env_.push_back("PAGER=" + Script("pager", "echo PAGER RUNNING; read answer; " + leaves));
  allowResize_ = resizes;
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Settle();
  const Picture before = Take(term_, 25);
  if (listColour != 0) {
    EXPECT_EQ(term_.PcAttribute(3, 5), listColour) << term_.ScreenText();
    EXPECT_FALSE(term_.Cell(3, 5).blink);
  }
  term_.Send(tk::kEnter);
  ASSERT_TRUE(term_.WaitForText("PAGER RUNNING", 5000)) << term_.ScreenText();
  EXPECT_FALSE(term_.AlternateScreen());
  EXPECT_TRUE(term_.CursorVisible());
  EXPECT_EQ(ReadHostFile(log_), "--\n" + Host("DOCS/OTHER.TXT") + "\n");
  term_.Send("q\r");
  ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
  term_.Settle(300);
  EXPECT_EQ(Difference(before, Take(term_, 25)), "") << term_.ScreenText();
  for (int row = 25; row < term_.Rows(); ++row) {
    EXPECT_EQ(term_.Row(row).find_first_not_of(' '), std::string::npos) << row;
  }
  term_.Send(tk::kDown);
  EXPECT_TRUE(term_.WaitFor([&] { return term_.PcAttribute(2, 5) != term_.PcAttribute(1, 5); }))
      << term_.ScreenText();
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
  EXPECT_FALSE(term_.AlternateScreen());
  EXPECT_TRUE(term_.CursorVisible());
}

TEST_F(ProgramCommands, EnterListsWithThePagerAndTheBrowserComesBackExactly) {
  ListWithPagerAndComeBack("", false);
}

TEST_F(ProgramCommands, BrowserComesBackAfterAPagerThatChangedTheTerminalsModes) {
  // raw mode without echo, the alternate screen entered, the cursor shown, no automatic
  // wrap, insert mode, application cursor keys, reverse video, a scroll region with
  // origin mode, and the screen cleared
  ListWithPagerAndComeBack(
      "stty raw -echo; printf '\\033[?1049h\\033[?25h\\033[?7l\\033[4h\\033[?1h\\033[7m"
      "\\033[5;10r\\033[?6h\\033[2J'",
      false);
}

TEST_F(ProgramCommands, BrowserKeepsBrightBackgroundsAfterAChild) {
  // 9Fh: attribute bit 7 means a bright blue background in the Browser, not blinking
  ListWithPagerAndComeBack("", false, 0x9F);
}

TEST_F(ProgramCommands, BrowserComesBackAfterAPagerThatResizedTheTerminal) {
  ListWithPagerAndComeBack("printf '\\033[8;40;100t'; sleep 0.3", true);
}

TEST_F(ProgramCommands, SmartLaunchRunsTheAssociationOrLists) {
  File("LETTER.DOC", 4);
  File("NOTES.TXT", 4);
  File("README", 4);
  Script("DOCVIEW", "echo DOCVIEW RAN", root_ / "c" / "BIN");
  SetConfigText(&config_, CfgAssociationExtensions(0), ".DOCX");
  SetConfigText(&config_, CfgAssociationCommand(0), "C:\\BIN\\DOCVIEW.EXE C-FILE !");
  SetConfigText(&config_, CfgAssociationExtensions(1), ".WRI.DOC.RTF");
  SetConfigText(&config_, CfgAssociationCommand(1), "C:\\BIN\\DOCVIEW.EXE !");
  env_.push_back("PAGER=" + Script("pager", "echo PAGER RAN; read answer"));
  ASSERT_TRUE(Start({"*.DOC", "*.TXT", "README"}));  // in this order, by name
  term_.Settle();
  const Picture before = Take(term_, 25);
  term_.Send(tk::kCtrlEnter);
  ASSERT_TRUE(BrowserBack());
  ASSERT_TRUE(term_.WaitFor([&] { return fs::exists(log_); }));
  EXPECT_EQ(ReadHostFile(log_), Host("LETTER.DOC") + "\n");
  PlainKey();
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");

  // Without an association (".TXT" is in none; README has no extension) the lister
  // shows the file.
  for (const char* file : {"NOTES.TXT", "README"}) {
    fs::remove(log_);
    term_.Send(tk::kDown);
    term_.Send(tk::kCtrlEnter);
    const std::string expected = "--\n" + Host(file) + "\n";
    ASSERT_TRUE(term_.WaitFor([&] { return ReadHostFile(log_) == expected; }))
        << ReadHostFile(log_);
    // each run on a cleared screen
    ASSERT_TRUE(term_.WaitFor([&] { return Count(term_.ScreenText(), "PAGER RAN") == 1; }));
    term_.Send("\r");
    ASSERT_TRUE(BrowserBack());
  }
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

// A file name never changes what a command line does: each hostile name reaches the
// program as one argument (R with COPY, Alt+L through BRZ.COM, Ctrl+Enter through an
// association), and a name with a double quote is refused with a message.
TEST_F(ProgramCommands, HostileFileNamesStayOneArgument) {
  const std::vector<std::string> names = {"$(touch pwned).txt", "`touch pwned`.txt",
                                          "a;touch pwned.txt",  "a&touch pwned.txt",
                                          "a|touch pwned.txt",  "a >pwned.txt"};
  for (const std::string& name : names) File(name, 6);
  File("q\"uote.txt", 6);
  fs::create_directories(root_ / "c" / "BAK");
  SetConfigText(&config_, CfgAssociationExtensions(0), ".TXT");
  SetConfigText(&config_, CfgAssociationCommand(0), "C:\\BIN\\SHOWARGS.EXE !");
  Script("SHOWARGS", "", root_ / "c" / "BIN");
  env_.push_back("PAGER=" + Script("pager", ""));
  SetConfigWord(&config_, kCfgPauseAfterCommand, 0);
  ASSERT_TRUE(Start({"*.TXT"}));
  std::string expected;
  for (int row = 1; row <= 7; ++row) {
    const std::string line = ListRow(row);
    SCOPED_TRACE(line);
    if (line.find("Q\"UOTE") != std::string::npos) {
      term_.Send("r");
      TypeCommand("COPY ! C:\\BAK\\");
      ASSERT_TRUE(term_.WaitForText("COMMAND ERROR"));
      EXPECT_TRUE(term_.Contains("holds a \" character")) << term_.ScreenText();
      term_.Send("x");
      for (const std::string& key : {tk::Alt('l'), std::string(tk::kCtrlEnter)}) {
        term_.Send(key);
        ASSERT_TRUE(term_.WaitForText("IT CANNOT BE PUT ON A COMMAND LINE")) << term_.ScreenText();
        term_.Send("x");
        term_.Settle();
      }
    } else {
      term_.Send("r");
      TypeCommand("COPY ! C:\\BAK\\");
      ASSERT_TRUE(BrowserBack());
      term_.Send(tk::Alt('l'));
      ASSERT_TRUE(BrowserBack());
      term_.Send(tk::kCtrlEnter);
      ASSERT_TRUE(BrowserBack());
      term_.Settle();
      std::string host;
      for (const std::string& name : names) {
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        if (line.find("C:\\" + upper) != std::string::npos) host = Host(name);
      }
      ASSERT_FALSE(host.empty());
      expected += "--\n" + host + "\n" + host + "\n";
    }
    term_.Send(tk::kDown);
  }
  ASSERT_TRUE(term_.WaitFor([&] { return ReadHostFile(log_) == expected; })) << ReadHostFile(log_);
  for (const std::string& name : names) {
    EXPECT_TRUE(fs::exists(root_ / "c" / "BAK" / name)) << name;
  }
  EXPECT_FALSE(fs::exists(root_ / "c" / "BAK" / "q\"uote.txt"));
  EXPECT_EQ(Pwned(), std::vector<std::string>{});
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(ProgramCommands, ConfiguredProgramsShellAndHelp) {
  File("DOCS/A.TXT", 3);
  SetConfigText(&config_, kCfgWordProcessor, "");
  env_.push_back("VISUAL=" + Script("editor", "echo EDITOR RAN; read answer"));
  env_.push_back("SHELL=/bin/sh");
  ASSERT_TRUE(Start({"*.TXT"}));
  term_.Settle();
  const Picture before = Take(term_, 25);

  // Alt+W without a word processor does nothing at all.
  term_.ResetByteCount();
  term_.Send(tk::Alt('w'));
  PlainKey();
  EXPECT_TRUE(term_.AlternateScreen());
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");

  // Alt+E: Q.EXE opens the file in $VISUAL.
  term_.Send(tk::Alt('e'));
  ASSERT_TRUE(term_.WaitForText("EDITOR RAN")) << term_.ScreenText();
  EXPECT_EQ(ReadHostFile(log_), "--\n" + Host("DOCS/A.TXT") + "\n");
  term_.Send("\r");
  ASSERT_TRUE(BrowserBack());

  // Alt+S: the user's own shell in the current directory, with the reminder.
  term_.Send(tk::Alt('s'));
  ASSERT_TRUE(term_.WaitForText("Type EXIT to return to KOB")) << term_.ScreenText();
  term_.Send("pwd > \"$ARGS_LOG.pwd\"; exit\r");
  ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
  EXPECT_EQ(ReadHostFile(log_.string() + ".pwd"), fs::canonical(root_ / "c").string() + "\n");
  PlainKey();
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");

  // F1: the help viewer with the Browser's keys in the help colour (3Fh).
  term_.Send(tk::F(1));
  ASSERT_TRUE(term_.WaitForText("KOB BROWSER KEYS")) << term_.ScreenText();
  EXPECT_EQ(term_.PcAttribute(5, 10), 0x3F);
  term_.Send(tk::kEsc);
  ASSERT_TRUE(BrowserBack());
  term_.Settle();
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}
// A terminal made narrower and lower while a program ran is followed when the Browser
// comes back, as after any resize: its frame closes at the new right edge.
TEST_F(ProgramCommands, ATerminalMadeSmallerDuringAProgramGetsTheBrowserAtItsSize) {
  File("DOCS/README.TXT", 10);
  File("DOCS/OTHER.TXT", 10);
  env_.push_back("PAGER=" + Script("pager", "echo PAGER RUNNING; read answer"));
  WriteConfig();
  PtyOptions options = Options(40);
  options.columns = 120;
  ASSERT_TRUE(term_.Start({KOB_BIN_DIR "/kob", "*.TXT"}, options));
  ASSERT_TRUE(term_.WaitFor([&] { return term_.Row(0).find("[TOT=") != std::string::npos; }));
  term_.Send(tk::kEnter);
  ASSERT_TRUE(term_.WaitForText("PAGER RUNNING", 5000)) << term_.ScreenText();
  term_.Resize(25, 80);
  term_.Settle(300);
  term_.Send("q\r");
  ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
  EXPECT_TRUE(term_.WaitFor([&] { return term_.Cell(0, 79).ch == U'╕'; })) << term_.ScreenText();
  EXPECT_EQ(term_.Cell(24, 79).ch, U'╛') << term_.ScreenText();
  EXPECT_NE(term_.Row(0).find("[TOT="), std::string::npos) << term_.ScreenText();
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

TEST_F(ProgramCommands, ArchiveShellPagesThroughTheMembersOrSaysWhyNot) {
  fs::copy_file(KOB_SOURCE_DIR "/tests/fixtures/archive/zip_infozip_tree.zip",
                root_ / "c" / "TREE.ZIP");
  File("NOTES.TXT", 3);
  WriteZip(root_ / "c" / "ZLONG.ZIP", 60);
  ASSERT_TRUE(Start({"*.TXT", "*.ZIP"}));  // NOTES.TXT, TREE.ZIP, ZLONG.ZIP
  term_.Settle();
  const Picture before = Take(term_, 25);
  // Not an archive: the message stays until Enter.
  term_.Send("s");
  ASSERT_TRUE(term_.WaitForText("Not an archive SHEZ can list - C:\\NOTES.TXT"))
      << term_.ScreenText();
  ASSERT_TRUE(term_.WaitForText("[Press Enter to return]"));
  term_.Send("\r");
  ASSERT_TRUE(BrowserBack());
  term_.Settle();
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");

  term_.Send(tk::kDown);
  term_.Send("s");
  ASSERT_TRUE(term_.WaitForText("[SHEZ]")) << term_.ScreenText();
  ASSERT_TRUE(term_.WaitForText("A VERY LONG MEMBER NAME.TEXT")) << term_.ScreenText();
  EXPECT_TRUE(term_.Contains("Archive C:\\TREE.ZIP"));
  EXPECT_TRUE(term_.Contains("README.TXT"));
  EXPECT_TRUE(term_.Contains("3 member(s), 13 bytes"));
  term_.Send(tk::kEsc);
  ASSERT_TRUE(BrowserBack());

  // A list longer than the screen: PgDn, End and Home page through it.
  term_.Send(tk::kDown);
  term_.Send("s");
  ASSERT_TRUE(term_.WaitForText("M019.TXT")) << term_.ScreenText();
  EXPECT_FALSE(term_.Contains("M020.TXT"));
  term_.Send(tk::kPgDn);
  ASSERT_TRUE(term_.WaitForText("M042.TXT")) << term_.ScreenText();
  EXPECT_FALSE(term_.Contains("M019.TXT"));
  term_.Send(tk::kEnd);
  ASSERT_TRUE(term_.WaitForText("60 member(s), 0 bytes")) << term_.ScreenText();
  term_.Send(tk::kHome);
  ASSERT_TRUE(term_.WaitForText("Archive C:\\ZLONG.ZIP")) << term_.ScreenText();
  term_.Send(tk::kEsc);
  ASSERT_TRUE(BrowserBack());
  term_.Send(tk::kUp);
  term_.Send(tk::kUp);
  term_.Settle();
  EXPECT_EQ(Difference(before, Take(term_, 25)), "");
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

}  // namespace
}  // namespace browser_e2e
