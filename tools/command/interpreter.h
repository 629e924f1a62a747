// The command interpreter: runs DOS command lines and batch files. A line is split
// into its piped commands; each command's redirections are taken out and applied to
// handles 0 and 1; the command is internal or a program found as DOS finds it and
// started through EXEC. No line ever reaches a host shell.
#pragma once

#include <string>
#include <vector>

// The interpreter's state, owned by interpreter.cpp for the whole run.
struct InterpreterState {
  bool echo = true;            // ECHO ON/OFF inside batch files
  int errorLevel = 0;          // exit code of the last program or failed command
  bool breakChecking = false;  // BREAK ON/OFF: kept and shown; the host checks always
  bool verifyWrites = false;   // VERIFY ON/OFF: kept and shown; writes are not re-read
  bool inFor = false;          // a FOR is running its command (FOR does not nest)
  bool exitRequested = false;
  // The batch file running now: its lines, the next line, and %0-%9.
  bool inBatch = false;
  std::vector<std::string> batchLines;
  size_t nextLine = 0;
  std::vector<std::string> batchArguments;
  // A batch file named as a command inside a batch file replaces the running one once
  // the line is done (CALL runs it and comes back instead).
  bool calling = false;  // CALL is running its command
  bool chainPending = false;
  std::string chainPath;
  std::vector<std::string> chainArguments;
  bool batchTerminated = false;  // the user ended the batch job (Ctrl+C, Y)
};
InterpreterState& Interpreter();

// Runs one command line (pipes, redirections, one or more commands).
void ExecuteLine(const std::string& line);
// Runs a batch file (a DOS path) with its arguments, as the top level or by CALL, and
// every batch file it chains to in its place. Ctrl+C or Ctrl+Break asks whether to end
// the batch job.
void RunBatchFile(const std::string& path, const std::vector<std::string>& arguments);

// One command without pipes or redirections: internal or external.
void ExecuteCommand(const std::string& command);

// Internal commands: true when `name` (upper case) is one, after running it with the
// rest of the command (`arguments`, leading blanks removed).
bool RunInternalCommand(const std::string& name, const std::string& arguments);
bool IsInternalCommand(const std::string& name);

// Words of an internal command's arguments: blanks, tabs, commas, semicolons and
// equals signs separate; double quotes group.
std::vector<std::string> SplitWords(const std::string& arguments);

// Words of a text split at any of the `separators` outside double quotes, with the quotes
// kept, as DOS keeps them: %1-%9 of a batch file and the members of a FOR set, so that a
// quoted name stays quoted where it is used.
std::vector<std::string> QuotedWords(const std::string& text, const char* separators);
