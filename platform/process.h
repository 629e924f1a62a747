// Process services: EXEC of a host program (DOS 4Bh) with its end reported as DOS 4Dh
// reports it, redirection of the standard handles (DOS 45h/46h), the companion programs'
// own command line, and the process replacement at exit.
// Callers: the swap-out spawner (redirect, EXEC, put the handles back, in that order),
// the command interpreter of tools/command, and the driver's exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_box.h"

// How the child ended (DOS 4Dh): the termination type in the high byte.
enum : uint8_t {
  kEndNormal = 0,     // exit code in the low byte
  kEndCtrlBreak = 1,  // ended by SIGINT
  kEndCritical = 2,   // ended by any other signal; the low byte is the signal number
  kEndResident = 3,   // never on the host
};

struct DosExitStatus {
  uint8_t type = kEndNormal;
  uint8_t code = 0;
};

// EXEC: runs the program (a DOS path) with the DOS command tail and waits for its end.
// The tail becomes argv as a DOS C run-time splits it: blanks and tabs separate, double
// quotes group and are dropped, backslashes are plain characters. For a host program,
// an argument that is a DOS path on a mapped drive (it begins with a drive and colon, or
// holds a backslash and its directory exists) becomes its host path; the companion
// programs beside kob get every argument unchanged, since they speak DOS paths.
// A program "NAME.EXE" that does not exist is the host executable "NAME" when there is
// one (the program search rule). `environment` holds "NAME=value" strings in DOS form
// (PATH, TMP and TEMP are converted to host form); nullptr passes the program's own.
// The child starts in the current drive's current directory and inherits handles 0-4
// only: standard input, output and error, AUX and PRN (the program's own files never). Returns
// kDosOk and the end in `status`, or the DOS error of a load failure (file or path not found,
// access denied, bad format, no memory).
// A DOS program (an MZ .EXE, a .COM that is no host program) runs in DOSBox with the
// tail unchanged (platform/dos_box.h); when DOSBox cannot run it, the result is
// kDosBadFormat and DosTakeProgramProblem tells why.
int DosExec(const char* program, const std::string& commandTail,
            const std::vector<std::string>* environment, DosExitStatus* status);

// EXEC in two steps, for a caller that gives its memory back while the child runs:
// DosPrepareExec does everything that looks at drives, names and the environment (and
// may allocate), DosRunExec only starts the child and waits. `arguments`, when given,
// are the child's arguments one by one in place of the split command tail (converted as
// DosExec converts them): an argument may then hold a double quote, which no command tail
// can carry. The command tail is still what a companion program is told it was given.
struct DosExecPlan {
  int deviceDescriptors[2] = {-1, -1};   // host descriptors of handles 3 and 4, taken at the run
  std::string directory;                 // where the child starts; empty: the current one
  std::string host;                      // the host executable
  std::vector<std::string> argv;         // host form, argv[0] included
  std::vector<std::string> environment;  // host form
  DosBoxFiles dosBox;                    // a DOS program: DOSBox runs it (platform/dos_box.h)
};
int DosPrepareExec(const char* program, const std::string& commandTail,
                   const std::vector<std::string>* arguments,
                   const std::vector<std::string>* environment, DosExecPlan* plan);
int DosRunExec(DosExecPlan& plan, DosExitStatus* status);

// A child runs in a process group of its own, which holds the terminal's foreground
// while it runs when this program held it: what the terminal sends (Ctrl+C, Ctrl+Z)
// reaches the child and whatever it started. Ctrl+Break belongs to the child, as under
// DOS: a SIGINT sent to this program alone is passed on to the child's group. SIGTERM
// and SIGHUP sent to this program alone are passed on too; the program waits for the
// child and then ends by the signal as it would have without one (its work directories
// removed, platform/work_files.h), so that nothing it started stays to read the user's
// keys. A child stopped from the terminal stops this program with it, as one job.
// True once after a child's run during which this program received SIGINT.
bool DosTakeBreakDuringExec();

// Ctrl+C and Ctrl+Break for a program that answers them itself, as a DOS program with
// its own break handler does (the command interpreter asks whether to end a batch job):
// from DosCatchBreak on, SIGINT no longer ends the program. DosTakeBreak is true once
// after a SIGINT that reached it, also while a child ran.
void DosCatchBreak();
bool DosTakeBreak();
// Ends DosCatchBreak: SIGINT does again what it did before. A break caught meanwhile
// stays to be taken.
void DosReleaseBreak();

// The argv of a command tail, split as DosExec splits it (no path conversion).
std::vector<std::string> DosSplitCommandTail(const std::string& commandTail);

// The host executable behind a DOS program path: the file itself, or for "NAME.EXE"
// that does not exist, the extension-less host executable "NAME". False when neither is
// a regular executable file.
bool DosProgramFile(const char* program, std::string* hostPath);
// True when the path is "NAME.EXE" standing for an extension-less host executable.
bool DosIsProgramAlias(const char* program);
// True when the program a DOS path names is the very host file of the companion program
// `companion` ("zidid.com") that came with this program: the same file, whatever names
// or links lead to it. A copy elsewhere is another program.
bool DosIsCompanionProgram(const char* program, const char* companion);

// A program word that no drive's PATH entry holds, looked up on the host PATH the
// program was started with, as the host's shell finds a command: the word as given,
// else in lower case (DOS hands words over upper-cased). True with the spelling found in
// *name, which DosExec then runs from the host PATH while no file of the current
// directory takes the name. A word with a drive or a directory is never one.
bool DosFindHostCommand(const std::string& word, std::string* name);

// Redirection of handles 0 (input), 1 (output) and 2 (error output), each to a DOS file
// name or none (empty). An output or error name beginning with ">" is appended to (and
// created when missing); any other output name is created empty. Names are opened by
// the file services, so every device (NUL, CON, PRN, LPT1-LPT9) works in any directory
// and prints as DosCreate("PRN") does; a target that is neither a regular file nor a
// device (a FIFO, a host device) is refused without waiting, and so is a read-only file
// (kDosAccessDenied). The previous handles are kept as duplicates in `saved` until
// DosRestoreStandardHandles puts them back. On failure nothing stays redirected and the
// DOS error is returned.
struct DosSavedHandles {
  int duplicate[3] = {-1, -1, -1};
};
int DosRedirectStandardHandles(const std::string names[3], DosSavedHandles* saved);
void DosRestoreStandardHandles(DosSavedHandles* saved);

// The command line a companion program was started with, as DOS hands it over: the
// exact command tail when the caller was DosExec (and it still splits into argv), else
// argv[1..] as a host shell gave them, joined by blanks: an argument that holds a blank,
// a tab, "<", ">" or "|" is put in double quotes unless it holds a double quote itself
// (then it is taken verbatim) or is nothing but "<", ">" and "|" (a redirection the user
// wrote as a word of its own). `exact`, when given, tells which of the two it was.
std::string DosCommandLine(int argc, char** argv, bool* exact = nullptr);

// Process replacement at exit: the program (a DOS path) replaces this process, with the
// tail as its arguments and the current directory as its start. Returns only on
// failure, with the DOS error.
int DosReplaceProcess(const char* program, const std::string& commandTail);

// Runs a host program found along the host's PATH (or at a path with "/") with host
// arguments and waits: for the companion programs that hand their work to a host tool
// (the pager, the editor, Info-ZIP zip). It starts in the host directory `directory`
// (empty: the current one) and inherits handles 0-4 only. Returns kDosOk and the end,
// or the DOS error of a load failure.
int HostExecProgram(const std::string& name, const std::vector<std::string>& arguments,
                    const std::string& directory, DosExitStatus* status);

// Leaving the user in a directory: a child cannot change its shell's directory, so the
// directory (a DOS path) is written, as a host path with no line end (every byte of the
// name is the name's, a line feed too), to the file that KOB_CD_FILE names; the shell function
// shipped with kob (tools/shell) changes there when kob has ended. Without KOB_CD_FILE nothing is
// written. Returns a DOS error.
int DosLeaveInDirectory(const char* directory);

// Starts the user's own host shell ($SHELL, else /bin/sh) in the current directory,
// interactive, with `reminder` shown before it and put in its prompt, and waits for it.
int DosRunHostShell(const std::string& reminder, DosExitStatus* status);
