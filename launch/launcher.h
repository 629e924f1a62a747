// The command launcher: finds a program as the command interpreter would (current
// directory, then PATH, trying .COM, .EXE and .BAT), decides between running it
// directly and through the interpreter, takes the redirections out of its parameters,
// chooses where to swap to, and hands everything to the swap-out spawner.
// Callers: RunCommandLine (the Browser's commands and the outside text search).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Swap options: which targets the spawner may use and in which order.
enum : uint16_t {
  kSwapExpanded = 0x0001,            // expanded memory (EMS)
  kSwapExtended = 0x0002,            // extended memory (XMS)
  kSwapDisk = 0x0004,                // a disk file
  kSwapExtendedFirst = 0x0010,       // try XMS before EMS
  kSwapUniqueFile = 0x0080,          // the swap file gets a unique name (set by RunProgram)
  kSwapInheritEnvironment = 0x4000,  // no environment given: the child inherits ours
};
constexpr uint16_t kSwapNormal = 0x0017;         // XMS, then EMS, then disk
constexpr uint16_t kSwapWordProcessor = 0x0007;  // EMS, then XMS, then disk

// Result codes of RunProgram besides the child's own end (type << 8 | exit code).
enum : uint16_t {
  kRunNoSwapTarget = 0x0101,
  kRunNotFound = 0x0200,
  kRunNoInterpreter = 0x0207,
  kRunNoMemory = 0x0208,
  kRunLoadFailed = 0x0300,  // + DOS error code
  kRunNoEnvironment = 0x0400,
  kRunSwapChainBroken = 0x0501,
  kRunSwapWriteFailed = 0x0502,
  kRunBadRedirection = 0x0600,  // + DOS error code when a file could not be opened
};

// Runs `program` (nullptr or empty: the command interpreter itself) with `parameters`.
// memoryRequest is the paragraphs the child needs; the program always swaps out.
// environment holds "NAME=value" strings; nullptr lets the child inherit ours.
uint16_t RunProgram(const char* program, const char* parameters, uint16_t swapOptions,
                    uint16_t memoryRequest, const std::vector<std::string>* environment);

// Runs a program that must start directly, never through the interpreter's "/c", with
// its arguments handed over one by one: an argument may hold blanks, redirection
// characters or a double quote and still arrives whole; nothing is redirected. The child
// inherits the program's environment. With swap false the program stays in memory (the
// launcher switch off). A batch file runs through the interpreter as RunProgram runs it,
// when no argument holds a double quote. Results as RunProgram's.
uint16_t RunProgramWithArguments(const std::string& program,
                                 const std::vector<std::string>& arguments, uint16_t swapOptions,
                                 bool swap);

// Finds the command interpreter once (COMSPEC, else COMMAND.COM along PATH).
void FindCommandInterpreter();
// The interpreter found, and the text that followed its name in COMSPEC plus a blank.
const std::string& InterpreterPath();
const std::string& InterpreterArguments();
// Forgets the interpreter, so that the next run looks again (for tests).
void ForgetCommandInterpreter();

// Kinds of FindProgram.
enum : int {
  kProgramNotFound = 0,
  kProgramDirect = 1,
  kProgramBatch = 2,
  kProgramInterpreter = 3,
  kProgramNoInterpreter = -7,
  kProgramNoMemory = -8,
};
// Completes `path` to the full path of the program found; negative: AnalyzePath error.
int FindProgram(std::string* path);
// 1 when path + ".COM" or ".EXE" is a file, 2 for ".BAT", else 0; the path keeps the
// extension found.
int TryProgramExtensions(std::string* path);
// The first of TMP, TEMP, the current directory and the root that is an existing
// directory that is not read-only, ending in a backslash. When the environment names
// neither TMP nor TEMP, the host's temporary directory comes first (kHostTemporaryDirectory,
// whether or not a drive shows it); otherwise it is the last resort.
bool FindSwapDirectory(std::string* directory);
// The swap directory that stands for the host's own directory for temporary files.
inline constexpr const char* kHostTemporaryDirectory = "";

// Takes the redirections out of `commandLine` from position `at` (its first "<" or ">"):
// the line ends there. names[0] input, [1] output, [2] error output; an appending name
// begins with ">". False for a missing name or a stream redirected twice.
bool ParseRedirections(std::string* commandLine, size_t at, std::string names[3]);
