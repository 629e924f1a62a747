/*
 * Implements the interpreter's built-in commands and the table that dispatches to them by
 * upper-case name. Each handler gets the argument text after the command word, prints through
 * SayLine, and returns false on failure, which RunInternalCommand turns into errorLevel 1.
 * Handlers share the InterpreterState from Interpreter(): ECHO and EXIT set its flags, GOTO and
 * SHIFT act on the running batch file's lines and arguments, and CALL saves and restores the whole
 * state around a nested ExecuteCommand. The table also routes to the handlers declared in
 * file_commands.h and state_commands.h.
 */
#include <cstdio>

#include "platform/ascii.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/find.h"
#include "tools/command/file_commands.h"
#include "tools/command/interpreter.h"
#include "tools/command/output.h"
#include "tools/command/state_commands.h"

namespace {

bool Echo(const std::string& arguments) {
  InterpreterState& state = Interpreter();
  // "\x01" is the marker SplitInternal passes for "ECHO." with nothing after the dot, so it prints
  // an empty line instead of reporting the echo state as a truly empty argument does.
  if (arguments == "\x01") {
    SayLine("");
  } else if (arguments.empty()) {
    SayLine(state.echo ? "ECHO is on" : "ECHO is off");
  } else if (AsciiUpper(arguments) == "OFF") {
    state.echo = false;
  } else if (AsciiUpper(arguments) == "ON") {
    state.echo = true;
  } else {
    SayLine(arguments);
  }
  return true;
}

bool Set(const std::string& arguments) {
  // With no arguments, every environment entry is listed.
  if (arguments.empty()) {
    for (const std::string& entry : DosEnvironment()) SayLine(entry);
    return true;
  }
  size_t equals = arguments.find('=');
  // A missing '=' or an empty name ("SET =x") is a syntax error.
  if (equals == std::string::npos || equals == 0) {
    SayLine("Syntax error");
    return false;
  }
  // Only the name is upper-cased and stripped of trailing blanks; the value keeps everything after
  // the first '=', so "set Foo = bar" sets FOO to " bar".
  std::string name = AsciiUpper(arguments.substr(0, equals));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  DosSetEnv(name.c_str(), arguments.substr(equals + 1).c_str());
  return true;
}

bool Path(const std::string& arguments) {
  if (arguments.empty()) {
    std::optional<std::string> path = DosGetEnv("PATH");
    SayLine(path && !path->empty() ? "PATH=" + *path : "No Path");
    return true;
  }
  std::string value = arguments;
  // Dropping a leading '=' makes "PATH=C:\DOS" and "PATH C:\DOS" agree; a lone ";" then clears the
  // path.
  if (value[0] == '=') value.erase(0, 1);
  DosSetEnv("PATH", value == ";" ? "" : value.c_str());
  return true;
}

bool Version(const std::string&) {
  SayLine("");
  SayLine("KOB Command Interpreter, DOS Version 6.22");
  SayLine("");
  return true;
}

bool ClearScreen(const std::string&) {
  static const char kClear[] = "\x1b[H\x1b[2J";
  // sizeof counts the terminating null, so subtracting one writes only the escape bytes.
  WriteRaw(kClear, sizeof kClear - 1);
  return true;
}

bool Exit(const std::string&) {
  Interpreter().exitRequested = true;
  return true;
}

bool Remark(const std::string&) {
  return true;
}

bool Pause(const std::string&) {
  Say("Press any key to continue . . .");
  WaitForLine();
  SayLine("");
  return true;
}

bool ChangeDirectory(const std::string& arguments) {
  std::vector<std::string> words = SplitWords(arguments);
  // With no word, or a lone drive such as "A:", the directory is printed instead of changed; 0 is
  // passed as the drive when no word was given.
  if (words.empty() || (words[0].size() == 2 && words[0][1] == ':')) {
    char drive = words.empty() ? 0 : AsciiUpper(words[0][0]);
    std::string directory;
    if (DosGetCurrentDirectory(drive, &directory) != kDosOk) {
      SayLine("Invalid drive specification");
      return false;
    }
    SayLine(directory);
    return true;
  }
  // Only the first word is used; any further words are ignored.
  if (DosChangeDirectory(words[0].c_str()) != kDosOk) {
    SayLine("Invalid directory");
    return false;
  }
  return true;
}

bool MakeDirectory(const std::string& arguments) {
  std::vector<std::string> words = SplitWords(arguments);
  if (words.empty()) {
    SayLine("Required parameter missing");
    return false;
  }
  if (DosMakeDirectory(words[0].c_str()) != kDosOk) {
    SayLine("Unable to create directory");
    return false;
  }
  return true;
}

bool RemoveDirectory(const std::string& arguments) {
  std::vector<std::string> words = SplitWords(arguments);
  if (words.empty()) {
    SayLine("Required parameter missing");
    return false;
  }
  if (DosRemoveDirectory(words[0].c_str()) != kDosOk) {
    SayLine("Invalid path, not directory,");
    SayLine("or directory not empty");
    return false;
  }
  return true;
}

bool GoTo(const std::string& arguments) {
  InterpreterState& state = Interpreter();
  // Outside a batch file GOTO does nothing and succeeds.
  if (!state.inBatch) return true;
  std::vector<std::string> words = SplitWords(arguments);
  std::string label = words.empty() ? "" : AsciiUpper(words[0]);
  if (!label.empty() && label[0] == ':') label.erase(0, 1);
  // Scans from the top for the first line whose first non-blank character is ':' and whose first
  // word after it matches case-insensitively; "GOTO :end" matches the line "  :End here".
  for (size_t i = 0; i < state.batchLines.size(); ++i) {
    std::string line = state.batchLines[i];
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != ':') continue;
    std::vector<std::string> target = SplitWords(line.substr(first + 1));
    if (!target.empty() && AsciiUpper(target[0]) == label) {
      // Execution resumes at the line after the label.
      state.nextLine = i + 1;
      return true;
    }
  }
  SayLine("Label not found");
  // An unknown label ends the batch file by clearing inBatch.
  state.inBatch = false;
  return false;
}

bool Shift(const std::string&) {
  InterpreterState& state = Interpreter();
  // Index 0 holds %0, so after the erase each %n reads what %n+1 held; with no arguments left
  // nothing happens.
  if (!state.batchArguments.empty()) state.batchArguments.erase(state.batchArguments.begin());
  return true;
}

// How deep batch files may CALL one another: each level holds a batch file's state, as
// each takes memory under DOS; a batch file that calls itself without end stops here.
constexpr int kCallNestingLimit = 500;

bool Call(const std::string& arguments) {
  // Counts depth across recursive CALLs, since a called batch file can CALL again before this
  // returns.
  static int nesting = 0;
  if (nesting >= kCallNestingLimit) {
    SayLine("Insufficient memory");
    return false;
  }
  InterpreterState& state = Interpreter();
  // Copying the whole state lets the caller's batch lines, arguments and nextLine survive a called
  // batch file; only the three values copied below carry back out.
  InterpreterState saved = state;
  // Setting calling makes RunExternal run a batch file nested instead of chaining it in place of
  // the current one.
  state.calling = true;
  ++nesting;
  ExecuteCommand(arguments);
  --nesting;
  int errorLevel = state.errorLevel;
  bool exitRequested = state.exitRequested;
  bool batchTerminated = state.batchTerminated;
  state = saved;
  state.errorLevel = errorLevel;
  state.exitRequested = exitRequested;
  state.batchTerminated = batchTerminated;
  return true;
}

// IF [NOT] ERRORLEVEL n | EXIST file | text1==text2 command
bool If(const std::string& arguments) {
  std::string rest = arguments;
  // takeWord removes the next blank-separated word from rest and leaves the remainder with its
  // leading blank, which ExecuteCommand trims later.
  auto takeWord = [&rest]() {
    size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) {
      rest.clear();
      return std::string();
    }
    size_t end = rest.find_first_of(" \t", first);
    std::string word =
        rest.substr(first, end == std::string::npos ? std::string::npos : end - first);
    rest = end == std::string::npos ? "" : rest.substr(end);
    return word;
  };
  std::string word = takeWord();
  bool negate = AsciiUpper(word) == "NOT";
  if (negate) word = takeWord();
  bool condition = false;
  if (AsciiUpper(word) == "ERRORLEVEL") {
    // True when errorLevel is at least n: "IF ERRORLEVEL 1" holds for 1 and for 255.
    condition = Interpreter().errorLevel >= atoi(takeWord().c_str());
  } else if (AsciiUpper(word) == "EXIST") {
    std::string name = takeWord();
    DosFindRecord record;
    condition = DosFindFirst(name.c_str(), 0, &record) == kDosOk;
  } else {
    // The comparison must be one word with no blanks and is case-sensitive: "%1==x" with %1 empty
    // compares "" against "x".
    size_t equals = word.find("==");
    if (equals == std::string::npos) {
      SayLine("Syntax error");
      return false;
    }
    condition = word.substr(0, equals) == word.substr(equals + 2);
  }
  // condition != negate gives the result after an optional NOT.
  if (condition != negate) ExecuteCommand(rest);
  return true;
}

// One table entry: the upper-case command name and its handler, which returns false on failure.
struct InternalCommand {
  const char* name;
  bool (*run)(const std::string& arguments);
};

// Names are compared exactly, so lookups need upper-case names as SplitInternal provides; aliases
// such as CD and CHDIR share one handler.
const InternalCommand kCommands[] = {
    {"BREAK", BreakCommand},
    {"CALL", Call},
    {"CD", ChangeDirectory},
    {"CHDIR", ChangeDirectory},
    {"CLS", ClearScreen},
    {"COPY", CopyCommand},
    {"DATE", DateCommand},
    {"DEL", DeleteCommand},
    {"DIR", DirectoryCommand},
    {"ECHO", Echo},
    {"ERASE", DeleteCommand},
    {"EXIT", Exit},
    {"FOR", ForCommand},
    {"GOTO", GoTo},
    {"IF", If},
    {"MD", MakeDirectory},
    {"MKDIR", MakeDirectory},
    {"PATH", Path},
    {"PAUSE", Pause},
    {"PROMPT", PromptCommand},
    {"RD", RemoveDirectory},
    {"REM", Remark},
    {"REN", RenameCommand},
    {"RENAME", RenameCommand},
    {"RMDIR", RemoveDirectory},
    {"SET", Set},
    {"SHIFT", Shift},
    {"TIME", TimeCommand},
    {"TRUENAME", TrueNameCommand},
    {"TYPE", TypeCommand},
    {"VER", Version},
    {"VERIFY", VerifyCommand},
    {"VOL", VolumeCommand},
};

}  // namespace

bool IsInternalCommand(const std::string& name) {
  for (const InternalCommand& command : kCommands) {
    if (name == command.name) return true;
  }
  return false;
}

// Returns whether the name was found, not whether the command succeeded; success leaves errorLevel
// unchanged.
bool RunInternalCommand(const std::string& name, const std::string& arguments) {
  for (const InternalCommand& command : kCommands) {
    if (name != command.name) continue;
    if (!command.run(arguments)) Interpreter().errorLevel = 1;
    return true;
  }
  return false;
}
