// Hostile file names through every Browser command that runs a program, end to end: a
// name full of what shells and DOS command lines treat specially reaches the program as
// the one file it names, with templates that put "!" in double quotes and templates that
// do not; no name runs a command or creates a file of its own. A name holding a double
// quote, which no command line can carry whole, is refused.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "browser_fixture.h"

namespace browser_e2e {
namespace {

namespace tk = term_keys;

// Each name spells a command that creates a file "pwn..." in the shell's, DOS's or a
// DOS escape's way (";", "|", ">", "<", "&", "%", "'", "$(...)", backticks, "^", a line
// end, a leading "-"), and one holds a double quote.
const std::vector<std::string> kStems = {"a;touch pwn1;",          "b|touch pwn2|", "c>pwn3",
                                         "d<pwn4 >pwn4",           "f&touch pwn5&", "g%PATH%>pwn6",
                                         "h\" >pwn7 \"",           "i' >pwn8 '",    "$(touch pwn9)",
                                         "`touch pwn10`",          "j^>pwn11",      "k\n>pwn12",
                                         "-o pwn13 --output=pwn14"};

bool HoldsQuote(const std::string& name) {
  return name.find('"') != std::string::npos;
}

// The DOS name the Browser shows for a host name: upper case, a line end as "_".
std::string DosName(const std::string& host) {
  std::string name = host;
  for (char& c : name)
    c = c == '\n' ? '_' : static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return name;
}

class HostileNames : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    log_ = root_ / "args.log";
    env_.push_back("ARGS_LOG=" + log_.string());
    env_.push_back("VISUAL=" + Script("editor", "EDIT"));
    env_.push_back("PAGER=" + Script("pager", "PAGE"));
    Script("SHOWARGS", "RUN", root_ / "c" / "BIN");
    Script("ASSOC", "ASSOC", root_ / "c" / "BIN");
    SetConfigWord(&config_, kCfgPauseAfterCommand, 0);
  }

  // An executable shell script, outside the drive unless a directory is given: it
  // appends `tag` and its arguments to ARGS_LOG, each ended by a NUL (a name may hold a
  // line end).
  std::string Script(const std::string& name, const std::string& tag,
                     const fs::path& directory = {}) {
    return ExecutableScript(name, "#!/bin/sh\nprintf '%s\\0' " + tag + " \"$@\" >> \"$ARGS_LOG\"\n",
                            directory);
  }

  // Every file and directory under the tree, but the log and the batch files' record.
  std::set<std::string> Tree() const {
    std::set<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(root_)) {
      const std::string name = item.path().filename().string();
      if (name == "args.log" || name == "RAN.LOG") continue;
      found.insert(item.path().string());
    }
    return found;
  }

  // What each program was given: its tag, then its arguments ("--" left out), per run.
  std::multiset<std::pair<std::string, std::string>> Runs() const {
    std::multiset<std::pair<std::string, std::string>> runs;
    const std::string text = ReadHostFile(log_);
    static const std::set<std::string> kTags = {"RUN", "ASSOC", "EDIT", "PAGE"};
    std::string tag;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\0', at);
      if (end == std::string::npos) break;
      const std::string word = text.substr(at, end - at);
      at = end + 1;
      if (kTags.count(word)) {
        tag = word;
      } else if (word != "--") {
        runs.emplace(tag, word);
      }
    }
    return runs;
  }

  // The host name of the file on a list row.
  std::string NameOnRow(int row, const std::vector<std::string>& names) const {
    const std::string line = ListRow(row);
    for (const std::string& name : names) {
      if (line.find("C:\\" + DosName(name)) != std::string::npos) return name;
    }
    return "";
  }

  fs::path log_;
};

// R, Ctrl+R and Ctrl+Enter with the style of template the parameter gives (true: "!" in
// the template's own double quotes), Alt+E, Alt+L and Enter (which lists the file by
// default), Alt+Z and Ctrl+G.
class HostileNamesThroughTemplates : public HostileNames,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(HostileNamesThroughTemplates, ReachTheProgramWholeAndRunNothing) {
  const bool quoted = GetParam();
  const std::string mark = quoted ? "\"!\"" : "!";
  std::vector<std::string> names;
  for (const std::string& stem : kStems) {
    names.push_back(stem + ".txt");
    File(names.back(), 2);
  }
  SetConfigText(&config_, CfgAssociationExtensions(0), ".TXT");
  SetConfigText(&config_, CfgAssociationCommand(0), "C:\\BIN\\ASSOC.EXE " + mark);
  ASSERT_TRUE(StartKob({"*.TXT"})) << term_.ScreenText();
  term_.Settle();
  const std::set<std::string> before = Tree();

  std::multiset<std::pair<std::string, std::string>> expected;
  for (int row = 1; row <= static_cast<int>(names.size()); ++row) {
    const std::string name = NameOnRow(row, names);
    SCOPED_TRACE(row);
    ASSERT_FALSE(name.empty()) << ListRow(row);
    const std::string host = Host(name);
    for (const std::string& command :
         {"C:\\BIN\\SHOWARGS.EXE " + mark, "TYPE " + mark, "ECHO " + mark}) {
      term_.Send("r");
      TypeCommand(command);
      if (HoldsQuote(name)) {
        ASSERT_TRUE(term_.WaitForText("COMMAND ERROR")) << term_.ScreenText();
        term_.Send("x");
      }
      ASSERT_TRUE(BrowserBack()) << command << "\n" << term_.ScreenText();
    }
    for (std::string_view key : {std::string_view(tk::kCtrlEnter),
                                 std::string_view("\x1b"
                                                  "e"),
                                 std::string_view("\x1b"
                                                  "l"),
                                 tk::kEnter}) {
      term_.Send(key);
      if (HoldsQuote(name)) {
        ASSERT_TRUE(term_.WaitForText("IT CANNOT BE PUT ON A COMMAND LINE")) << term_.ScreenText();
        term_.Send("x");
      }
      ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
      term_.Settle();
    }
    if (!HoldsQuote(name)) {
      expected.emplace("RUN", host);
      expected.emplace("ASSOC", host);
      expected.emplace("EDIT", host);
      expected.emplace("PAGE", host);
      expected.emplace("PAGE", host);
    }
    term_.Send(tk::kDown);
  }

  // Ctrl+R over every entry (Ctrl+Space tags them all); the name with a double quote
  // is passed over with a line that waits for a key. Once through a program, once
  // through the interpreter's ECHO.
  term_.Send(tk::kCtrlSpace);
  term_.Send(tk::Ctrl('r'));
  TypeCommand("C:\\BIN\\SHOWARGS.EXE " + mark);
  for (const std::string& name : names) {
    if (!HoldsQuote(name)) expected.emplace("RUN", Host(name));
  }
  auto count = [&](const std::string& tag) {
    const auto runs = Runs();
    return std::count_if(runs.begin(), runs.end(),
                         [&](const auto& run) { return run.first == tag; });
  };
  ASSERT_TRUE(term_.WaitFor(
      [&] { return count("RUN") == static_cast<long>(2 * (names.size() - 1)); }, 10000));
  ASSERT_TRUE(term_.WaitForText("not run")) << term_.ScreenText();
  term_.Send("x");
  ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
  const fs::path echoed = root_ / "c" / "ECHOED.LOG";
  term_.Send(tk::Ctrl('r'));
  TypeCommand("ECHO " + mark + ">>C:\\ECHOED.LOG");
  auto echoedLines = [&] {
    const std::string text = ReadHostFile(echoed);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  };
  ASSERT_TRUE(term_.WaitFor([&] { return echoedLines() == names.size() - 1; }, 10000));
  term_.Settle();
  term_.Send("x");
  ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
  const std::string echoedText = ReadHostFile(echoed);
  for (const std::string& name : names) {
    if (!HoldsQuote(name)) {
      EXPECT_NE(echoedText.find("C:\\" + DosName(name)), std::string::npos) << name;
    }
  }

  // Alt+Z packs the tagged files; Ctrl+G searches them and lists the findings.
  term_.Send(tk::Alt('z'));
  TypeCommand("C:\\OUT.ZIP");
  ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
  term_.Send(tk::Ctrl('g'));
  ASSERT_TRUE(term_.WaitForText("ENTER STRING TO SEARCH FOR")) << term_.ScreenText();
  term_.Send("x");
  term_.Send(tk::kEnter);
  term_.Send("n");
  term_.Send(tk::kEnter);
  ASSERT_TRUE(BrowserBack()) << term_.ScreenText();
  term_.Settle();

  std::multiset<std::pair<std::string, std::string>> runs = Runs();
  // the lister of Ctrl+G showed the searcher's findings, a file of kob's own
  std::set<std::string> hosts;
  for (const std::string& name : names) hosts.insert(Host(name));
  EXPECT_EQ(std::erase_if(runs, [&](const auto& run) { return !hosts.count(run.second); }), 1u);
  EXPECT_EQ(runs, expected);
  std::set<std::string> after = Tree();
  after.erase(Host("OUT.ZIP"));
  after.erase(echoed.string());
  EXPECT_EQ(after, before);
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Templates, HostileNamesThroughTemplates, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "MarkInQuotes" : "MarkBare";
                         });

// E on batch files with hostile names: the interpreter runs the batch file itself, and
// its %0 keeps the name whole. Enter, set to leave for the file's directory, runs nothing.
TEST_F(HostileNames, BatchFilesRunAsTheProgramThroughEAndEnter) {
  std::vector<std::string> names;
  for (const std::string& stem : kStems) {
    names.push_back(stem + ".bat");
    File(names.back(), 0);
    std::ofstream(Host(names.back()), std::ios::binary) << "@ECHO ran %0>>C:\\RAN.LOG\r\n";
  }
  SetConfigWord(&config_, kCfgEnterAction, 1);
  std::set<std::string> before;
  std::string expected;
  for (std::string_view key : {std::string_view("E"), tk::kEnter}) {
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(std::string(key) + " " + std::to_string(i));
      ASSERT_TRUE(StartKob({"*.BAT"})) << term_.ScreenText();
      term_.Settle();
      if (before.empty()) before = Tree();
      int row = 1;
      for (; row <= static_cast<int>(names.size()); ++row) {
        if (ListRow(row).find("C:\\" + DosName(names[i])) != std::string::npos) break;
      }
      ASSERT_LE(row, static_cast<int>(names.size()));
      for (int down = 1; down < row; ++down) term_.Send(tk::kDown);
      term_.Settle();
      term_.Send(key);
      EXPECT_EQ(term_.WaitExit(5000), 0) << term_.ScreenText();
      // E runs the batch file; Enter only leaves in its directory.
      if (key == "E" && !HoldsQuote(names[i])) expected += "ran \"" + DosName(names[i]) + "\"\n";
      EXPECT_EQ(ReadHostFile(Host("RAN.LOG")), expected);
    }
  }
  EXPECT_EQ(Tree(), before);
}

}  // namespace
}  // namespace browser_e2e
