// The internal commands that show or set the interpreter's and the machine's state:
// FOR, VOL, VERIFY, BREAK, TRUENAME, DATE, TIME and PROMPT.
#include <cstdio>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tools/command/interpreter.h"
#include "tools/command/output.h"
#include "tools/command/state_commands.h"
#include "tools/command/wildcards.h"

namespace {

// A member with wildcards stands for the files it matches (no directories, no hidden
// files), each with the directory part as written. A name with a blank is put in double
// quotes, so that it stays one word of the command it is put into.
std::vector<std::string> ExpandMember(const std::string& member) {
  if (!HasWildcards(member)) return {member};
  const std::string prefix = DirectoryPrefix(member);
  std::vector<std::string> names;
  for (const std::string& match : Matches(member)) {
    std::string name = prefix + match;
    bool blank = name.find_first_of(" \t") != std::string::npos;
    names.push_back(blank && name.find('"') == std::string::npos ? "\"" + name + "\"" : name);
  }
  return names;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

std::string OnOff(bool on) {
  return on ? "on" : "off";
}

// BREAK and VERIFY: show the setting, or set it from ON or OFF.
bool Switch(const char* name, bool* setting, const std::string& arguments) {
  const std::string word = WithoutTrailingBlanks(AsciiUpper(arguments));
  if (word.empty()) {
    SayLine(std::string(name) + " is " + OnOff(*setting));
  } else if (word == "ON" || word == "OFF") {
    *setting = word == "ON";
  } else {
    SayLine("Must specify ON or OFF");
    return false;
  }
  return true;
}

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// DATE and TIME show the host's clock; the host's clock is not the interpreter's to
// change, so a new value is refused with a message, and an empty answer keeps it.
bool ShowClock(bool date, const std::string& arguments) {
  DosDateTime now = DosGetDateTime();
  char text[64];
  std::string given = arguments;
  if (given.empty()) {
    if (date) {
      snprintf(text, sizeof text, "Current date is %s %02d-%02d-%04d", kWeekdays[now.weekday % 7],
               now.month, now.day, now.year);
    } else {
      snprintf(text, sizeof text, "Current time is %2d:%02d:%02d.%02d%c",
               now.hours % 12 == 0 ? 12 : now.hours % 12, now.minutes, now.seconds, now.hundredths,
               now.hours < 12 ? 'a' : 'p');
    }
    SayLine(text);
    Say(date ? "Enter new date (mm-dd-yy): " : "Enter new time: ");
    ConsoleFlush();
    std::optional<std::string> answer = ConsoleReadLine();
    if (!answer) SayLine("");
    given = WithoutTrailingBlanks(answer ? *answer : "");
  }
  if (given.empty()) return true;
  SayLine(date ? "The date cannot be changed from here" : "The time cannot be changed from here");
  return false;
}

}  // namespace

bool BreakCommand(const std::string& arguments) {
  return Switch("BREAK", &Interpreter().breakChecking, arguments);
}

bool VerifyCommand(const std::string& arguments) {
  return Switch("VERIFY", &Interpreter().verifyWrites, arguments);
}

bool DateCommand(const std::string& arguments) {
  return ShowClock(true, arguments);
}

bool TimeCommand(const std::string& arguments) {
  return ShowClock(false, arguments);
}

bool PromptCommand(const std::string& arguments) {
  // Without text the prompt goes back to the default, as DOS removes the variable.
  DosSetEnv("PROMPT", arguments.c_str());
  return true;
}

bool TrueNameCommand(const std::string& arguments) {
  std::vector<std::string> words = SplitWords(arguments);
  std::string full;
  int error = DosQualifyPath(words.empty() ? "." : words[0].c_str(), &full);
  if (error != kDosOk) {
    SayLine(error == kDosInvalidDrive ? "Invalid drive specification" : "Path not found");
    return false;
  }
  SayLine(full);
  return true;
}

bool VolumeCommand(const std::string& arguments) {
  std::vector<std::string> words = SplitWords(arguments);
  char drive = DosGetCurrentDrive();
  if (!words.empty()) {
    const std::string& word = words[0];
    if (word.size() != 2 || word[1] != ':') {
      SayLine("Invalid drive specification");
      return false;
    }
    drive = AsciiUpper(word[0]);
  }
  if (!DriveExists(drive)) {
    SayLine("Invalid drive specification");
    return false;
  }
  SayLine("");
  SayLine(std::string(" Volume in drive ") + drive + " has no label");
  return true;
}

// FOR %V IN (set) DO command: the command once for each member of the set, with %V
// replaced by it. In a batch file the variable is written %%V; the batch expansion has
// made that %V by the time the line gets here.
bool ForCommand(const std::string& arguments) {
  size_t at = 0;
  auto skipBlanks = [&]() {
    while (at < arguments.size() && (arguments[at] == ' ' || arguments[at] == '\t')) ++at;
  };
  auto takeWord = [&]() {
    skipBlanks();
    size_t start = at;
    while (at < arguments.size() && arguments[at] != ' ' && arguments[at] != '\t' &&
           arguments[at] != '(')
      ++at;
    return arguments.substr(start, at - start);
  };
  std::string variable = takeWord();
  std::string in = AsciiUpper(takeWord());
  skipBlanks();
  bool valid = variable.size() == 2 && variable[0] == '%' && variable[1] != '%' && in == "IN" &&
               at < arguments.size() && arguments[at] == '(';
  size_t close = valid ? arguments.find(')', at) : std::string::npos;
  if (close == std::string::npos) {
    SayLine("Syntax error");
    return false;
  }
  std::string set = arguments.substr(at + 1, close - at - 1);
  at = close + 1;
  std::string keyword = AsciiUpper(takeWord());
  skipBlanks();
  std::string command = arguments.substr(at);
  if (keyword != "DO" || command.empty()) {
    SayLine("Syntax error");
    return false;
  }
  InterpreterState& state = Interpreter();
  if (state.inFor) {
    SayLine("FOR cannot be nested");
    return false;
  }
  state.inFor = true;
  for (const std::string& member : QuotedWords(set, " \t,;=")) {
    for (const std::string& value : ExpandMember(member)) {
      if (state.exitRequested) break;
      std::string line;
      for (size_t i = 0; i < command.size(); ++i) {
        if (command.compare(i, 2, variable) == 0) {
          line += value;
          ++i;
        } else {
          line += command[i];
        }
      }
      ExecuteCommand(line);
    }
  }
  state.inFor = false;
  return true;
}
