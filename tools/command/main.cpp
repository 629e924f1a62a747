// COMMAND.COM: the command interpreter. "/c LINE" runs one DOS command line and ends
// with the exit code of its last program (1 after a failed internal command); without
// /c it starts the user's own host shell with the reminder of the DOS prompt.
#include <string>

#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "tools/command/interpreter.h"

namespace {

// The lines of PROMPT before its last "$_", with its $-codes as DOS shows them: the
// reminder a shell started from KOB shows ("Type EXIT to return to KOB").
std::string PromptReminder() {
  std::optional<std::string> prompt = DosGetEnv("PROMPT");
  if (!prompt) return "";
  size_t last = prompt->rfind("$_");
  if (last == std::string::npos) return "";
  std::string text;
  for (size_t i = 0; i < last; ++i) {
    char c = (*prompt)[i];
    if (c != '$' || i + 1 >= last) {
      text += c;
      continue;
    }
    char code = AsciiUpper((*prompt)[++i]);
    if (code == '_') text += '\n';
    if (code == 'G') text += '>';
    if (code == 'L') text += '<';
    if (code == 'B') text += '|';
    if (code == 'Q') text += '=';
    if (code == '$') text += '$';
  }
  return text;
}

// A host shell's user hands a line over as one argument, as to `sh -c` ("/c 'DIR /W'",
// or the whole "/c DIR /W" as one word): that argument is the line.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
      text.find('"', 1) == text.size() - 1) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // A DOS caller's line is taken as written: a quoted word is one word, and when it comes
  // first it is the program ("/c \"MY JOB.BAT\""), whatever characters its name holds.
  bool exact = false;
  std::string line = DosCommandLine(argc, argv, &exact);
  if (!exact) line = Unquoted(line);
  size_t at = 0;
  bool run = false;
  // Switches before /c (such as /E:1024 from COMSPEC) are accepted and ignored.
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at + 1 < line.size() && line[at] == '/' && (line[at + 1] == 'c' || line[at + 1] == 'C')) {
      at += 2;
      if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
      run = true;
      break;
    }
    size_t end = line.find_first_of(" \t", at);
    if (end == std::string::npos) end = line.size();
    at = end;
  }
  if (run) {
    ExecuteLine(exact ? line.substr(at) : Unquoted(line.substr(at)));
    ConsoleFlush();
    return Interpreter().errorLevel;
  }
  DosExitStatus status;
  if (DosRunHostShell(PromptReminder(), &status) != 0) {
    ConsoleWrite("Bad command or file name\n");
    ConsoleFlush();
    return 1;
  }
  return status.code;
}
