#include "browser/run_command.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "ems/expanded_memory.h"
#include "launch/launcher.h"
#include "platform/console.h"
#include "platform/dos_box.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/string_utilities.h"
#include "platform/video.h"
#include "screen/keys.h"
#include "screen/line_modes.h"
#include "screen/video_state.h"

CommandRunner gCommandRunner;

namespace {

// The program and the tail of a command: split at the first blank; a program given in
// double quotes runs to the closing quote.
void SplitCommand(const std::string& command, std::string* program, std::string* tail) {
  if (!command.empty() && command[0] == '"') {
    size_t close = command.find('"', 1);
    if (close != std::string::npos) {
      *program = command.substr(1, close - 1);
      size_t rest = close + 1;
      if (rest < command.size() && command[rest] == ' ') ++rest;
      *tail = command.substr(rest);
      return;
    }
  }
  size_t blank = command.find(' ');
  *program = command.substr(0, blank);
  *tail = blank == std::string::npos ? "" : command.substr(blank + 1);
}

// The interpreter named by COMSPEC, for the system call: its program and the switches
// that followed its name.
bool ComspecProgram(std::string* program, std::string* switches) {
  std::optional<std::string> comspec = DosGetEnv("COMSPEC");
  if (!comspec || comspec->empty()) return false;
  size_t first = comspec->find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  size_t end = comspec->find_first_of(" \t", first);
  *program = comspec->substr(first, end == std::string::npos ? std::string::npos : end - first);
  *switches = end == std::string::npos ? "" : comspec->substr(end + 1) + " ";
  return true;
}

int SystemCall(const std::string& command) {
  std::string program, switches;
  if (!ComspecProgram(&program, &switches)) return -1;
  std::string tail = command.empty() ? switches : switches + "/c " + command;
  DosExitStatus status;
  int error = DosExec(program.c_str(), tail, nullptr, &status);
  if (error != 0) return -1;
  return status.type << 8 | status.code;
}

}  // namespace

int RunCommandLine(const char* command) {
  std::string line = command ? command : "";
  bool pause = !line.empty() && line[0] == '~';
  if (pause) line.erase(0, 1);
  int result;
  if (ConfigWord(kCfgLauncher) != 0) {
    std::string program, tail;
    SplitCommand(line, &program, &tail);
    // The child gets the program's own environment (with the prompt text set at
    // start-up), in the host form the host layer keeps for children.
    uint16_t options = gCommandRunner.swapOptions;
    result = RunProgram(program.c_str(), tail.c_str(), options, 65535, nullptr);
    if (result == kRunNotFound) {
      std::string again = "/c " + line;
      result = RunProgram(nullptr, again.c_str(), options, 65535, nullptr);
    }
  } else {
    result = SystemCall(line);
  }
  const std::string problem = DosTakeProgramProblem();
  gCommandRunner.problemShown = !problem.empty();
  if (!problem.empty()) ConsoleWrite("\n" + problem + "\n");
  if (pause) {
    ConsoleWrite("\n[Press any key to continue]");
    ConsoleFlush();
    ReadKey();
  }
  return result;
}

void SuspendScreen(bool clear) {
  if (clear) ClearScreen(0x0F);
  SetCursorShape(0);
  SetBlink(1);
  if (gExpandedMemory.inUse) SaveMap(gExpandedMemory.handle);
  VideoCloseFullScreen();
  // The child writes on the terminal's own screen, which video memory does not reach:
  // the clear is given to it too.
  if (clear) VideoClearConsole();
}

void ResumeScreen() {
  VideoOpenFullScreen();
  // Rows and columns changed by the child are put back as the Browser had them, as far
  // as the terminal still has them: a terminal made smaller meanwhile is followed as
  // after any resize (the key loop takes its size), never drawn past its edge.
  const int columns = gVideoState.columns;
  if (GetRowsFromBios() != gVideoState.rows) SetTextLines(gVideoState.rows);
  if (GetColumnsFromBios() > columns) SetTextColumns(columns);
  HideCursor();
  if (gCommandRunner.blinkOff) SetBlink(0);
  if (gExpandedMemory.inUse) {
    RestoreMap(gExpandedMemory.handle);
    MapFour(0, 1, 2, 3, gExpandedMemory.handle);
  }
}

void RunChild(const std::string& command, bool clear, bool pause) {
  SuspendScreen(clear);
  RunCommandLine(command.c_str());
  // A message on the console stays until a key, before the Browser covers it.
  if (pause || gCommandRunner.problemShown) WaitToReturn();
  ResumeScreen();
}

bool QuoteCommandPath(const std::string& path, std::string* quoted) {
  if (path.find('"') != std::string::npos) return false;
  const bool quote = path.find_first_of(" \t<>|&,;=+") != std::string::npos;
  *quoted = quote ? "\"" + path + "\"" : path;
  return true;
}

int ExpandBangRule(char* command, size_t capacity, const char* path) {
  const char* mark = std::strchr(command, '!');
  if (mark == nullptr) return 1;
  // Inside the user's own double quotes the path goes in as it is: quotes of ours would
  // close the user's and leave the path outside every quote.
  bool quoted = false;
  for (const char* c = command; c < mark; ++c) {
    if (*c == '"') quoted = !quoted;
  }
  std::string text = path;
  if (quoted ? text.find('"') != std::string::npos : !QuoteCommandPath(path, &text)) return 2;
  return ReplaceFirst(command, capacity, "!", text.c_str()) == 0 ? 0 : 3;
}

void WaitToReturn() {
  ConsoleWrite("\n[Press any key to return to KOB]");
  ConsoleFlush();
  ReadKey();
}
