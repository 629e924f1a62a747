// Real DOS programs on the host: an .EXE with the MZ (or ZM) signature, and a .COM that
// is neither an ELF executable nor a script, run in DOSBox, on the same DOS machine as
// the program: every mapped drive mounted at its letter (the CD-ROM class as a CD-ROM
// drive), the current drive and directories as DOS would hand them to the child, the
// command tail exactly as given. DOSBox is the command in KOB_DOSBOX (split at blanks,
// never through a shell), else `dosbox` along the host PATH. It reports no exit code:
// a run that DOSBox ends normally gives 0.
// Callers: EXEC and the process replacement of platform/process.cpp; the program's
// commands show DosTakeProgramProblem when a run was refused.
#pragma once

#include <string>
#include <utility>
#include <vector>

// What one run through DOSBox needs on the host: a private directory in the host's
// temporary directory holding DOSBox's own configuration (it mounts the drives and runs
// the program; the user's dosbox.conf and its autoexec stay out), and, where DOSBox
// cannot name the program or the current directory by their paths, a drive of links to
// them. Made just before DOSBox starts, removed when it has ended.
struct DosBoxFiles {
  std::string configuration;     // the configuration's text up to the links' drive
  std::string configurationEnd;  // and from there; both empty: not a DOSBox run
  char linkDrive = 0;            // the free letter the links' drive takes
  std::vector<std::pair<std::string, std::string>> links;  // link name, host target
  size_t configurationArgument = 0;  // the argv entry that names the configuration file
  std::string directory;             // the private directory, once made
};

// True for a regular file that is a DOS program by its name and first bytes: .EXE with
// "MZ" or "ZM", or .COM that does not begin with an ELF header or "#!".
bool DosIsDosProgram(const std::string& hostPath);

// Prepares the run of the DOS program `program` (its DOS path; `hostProgram` its host
// file) with the DOS command tail: the host executable, its argv and the files to make.
// tailHoldsArguments false: the caller's arguments do not split back from the tail (one
// holds a double quote), and the run is refused.
// `environment` is the host environment the child gets (KOB_DOSBOX, DISPLAY,
// WAYLAND_DISPLAY and SDL_VIDEODRIVER are read there); a run with SDL_VIDEODRIVER=dummy
// is unseen and gets no sound either (SDL_AUDIODRIVER=dummy is added unless set). Returns kDosOk,
// or kDosBadFormat with a message for DosTakeProgramProblem when DOSBox is missing, has no screen
// to show, or cannot be given the tail, the drives or the program exactly.
int DosBoxPrepare(const char* program, const std::string& hostProgram,
                  const std::string& commandTail, bool tailHoldsArguments,
                  std::vector<std::string>* environment, std::string* host,
                  std::vector<std::string>* argv, DosBoxFiles* files);

// Makes the private directory and its files, and names the configuration in argv.
// Returns a DOS error; on failure nothing is left behind.
int DosBoxMakeFiles(DosBoxFiles* files, std::vector<std::string>* argv);
// In DOSBox's process before it starts: its standard output, which carries only its own
// log (the DOS program writes in DOSBox's window), goes to the null device; its error
// output stays.
void DosBoxQuietOutput();

// Removes what DosBoxMakeFiles made (only that).
void DosBoxRemoveFiles(DosBoxFiles* files);

// Why the last program could not be started, when only a message can tell (a DOS
// program without DOSBox, or without a screen for it), once; empty when there is none.
std::string DosTakeProgramProblem();
