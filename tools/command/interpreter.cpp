/*
 * Reads, parses and runs command lines and batch files. ExecuteLine splits a line at unquoted
 * pipes, strips each piece's redirections, points the standard handles at the named files or at a
 * work file passed from one piece to the next, and hands the piece to ExecuteCommand.
 * ExecuteCommand handles drive changes and internal commands, and otherwise RunExternal finds and
 * runs a program or batch file. RunBatchFile loads a batch file into the shared InterpreterState
 * and feeds its expanded lines to ExecuteLine, while GOTO, CALL and chaining change that state
 * between lines.
 */
#include "tools/command/interpreter.h"

#include <cstdlib>
#include <cstring>

#include "launch/launcher.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/dos_box.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/process.h"
#include "tools/command/output.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The pieces of a line between "|" outside double quotes.
std::vector<std::string> SplitPipes(const std::string& line) {
  // Starting with one empty piece means a line without '|' yields one piece and "a||b" yields an
  // empty middle piece; quote characters stay in the pieces.
  std::vector<std::string> pieces(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == '|' && !quoted) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

// Takes "<", ">" and ">>" with their file names out of a command; false when a name
// is missing.
bool TakeRedirections(std::string* command, std::string* input, std::string* output) {
  // Each operator and its name become one blank in the command, so "echo hi>out.txt" leaves "echo
  // hi " with output "out.txt"; a later redirection of the same kind replaces an earlier one, and
  // operators inside quotes stay as text.
  std::string rest;
  bool quoted = false;
  size_t i = 0;
  while (i < command->size()) {
    char c = (*command)[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '<' && c != '>')) {
      rest += c;
      ++i;
      continue;
    }
    bool append = c == '>' && i + 1 < command->size() && (*command)[i + 1] == '>';
    i += append ? 2 : 1;
    while (i < command->size() && IsBlank((*command)[i])) ++i;
    std::string name;
    bool nameQuoted = false;
    // Quotes in a name are removed; the name ends at an unquoted blank, '<' or '>'.
    while (i < command->size()) {
      char n = (*command)[i];
      if (n == '"') {
        nameQuoted = !nameQuoted;
        ++i;
        continue;
      }
      if (!nameQuoted && (IsBlank(n) || n == '<' || n == '>')) break;
      name += n;
      ++i;
    }
    if (name.empty()) return false;
    if (c == '<') {
      *input = name;
    } else {
      *output = (append ? ">" : "") + name;
    }
    rest += ' ';
  }
  *command = rest;
  return true;
}

// A work file for a pipe, in TEMP (or TMP, or the current directory).
std::string PipeFileName() {
  std::string directory;
  // The first of TEMP and TMP that names an existing directory is used; without one the bare name
  // lands in the current directory.
  for (const char* name : {"TEMP", "TMP"}) {
    std::optional<std::string> value = DosGetEnv(name);
    if (value && !value->empty() && DosDirectoryExists(value->c_str())) {
      directory = *value;
      break;
    }
  }
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  // Tries PIPE0.$$$ to PIPE999.$$$, keeping the first that DosCreateNew succeeds on; the file is
  // left empty, and "" means every attempt failed.
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    std::string name = directory + "PIPE" + std::to_string(attempt) + ".$$$";
    DosHandle handle;
    if (DosCreateNew(name.c_str(), 0, &handle) == kDosOk) {
      DosClose(handle);
      return name;
    }
  }
  return "";
}

// The command word of an external command: up to a blank, "/" or the end; a quoted
// word keeps its blanks.
std::string ProgramWord(const std::string& command, size_t* end) {
  std::string word;
  size_t i = 0;
  bool quoted = false;
  // Quote characters are dropped; "/" ends the word, so "FOO/X" runs FOO with tail "/X", and *end
  // marks where the tail starts.
  for (; i < command.size(); ++i) {
    char c = command[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (IsBlank(c) || c == '/')) break;
    word += c;
  }
  *end = i;
  return word;
}

void RunExternal(const std::string& command) {
  size_t end = 0;
  std::string program = ProgramWord(command, &end);
  std::string tail = command.substr(end);
  while (!tail.empty() && IsBlank(tail.front())) tail.erase(0, 1);
  std::string path = program;
  // FindProgram rewrites path to the file it found and reports its kind.
  int kind = program.empty() ? kProgramNotFound : FindProgram(&path);
  InterpreterState& state = Interpreter();
  if (kind == kProgramBatch) {
    // %0 is the program word as written: a quoted name stays quoted where it is used.
    std::vector<std::string> arguments = QuotedWords(tail, " \t");
    arguments.insert(arguments.begin(), Trim(command.substr(0, end)));
    // Without CALL, a batch file run from a batch file is only recorded; RunBatchFile picks up
    // chainPath and chainArguments after the current line.
    if (state.inBatch && !state.calling) {
      // As under DOS, the batch file takes the running one's place: a batch file that
      // names itself loops, in constant memory, until the user ends it.
      state.chainPending = true;
      state.chainPath = path;
      state.chainArguments = arguments;
      return;
    }
    RunBatchFile(path, arguments);
    return;
  }
  if (kind != kProgramDirect) {
    SayLine("Bad command or file name");
    state.errorLevel = 1;
    return;
  }
  DosExitStatus status;
  int error = DosExec(path.c_str(), tail, nullptr, &status);
  if (error != kDosOk) {
    const std::string problem = DosTakeProgramProblem();
    SayLine(problem.empty() ? "Cannot execute " + program : problem);
    state.errorLevel = 1;
    return;
  }
  // A status type other than 0 gives errorLevel 255.
  state.errorLevel = status.type == 0 ? status.code : 255;
}

// Splits off the command word of an internal command: the letters up to a blank or a
// character that ends a DOS command name ("CD\", "ECHO.", "DIR/W" all work).
bool SplitInternal(const std::string& command, std::string* name, std::string* arguments) {
  size_t i = 0;
  while (i < command.size() && isalpha(static_cast<unsigned char>(command[i]))) ++i;
  std::string word = AsciiUpper(command.substr(0, i));
  if (i < command.size() && !IsBlank(command[i]) &&
      std::string("/\\.;,=+\"").find(command[i]) == std::string::npos) {
    return false;
  }
  if (!IsInternalCommand(word)) return false;
  *name = word;
  std::string rest = command.substr(i);
  // "ECHO." prints an empty line; the dot is not part of the text.
  if (word == "ECHO" && !rest.empty() && rest[0] != ' ' && rest[0] != '\t') {
    rest.erase(0, 1);
    *arguments = rest;
    if (rest.empty()) *arguments = "\x01";  // an explicit empty line
    return true;
  }
  while (!rest.empty() && IsBlank(rest.front())) rest.erase(0, 1);
  *arguments = rest;
  return true;
}

}  // namespace

// One function-local state, created on first use, is shared by every command and batch level.
InterpreterState& Interpreter() {
  static InterpreterState state;
  return state;
}

// Quote characters stay in the words, and empty words between separators are dropped; the '\0'
// check matters because strchr matches a string's own terminator.
std::vector<std::string> QuotedWords(const std::string& text, const char* separators) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c != '\0' && strchr(separators, c) != nullptr) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Quotes are removed and separators are blanks, ',', ';' and '='; any tracks quotes, so 'a,"" b'
// yields "a", "" and "b".
std::vector<std::string> SplitWords(const std::string& arguments) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : arguments) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
      continue;
    }
    if (!quoted && (IsBlank(c) || c == ',' || c == ';' || c == '=')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
      continue;
    }
    word += c;
    any = true;
  }
  if (any) words.push_back(word);
  return words;
}

void ExecuteCommand(const std::string& given) {
  std::string command = Trim(given);
  // Only one leading '@' is removed.
  if (!command.empty() && command[0] == '@') command = Trim(command.substr(1));
  if (command.empty()) return;
  // "D:" alone changes the current drive.
  if (command.size() == 2 && command[1] == ':' && isalpha(static_cast<unsigned char>(command[0]))) {
    if (DosSetCurrentDrive(AsciiUpper(command[0])) != kDosOk) {
      SayLine("Invalid drive specification");
      Interpreter().errorLevel = 1;
    }
    return;
  }
  std::string name, arguments;
  if (SplitInternal(command, &name, &arguments)) {
    RunInternalCommand(name, arguments);
    return;
  }
  RunExternal(command);
}

void ExecuteLine(const std::string& line) {
  std::vector<std::string> pieces = SplitPipes(line);
  std::string pipeIn;
  for (size_t i = 0; i < pieces.size() && !Interpreter().exitRequested; ++i) {
    std::string command = pieces[i];
    // names[0] is input and names[1] output; the third name stays empty.
    std::string names[3];
    if (!TakeRedirections(&command, &names[0], &names[1])) {
      SayLine("Syntax error");
      Interpreter().errorLevel = 1;
      break;
    }
    // An explicit "<" on a piece takes precedence over the pipe's work file.
    if (names[0].empty() && !pipeIn.empty()) names[0] = pipeIn;
    std::string pipeOut;
    if (i + 1 < pieces.size()) {
      pipeOut = PipeFileName();
      if (pipeOut.empty()) {
        SayLine("Intermediate file error during pipe");
        Interpreter().errorLevel = 1;
        break;
      }
      // An explicit ">" leaves the work file unused and the next piece reads it empty.
      if (names[1].empty()) names[1] = pipeOut;
    }
    // Flushing before redirecting and before restoring keeps buffered output with the handle it
    // was written for.
    ConsoleFlush();
    DosSavedHandles saved;
    int error = DosRedirectStandardHandles(names, &saved);
    if (error == kDosOk) {
      ExecuteCommand(command);
      ConsoleFlush();
      DosRestoreStandardHandles(&saved);
    } else {
      SayLine(error == kDosFileNotFound ? "File not found" : "File creation error");
      Interpreter().errorLevel = 1;
    }
    // Each work file is deleted once the piece reading it has run; the last is deleted after the
    // loop, also when the loop stops at an error.
    if (!pipeIn.empty()) DosDelete(pipeIn.c_str());
    pipeIn = pipeOut;
    if (error != kDosOk) break;
  }
  if (!pipeIn.empty()) DosDelete(pipeIn.c_str());
}

namespace {

// %0-%9 and %% of a batch line, and %NAME% from the environment.
std::string ExpandBatchLine(const std::string& line, const std::vector<std::string>& arguments) {
  std::string result;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%' || i + 1 >= line.size()) {
      result += line[i];
      continue;
    }
    char next = line[i + 1];
    if (next == '%') {
      result += '%';
      ++i;
    } else if (next >= '0' && next <= '9') {
      size_t index = static_cast<size_t>(next - '0');
      if (index < arguments.size()) result += arguments[index];
      ++i;
    } else {
      size_t close = line.find('%', i + 1);
      if (close == std::string::npos) {
        result += line[i];
        continue;
      }
      std::string name = AsciiUpper(line.substr(i + 1, close - i - 1));
      if (std::optional<std::string> value = DosGetEnv(name.c_str())) result += *value;
      i = close;
    }
  }
  return result;
}

bool ReadBatchLines(const std::string& path, std::vector<std::string>* lines) {
  DosHandle handle;
  if (DosOpen(path.c_str(), kOpenRead, &handle) != kDosOk) return false;
  std::string content;
  char buffer[4096];
  size_t done = 0;
  // Reading stops on an error or a zero-byte read.
  while (DosRead(handle, buffer, sizeof buffer, &done) == kDosOk && done > 0) {
    content.append(buffer, done);
  }
  DosClose(handle);
  // The raw bytes pass through Utf8ToCp437 before the split into lines.
  content = Utf8ToCp437(content);
  std::string line;
  for (char c : content) {
    if (c == '\x1A') break;  // end of a DOS text file
    // Lines end at LF and CR is dropped anywhere; a final line without LF is kept only if it is
    // not empty.
    if (c == '\n') {
      lines->push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines->push_back(line);
  return true;
}

// After Ctrl+C or Ctrl+Break: true when the user ends the batch job. Without an answer
// (no more input) the job ends.
bool TerminateBatchJob() {
  SayLine("");
  for (;;) {
    Say("Terminate batch job (Y/N)? ");
    ConsoleFlush();
    std::optional<std::string> answer = ConsoleReadLine();
    if (!answer) {
      SayLine("");
      return true;
    }
    // Any other answer, including an empty line, asks again.
    char key = answer->empty() ? 0 : AsciiUpper(answer->front());
    if (key == 'Y') return true;
    if (key == 'N') return false;
  }
}

}  // namespace

void RunBatchFile(const std::string& given, const std::vector<std::string>& givenArguments) {
  InterpreterState& state = Interpreter();
  // Clearing calling lets batch files started from this one chain again unless they use CALL.
  state.calling = false;
  DosCatchBreak();
  std::string path = given;
  std::vector<std::string> arguments = givenArguments;
  // Each pass runs one batch file; chaining replaces path and arguments and loops, so a chain
  // never deepens recursion.
  for (;;) {
    std::vector<std::string> lines;
    if (!ReadBatchLines(path, &lines)) {
      SayLine("Batch file missing");
      state.errorLevel = 1;
      break;
    }
    state.inBatch = true;
    state.batchLines = std::move(lines);
    state.batchArguments = std::move(arguments);
    state.nextLine = 0;
    while (state.inBatch && !state.exitRequested && !state.chainPending && !state.batchTerminated &&
           state.nextLine < state.batchLines.size()) {
      // nextLine advances before the line runs, so a GOTO inside it takes effect for the next
      // pass.
      std::string raw = state.batchLines[state.nextLine++];
      std::string line = ExpandBatchLine(raw, state.batchArguments);
      std::string trimmed = Trim(line);
      if (trimmed.empty() || trimmed[0] == ':') continue;  // labels are not commands
      // Unless the line starts with '@', it is echoed after the current directory, as a prompt
      // would show it.
      if (state.echo && trimmed[0] != '@') {
        std::string directory;
        DosGetCurrentDirectory(0, &directory);
        SayLine("");
        SayLine(directory + ">" + trimmed);
      }
      ExecuteLine(line);
      // A pending break is checked after each line.
      if (DosTakeBreak() && TerminateBatchJob()) state.batchTerminated = true;
    }
    // Only a chain request continues; EXIT or a terminated job ends the whole chain.
    if (!state.chainPending || state.exitRequested || state.batchTerminated) break;
    state.chainPending = false;
    path = std::move(state.chainPath);
    arguments = std::move(state.chainArguments);
  }
  state.chainPending = false;
  state.inBatch = false;
}
