// Running programs on the current or the tagged entries: a typed command with "!" for
// the file (R, Ctrl+R), the configured archive shell, editor, lister and word processor
// (S, Alt+E, Alt+L, Alt+W), the command associated with the file's extension
// (Ctrl+Enter), the command interpreter (Alt+S) and the help viewer (F1).
//
// A file's path reaches a command line only through the "!" rule or QuoteCommandPath
// (browser/run_command.h): whatever the name holds, it stays one argument, and a name
// that cannot be quoted is refused with a message. The path is the one EntryFilePath
// checks, so that a command never reaches a file that took over the entry's name.
#include <string>

#include "browser/browser_state.h"
#include "browser/command_prompt.h"
#include "browser/commands.h"
#include "browser/entry_file.h"
#include "browser/run_command.h"
#include "browser/screen_save.h"
#include "config/config.h"
#include "launch/launcher.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/line_modes.h"
#include "screen/video_state.h"
#include "search/tables.h"

namespace {

// The end of a command that ran a child: the Browser's screen put back, or, when the
// line mode could not be given back (a terminal made lower meanwhile), drawn anew for
// the rows the screen has.
CommandEnd PutBrowserBack(int rows) {
  RestoreBrowserScreen();
  return gVideoState.rows == rows ? CommandEnd::kStatus : CommandEnd::kRestart;
}

void ShowUnquotable(const std::string& path) {
  ShowMessage(path.c_str(), "HOLDS A \" CHARACTER: IT CANNOT BE PUT ON A COMMAND LINE");
}

void ShowTooLong(const std::string& path) {
  ShowMessage(path.c_str(), "THE COMMAND WITH THIS PATH IS TOO LONG TO RUN");
}

// program + " " + path, with the path quoted as the "!" rule quotes it; false after a
// message when the path cannot be put on a command line.
bool ProgramOnPath(const std::string& program, const std::string& path, std::string* command) {
  std::string quoted;
  if (!QuoteCommandPath(path, &quoted)) {
    ShowUnquotable(path);
    return false;
  }
  *command = program + " " + quoted;
  if (command->size() >= kCommandBufferSize) {
    ShowTooLong(path);
    return false;
  }
  return true;
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

void RunOnClearedScreen(const std::string& command) {
  RunChild(command, true);
}

// The word processor gets a 25-row screen, and always runs through the launcher,
// swapped to expanded memory first.
void RunAsWordProcessor(const std::string& command) {
  const int rows = gVideoState.rows;
  ClearScreen(0x0F);
  if (rows != 25) SetTextLines(25);
  const int launcher = ConfigWord(kCfgLauncher);
  const uint16_t options = gCommandRunner.swapOptions;
  SetConfigWord(kCfgLauncher, 1);
  gCommandRunner.swapOptions = kSwapWordProcessor;
  SuspendScreen(true);  // the cleared screen reaches the terminal's own screen too
  RunCommandLine(command.c_str());
  if (gCommandRunner.problemShown) WaitToReturn();
  SetConfigWord(kCfgLauncher, launcher);
  gCommandRunner.swapOptions = options;
  if (gVideoState.rows != rows) SetTextLines(rows);
  ResumeScreen();
}

// S, Alt+E, Alt+L, Alt+W: the configured program on the current entry, run by `run`;
// nothing when it is empty.
CommandEnd RunConfigured(int position, ConfigTextField field,
                         void (*run)(const std::string& command) = RunOnClearedScreen) {
  const std::string program = ConfigText(field);
  if (Blank(program)) return CommandEnd::kStatus;
  const int rows = gVideoState.rows;
  SaveBrowserScreen();
  std::string path, command;
  if (EntryFileToActOn(position, &path) && ProgramOnPath(program, path, &command)) run(command);
  return PutBrowserBack(rows);
}

// The extension the associations are looked up by: what follows the last "." of the
// file's name, with the "." and upper-cased; empty for a name without one.
std::string ExtensionOf(const std::string& path) {
  const size_t name = path.rfind('\\');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (name != std::string::npos && dot < name)) return "";
  std::string extension = path.substr(dot);
  AsciiUpperInPlace(&extension);
  return extension == "." ? "" : extension;
}

// True when the association's list (".ZIP.ARJ.LZH", also with blanks or commas between
// the items) names the extension as one of its items: ".C" is not ".COM".
bool ListNamesExtension(const std::string& list, const std::string& extension) {
  const std::string wanted = extension.substr(1);
  size_t at = 0;
  while (at < list.size()) {
    const size_t end = list.find_first_of(". ,;", at);
    std::string item = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
    AsciiUpperInPlace(&item);
    if (!item.empty() && item == wanted) return true;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

// The command of the first association whose list names the extension; empty if none.
std::string AssociatedCommand(const std::string& extension) {
  if (extension.empty()) return "";
  for (int i = 0; i < kCfgAssociations; ++i) {
    if (ListNamesExtension(ConfigText(CfgAssociationExtensions(i)), extension)) {
      return ConfigText(CfgAssociationCommand(i));
    }
  }
  return "";
}

}  // namespace

CommandEnd RunAgainstCurrent(int position) {
  const int rows = gVideoState.rows;
  SaveBrowserScreen();
  std::string path, command;
  if (EntryFileToActOn(position, &path) && AskForCommand(CommandPrompt::kCurrent) &&
      EntryFileStillAt(position, path)) {
    const Expansion result = ExpandCommand(gBrowser.lastCommand, path, &command);
    if (result != Expansion::kDone) {
      ShowCommandError(result);
    } else {
      RunChild(command, true, ConfigWord(kCfgPauseAfterCommand) != 0);
    }
  }
  return PutBrowserBack(rows);
}

CommandEnd RunAgainstTagged(int) {
  const int rows = gVideoState.rows;
  const int stored = Tables().storedCount;
  const OrderSlot* order = OrderIndex();
  SaveBrowserScreen();
  bool asked = false;
  bool suspended = false;
  bool ran = false;
  bool passedOver = false;
  for (int p = 0; p < stored; ++p) {
    if (!(EntryAt(order[p]).flags & kFlagTagged)) continue;
    if (!asked) {
      asked = true;
      if (!AskForCommand(CommandPrompt::kTagged)) break;
      if (gBrowser.lastCommand.find('!') == std::string::npos) {
        ShowCommandError(Expansion::kNoMark);
        break;
      }
    }
    std::string path, command, problem;
    if (EntryFilePath(p, &path) != 0) {
      problem = path + " - no longer exists, or is another file now: not run";
    } else {
      const Expansion result = ExpandCommand(gBrowser.lastCommand, path, &command);
      if (result != Expansion::kDone) problem = ExpansionProblemLine(result, path);
    }
    if (!suspended) {
      // The commands' output stays in view from the first to the last: the screen is
      // handed over, cleared, once for all of them.
      SuspendScreen(true);
      suspended = true;
    }
    if (!problem.empty()) {
      ConsoleWrite("\n" + problem + "\n");
      passedOver = true;
      continue;
    }
    RunCommandLine(command.c_str());
    passedOver = passedOver || gCommandRunner.problemShown;
    ran = true;
  }
  if (suspended) {
    const bool pauses = !gBrowser.lastCommand.empty() && gBrowser.lastCommand[0] == '~';
    // A file passed over is reported on this screen: it stays until a key.
    if ((ran && ConfigWord(kCfgPauseAfterCommand) != 0 && !pauses) || passedOver) {
      WaitToReturn();
    }
    ResumeScreen();
  }
  return PutBrowserBack(rows);
}

CommandEnd RunArchiveShell(int position) {
  return RunConfigured(position, kCfgArchiveShell);
}

CommandEnd EditCurrent(int position) {
  return RunConfigured(position, kCfgEditor);
}

CommandEnd ListCurrent(int position) {
  return RunConfigured(position, kCfgLister);
}

CommandEnd RunWordProcessor(int position) {
  return RunConfigured(position, kCfgWordProcessor, RunAsWordProcessor);
}

CommandEnd SmartLaunch(int position) {
  const std::string command = AssociatedCommand(ExtensionOf(CommandPath(position)));
  if (Blank(command)) {
    gBrowserRun.pendingKey = kKeyAltL;  // no association: the lister shows the file
    return CommandEnd::kStatus;
  }
  const int rows = gVideoState.rows;
  SaveBrowserScreen();
  std::string path, line;
  if (EntryFileToActOn(position, &path)) {
    const Expansion result = ExpandCommand(command, path, &line);
    if (result == Expansion::kNoMark) line = command;  // runs as it stands
    if (result == Expansion::kDone || result == Expansion::kNoMark) {
      RunChild(line, true);
    } else if (result == Expansion::kUnquotable) {
      ShowUnquotable(path);
    } else {
      ShowTooLong(path);
    }
  }
  return PutBrowserBack(rows);
}

CommandEnd ShellToDos(int) {
  const int rows = gVideoState.rows;
  SaveBrowserScreen();
  RunChild("", true);
  return PutBrowserBack(rows);
}

CommandEnd ShowHelp(int) {
  const int rows = gVideoState.rows;
  SaveBrowserScreen();
  RunChild(FormatToString("rorevu.com 2 %d", ConfigWord(kCfgHelpColour)), false);
  return PutBrowserBack(rows);
}
