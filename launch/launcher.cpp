#include "launch/launcher.h"

#include <optional>

#include "launch/path_analysis.h"
#include "launch/spawner.h"
#include "platform/ascii.h"
#include "platform/dos_types.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/swap_pages.h"

namespace {

// The interpreter, found on the first run and kept for the whole run.
struct Interpreter {
  std::string path;
  std::string arguments;
};
Interpreter interpreter;

// Characters that end a program name in COMSPEC and a file name in a redirection.
constexpr const char* kDelimiters = ";,=+/\"[]|<> \t";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The kind of an analysed name that carries its extension; 0 when it does not exist.
int KindWithExtension(int analysis, const PathParts& parts) {
  int kind = AsciiUpper(parts.extension) == ".BAT" ? kProgramBatch : kProgramDirect;
  return (analysis & kPathFileExists) ? kind : kProgramNotFound;
}

// The first "<" or ">" outside double quotes: a quoted file name never redirects.
size_t FirstRedirection(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && (line[i] == '<' || line[i] == '>')) return i;
  }
  return std::string::npos;
}

}  // namespace

const std::string& InterpreterPath() {
  return interpreter.path;
}

const std::string& InterpreterArguments() {
  return interpreter.arguments;
}

void ForgetCommandInterpreter() {
  interpreter = Interpreter{};
}

void FindCommandInterpreter() {
  if (!interpreter.path.empty()) return;
  int kind = kProgramNotFound;
  std::optional<std::string> comspec = DosGetEnv("COMSPEC");
  if (comspec && !comspec->empty()) {
    std::string value = *comspec;
    size_t at = 0;
    while (at < value.size() && IsBlank(value[at])) ++at;
    size_t delimiter = value.find_first_of(kDelimiters, at);
    interpreter.arguments.clear();
    if (delimiter != std::string::npos) {
      // A blank or tab ends the path; another delimiter stays part of it.
      size_t end = delimiter;
      while (end < value.size() && IsBlank(value[end])) ++end;
      interpreter.arguments = value.substr(end, 78) + " ";
      value = value.substr(0, end > delimiter ? delimiter : value.size());
    }
    interpreter.path = value;
    kind = FindProgram(&interpreter.path);
    if (kind < 0) {
      interpreter.path.clear();
      return;
    }
  }
  if (kind == kProgramNotFound) {
    interpreter.arguments.clear();
    interpreter.path = "COMMAND.COM";
    if (FindProgram(&interpreter.path) <= 0) interpreter.path.clear();
  }
}

int TryProgramExtensions(std::string* path) {
  static const char* const kExtensions[] = {".COM", ".EXE", ".BAT"};
  for (int i = 0; i < 3; ++i) {
    std::string candidate = *path + kExtensions[i];
    if (IsPlainFile(candidate)) {
      *path = candidate;
      return i == 2 ? kProgramBatch : kProgramDirect;
    }
  }
  return kProgramNotFound;
}

int FindProgram(std::string* path) {
  if (path->empty()) {
    return interpreter.path.empty() ? kProgramNoInterpreter : kProgramInterpreter;
  }
  const std::string typed = *path;
  PathParts parts;
  int analysis = AnalyzePath(*path, kAnalyzeProgram, &parts, path);
  if (analysis < 0) return analysis;
  if ((analysis & kPathWildcards) || !(analysis & kPathName)) return kPathBadDots;
  int kind =
      (analysis & kPathExtension) ? KindWithExtension(analysis, parts) : TryProgramExtensions(path);
  if (kind != kProgramNotFound) return kind;
  if (analysis & (kPathDrive | kPathDirectory)) return kProgramNotFound;

  std::optional<std::string> searchPath = DosGetEnv("PATH");
  if (!searchPath) searchPath = "";
  std::string nameAndExtension = parts.name + parts.extension;
  size_t start = 0;
  while (start <= searchPath->size()) {
    size_t end = searchPath->find(';', start);
    if (end == std::string::npos) end = searchPath->size();
    std::string entry = searchPath->substr(start, end - start);
    start = end + 1;
    size_t first = 0;
    while (first < entry.size() && entry[first] == ' ') ++first;
    entry.erase(0, first);
    if (entry.empty()) continue;
    char last = entry.back();
    if (last != '\\' && last != '/' && last != ':') entry += '\\';
    *path = entry + nameAndExtension;
    PathParts found;
    int result = AnalyzePath(*path, kAnalyzeProgram, &found, path);
    if (result <= 0 || !(result & kPathName)) continue;
    kind =
        (result & kPathExtension) ? KindWithExtension(result, found) : TryProgramExtensions(path);
    if (kind != kProgramNotFound) return kind;
  }
  // A program no drive's PATH entry holds, such as ls with only the home directory on a
  // drive, is looked up on the host PATH, as the companions are found on theirs.
  std::string hostName;
  if (DosFindHostCommand(typed, &hostName)) {
    *path = hostName;
    return kProgramDirect;
  }
  return kProgramNotFound;
}

bool FindSwapDirectory(std::string* directory) {
  // Without TMP and TEMP the swap file goes to the host's temporary directory first,
  // never into a directory the program is working in; the current directory and the
  // root remain for a host whose temporary directory cannot take it, and with TMP or
  // TEMP set the host's comes last.
  std::vector<std::string> candidates;
  for (const char* name : {"TMP", "TEMP"}) {
    std::optional<std::string> value = DosGetEnv(name);
    if (value && !value->empty()) candidates.push_back(*value);
  }
  const bool named = !candidates.empty();
  if (!named && SwapDirectoryWritable(kHostTemporaryDirectory)) {
    *directory = kHostTemporaryDirectory;
    return true;
  }
  candidates.push_back(".\\");
  candidates.push_back("\\");
  for (const std::string& candidate : candidates) {
    PathParts parts;
    std::string full;
    int result = AnalyzePath(candidate, kAnalyzeDirectory, &parts, &full);
    if (result > 0 && (result & kPathIsDirectory) && !(result & kPathReadOnly) &&
        SwapDirectoryWritable(parts.drive + parts.directory)) {
      *directory = parts.drive + parts.directory;
      return true;
    }
  }
  if (named && SwapDirectoryWritable(kHostTemporaryDirectory)) {
    *directory = kHostTemporaryDirectory;
    return true;
  }
  return false;
}

bool ParseRedirections(std::string* commandLine, size_t at, std::string names[3]) {
  const std::string line = *commandLine;
  commandLine->resize(at);
  for (;;) {
    char stream = line[at++];
    bool append = false;
    if (stream != '<') {
      if (at < line.size() && line[at] == '&') {
        stream = '&';
        ++at;
      }
      if (at < line.size() && line[at] == '>') {
        append = true;
        ++at;
      }
    }
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t end = line.find_first_of(kDelimiters, at);
    if (end == std::string::npos) end = line.size();
    if (end == at) return false;
    std::string& slot = names[stream == '<' ? 0 : stream == '>' ? 1 : 2];
    if (!slot.empty()) return false;
    slot = (append ? ">" : "") + line.substr(at, end - at);
    at = end;
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size() || (line[at] != '<' && line[at] != '>')) return true;
  }
}

namespace {

// The swap directory and target for one run, then the run itself.
uint16_t SwapAndSpawn(uint16_t swapOptions, const std::string& programPath,
                      const std::string& commandLine, const std::vector<std::string>* arguments,
                      const std::vector<std::string>* environment,
                      const std::string redirections[3]) {
  std::string swapDirectory;
  if (swapOptions & kSwapDisk) {
    if (FindSwapDirectory(&swapDirectory)) {
      swapOptions |= kSwapUniqueFile;
    } else {
      swapOptions &= static_cast<uint16_t>(~kSwapDisk);
    }
  }
  if (!environment) swapOptions |= kSwapInheritEnvironment;
  if (PrepareSwap(swapOptions, swapDirectory) != 0) return kRunNoSwapTarget;
  return SpawnSwapped(swapOptions, programPath, commandLine, environment, redirections, arguments);
}

// An argument as a command line shows it: in double quotes when it holds a blank or a
// character the line would take for a redirection.
std::string LineArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t<>|") == std::string::npos) return argument;
  return "\"" + argument + "\"";
}

}  // namespace

uint16_t RunProgramWithArguments(const std::string& program,
                                 const std::vector<std::string>& arguments, uint16_t swapOptions,
                                 bool swap) {
  std::string programPath = program;
  FindCommandInterpreter();
  int kind = FindProgram(&programPath);
  if (kind <= 0) return static_cast<uint16_t>(kRunNotFound + -kind);
  if (kind == kProgramInterpreter) return kRunNotFound;  // no program was named
  std::string commandLine;
  bool quotable = true;
  for (const std::string& argument : arguments) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += LineArgument(argument);
    quotable = quotable && argument.find('"') == std::string::npos;
  }
  if (kind == kProgramBatch) {
    // A batch file reads its arguments from the interpreter's command line, which
    // cannot carry a double quote.
    if (!quotable) return kRunNotFound;
    return RunProgram(programPath.c_str(), commandLine.c_str(), swapOptions, 65535, nullptr);
  }
  if (!swap) {
    DosExecPlan plan;
    DosExitStatus status;
    int error = DosPrepareExec(programPath.c_str(), commandLine, &arguments, nullptr, &plan);
    if (error == kDosOk) error = DosRunExec(plan, &status);
    if (error != kDosOk) return static_cast<uint16_t>(kRunLoadFailed + error);
    return static_cast<uint16_t>(status.type << 8 | status.code);
  }
  const std::string noRedirections[3];
  return SwapAndSpawn(swapOptions, programPath, commandLine, &arguments, nullptr, noRedirections);
}

uint16_t RunProgram(const char* program, const char* parameters, uint16_t swapOptions,
                    uint16_t memoryRequest, const std::vector<std::string>* environment) {
  (void)memoryRequest;  // every caller asks for all memory: the program always swaps
  std::string programPath = program ? program : "";
  std::string tail = parameters ? parameters : "";
  FindCommandInterpreter();
  int kind = FindProgram(&programPath);
  if (kind <= 0) return static_cast<uint16_t>(kRunNotFound + -kind);

  std::string commandLine;
  if (kind == kProgramBatch || kind == kProgramInterpreter) {
    if (interpreter.path.empty()) return kRunNoInterpreter;
    commandLine = interpreter.arguments;
    // a path with a blank stays one word of the interpreter's line
    if (kind == kProgramBatch) commandLine += "/c " + LineArgument(programPath) + " ";
    commandLine += tail;
    programPath = interpreter.path;
  } else {
    commandLine = tail;
  }

  std::string redirections[3];
  size_t redirection = FirstRedirection(commandLine);
  if (redirection != std::string::npos &&
      !ParseRedirections(&commandLine, redirection, redirections)) {
    return kRunBadRedirection;
  }

  return SwapAndSpawn(swapOptions, programPath, commandLine, nullptr, environment, redirections);
}
