#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/dos_types.h"
#include "platform/drive_map.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/work_files.h"

namespace {

// The variable through which a companion program receives its exact command tail.
constexpr const char* kCommandLineVariable = "KOB_CMDLINE";

bool EndsWithExe(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  AsciiUpperInPlace(&tail);
  return tail == ".EXE";
}

bool IsExecutableFile(const std::string& host) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(host.c_str(), X_OK) == 0;
}

std::string HostDirectoryOf(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
}

// True for a companion program, which speaks DOS paths itself: a host file named with
// .COM or .EXE (host programs have no extension; they only answer as NAME.EXE), a
// program in the companion directory, or an installation's own kob and vavari, whose
// bin/ lies apart from the companions.
bool IsCompanion(const std::string& hostProgram) {
  size_t slash = hostProgram.rfind('/');
  std::string name = hostProgram.substr(slash == std::string::npos ? 0 : slash + 1);
  if (EndsWithExe(name)) return true;
  if (name.size() > 4) {
    std::string extension = name.substr(name.size() - 4);
    AsciiUpperInPlace(&extension);
    if (extension == ".COM") return true;
  }
  std::string home;
  if (!HostPathOf(ProgramDirectory(), &home)) return false;
  char resolvedHome[PATH_MAX], resolvedProgram[PATH_MAX];
  std::string directory = HostDirectoryOf(hostProgram);
  if (!realpath(home.c_str(), resolvedHome) || !realpath(directory.c_str(), resolvedProgram)) {
    return false;
  }
  if (strcmp(resolvedHome, resolvedProgram) == 0) return true;
  if (name != "kob" && name != "vavari") return false;
  char resolvedCompanions[PATH_MAX];
  const std::string companions = InstalledCompanionDirectory(resolvedProgram);
  return realpath(companions.c_str(), resolvedCompanions) &&
         strcmp(resolvedHome, resolvedCompanions) == 0;
}

// A host program's argument: a DOS path on a mapped drive becomes its host path.
std::string HostArgument(const std::string& argument) {
  bool drivePrefix = argument.size() >= 2 && argument[1] == ':' &&
                     isalpha(static_cast<unsigned char>(argument[0])) &&
                     DriveExists(AsciiUpper(argument[0]));
  bool backslash = argument.find('\\') != std::string::npos;
  if (drivePrefix || backslash) {
    std::string full, host;
    if (DosQualifyPath(argument.c_str(), &full) == kDosOk && HostPathOf(full, &host)) {
      if (drivePrefix) return host;
      // A relative path with a backslash is converted only when its directory exists:
      // "a\b" meant as text to a host program stays as it is.
      if (access(HostDirectoryOf(host).c_str(), F_OK) == 0) return host;
    }
  }
  return Cp437ToUtf8(argument);
}

const char* DriveClassSuffix(DriveClass driveClass) {
  switch (driveClass) {
    case DriveClass::kRemovable:
      return ":removable";
    case DriveClass::kCdrom:
      return ":cdrom";
    case DriveClass::kNetwork:
      return ":net";
    case DriveClass::kRam:
      return ":ram";
    case DriveClass::kSubst:
      return ":subst";
    default:
      return ":local";
  }
}

// The drive map as KOB_DRIVES writes it, so that a companion sees the drives kob sees.
std::string DriveMapSetting() {
  std::string map;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!DriveExists(letter)) continue;
    std::string root;
    if (!HostPathOf(std::string(1, letter) + ":\\", &root)) continue;
    if (!map.empty()) map += ';';
    map += std::string(1, letter) + "=" + root + DriveClassSuffix(GetDriveClass(letter));
  }
  return map;
}

// What a companion gets beyond the environment: its exact command tail and the drive
// map kob uses, so that both see the same drives.
void AddCompanionSettings(std::vector<std::string>* host, const std::string& commandTail) {
  std::erase_if(*host, [](const std::string& entry) {
    return entry.rfind(std::string(kCommandLineVariable) + "=", 0) == 0 ||
           entry.rfind("KOB_DRIVES=", 0) == 0;
  });
  host->push_back(std::string(kCommandLineVariable) + "=" + Cp437ToUtf8(commandTail));
  std::string drives = DriveMapSetting();
  if (!drives.empty()) host->push_back("KOB_DRIVES=" + drives);
}

// The host environment of a child from DOS "NAME=value" strings.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& dos, bool companion,
                                          const std::string& commandTail) {
  std::vector<std::string> host;
  for (const std::string& entry : dos) {
    size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    std::string name = entry.substr(0, equals);
    std::string value = entry.substr(equals + 1);
    if (name == kCommandLineVariable) continue;
    if (companion && name == "KOB_DRIVES") continue;
    if (name == "PATH") {
      value = HostPathForChild(value);
    } else if (name == "TMP" || name == "TEMP") {
      std::string converted;
      if (!HostPathOf(value, &converted)) continue;
      value = converted;
    } else {
      value = Cp437ToUtf8(value);
    }
    host.push_back(name + "=" + value);
  }
  if (companion) AddCompanionSettings(&host, commandTail);
  return host;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A DOS program runs in DOSBox. It reads its command tail, which the arguments, when
// they are handed over one by one, must split back from.
int PrepareDosBox(const char* program, const std::string& hostProgram,
                  const std::string& commandTail, const std::vector<std::string>* arguments,
                  const std::vector<std::string>* environment, DosExecPlan* prepared) {
  prepared->environment =
      environment ? ChildEnvironment(*environment, false, commandTail) : HostEnvironment();
  const bool tailHoldsArguments = !arguments || DosSplitCommandTail(commandTail) == *arguments;
  return DosBoxPrepare(program, hostProgram, commandTail, tailHoldsArguments,
                       &prepared->environment, &prepared->host, &prepared->argv, &prepared->dosBox);
}

// A command word: no drive, no directory.
bool IsCommandWord(const std::string& word) {
  return !word.empty() && word.find_first_of(":\\/") == std::string::npos;
}

// A host program named like an internal command of the interpreter (dir, echo, mkdir)
// answers neither as NAME.EXE nor from the host PATH: the interpreter's own command comes
// first, as in DOS. `name` is upper case, without extension.
bool IsInternalCommand(const std::string& name) {
  static const char* const kInternal[] = {
      "BREAK", "CALL",  "CD",    "CHDIR", "CLS",      "COPY", "CTTY", "DATE",   "DEL",
      "DIR",   "ECHO",  "ERASE", "EXIT",  "FOR",      "GOTO", "IF",   "LH",     "LOADHIGH",
      "MD",    "MKDIR", "PATH",  "PAUSE", "PROMPT",   "RD",   "REM",  "REN",    "RENAME",
      "RMDIR", "SET",   "SHIFT", "TIME",  "TRUENAME", "TYPE", "VER",  "VERIFY", "VOL"};
  for (const char* internal : kInternal) {
    if (name == internal) return true;
  }
  return false;
}

int Prepare(const char* program, const std::string& commandTail,
            const std::vector<std::string>* arguments, const std::vector<std::string>* environment,
            DosExecPlan* prepared) {
  std::string dosProgram;
  if (HostPathOf(program, &dosProgram) && DosIsDosProgram(dosProgram)) {
    return PrepareDosBox(program, dosProgram, commandTail, arguments, environment, prepared);
  }
  if (!DosProgramFile(program, &prepared->host)) {
    // a command the host PATH holds (DosFindHostCommand)
    std::string name;
    prepared->host = DosFindHostCommand(program, &name) ? FindHostProgram(Cp437ToUtf8(name)) : "";
  }
  if (prepared->host.empty()) {
    std::string host;
    if (!HostPathOf(program, &host)) return kDosPathNotFound;
    if (access(host.c_str(), F_OK) != 0) return kDosFileNotFound;
    prepared->host = host;  // exists but is no program: execve reports why
  }
  bool companion = IsCompanion(prepared->host);
  prepared->argv.push_back(prepared->host);
  for (const std::string& argument : arguments ? *arguments : DosSplitCommandTail(commandTail)) {
    prepared->argv.push_back(companion ? Cp437ToUtf8(argument) : HostArgument(argument));
  }
  if (environment) {
    prepared->environment = ChildEnvironment(*environment, companion, commandTail);
  } else {
    // The program's own environment, as the host layer hands it to children.
    prepared->environment = HostEnvironment();
    if (companion) AddCompanionSettings(&prepared->environment, commandTail);
  }
  return kDosOk;
}

// The signals a child's run passes on to the child: Ctrl+Break, and the two that end
// the program, which then waits for the child before it ends.
constexpr int kPassedOn[] = {SIGINT, SIGTERM, SIGHUP};

// The child's side of EXEC: a process group of its own, which takes the terminal when
// the program had it (`terminal`), so that what the terminal sends goes to the child and
// whatever it starts, and a signal passed on reaches them all; only handles 0-2 stay open
// (and the error pipe, which closes itself on exec); signals are as a fresh program
// expects them, those the program ignored staying ignored. `keptIgnored` has one flag
// per kPassedOn signal.
[[noreturn]] void ChildExec(DosExecPlan& prepared, int errorPipe, int terminal,
                            const bool keptIgnored[std::size(kPassedOn)]) {
  setpgid(0, 0);
  if (terminal >= 0) tcsetpgrp(terminal, getpid());  // SIGTTOU is blocked until the exec
  for (size_t i = 0; i < std::size(kPassedOn); ++i)
    signal(kPassedOn[i], keptIgnored[i] ? SIG_IGN : SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  if (terminal >= 0) {
    signal(SIGTSTP, SIG_DFL);
    signal(SIGTTIN, SIG_DFL);
    signal(SIGTTOU, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (!prepared.directory.empty() && chdir(prepared.directory.c_str()) != 0) {
    int error = errno;
    ssize_t ignored = write(errorPipe, &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  // Handles 3 (AUX) and 4 (PRN) are the DOS devices behind them; nothing else of the
  // program's stays open. The error pipe lies above them and closes itself on exec.
  // Both descriptors move out of the way first, so that neither can land on the other's
  // number, and each then reaches its handle through a dup2 of another number, which
  // clears close-on-exec (a dup2 onto itself would leave it set).
  int moved[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    if (prepared.deviceDescriptors[i] >= 0)
      moved[i] = fcntl(prepared.deviceDescriptors[i], F_DUPFD, 5);
  }
  for (int i = 0; i < 2; ++i) {
    int handle = 3 + i;
    if (moved[i] >= 0) {
      dup2(moved[i], handle);
    } else {
      close(handle);
    }
  }
  if (errorPipe > 5) close_range(5, static_cast<unsigned>(errorPipe - 1), 0);
  close_range(static_cast<unsigned>(errorPipe + 1), ~0U, 0);
  if (!prepared.dosBox.configuration.empty()) DosBoxQuietOutput();
  std::vector<char*> argv = Pointers(prepared.argv);
  std::vector<char*> envp = Pointers(prepared.environment);
  execve(prepared.host.c_str(), argv.data(), envp.data());
  int error = errno;
  ssize_t ignored = write(errorPipe, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

}  // namespace

std::vector<std::string> DosSplitCommandTail(const std::string& commandTail) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (i < commandTail.size()) {
    while (i < commandTail.size() && (commandTail[i] == ' ' || commandTail[i] == '\t')) ++i;
    if (i >= commandTail.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < commandTail.size()) {
      char c = commandTail[i];
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && (c == ' ' || c == '\t')) {
        break;
      } else {
        argument += c;
      }
      ++i;
    }
    arguments.push_back(argument);
  }
  return arguments;
}

bool DosFindHostCommand(const std::string& word, std::string* name) {
  if (!IsCommandWord(word) || IsInternalCommand(AsciiUpper(word))) return false;
  for (const std::string& candidate : {word, AsciiLower(word)}) {
    if (!FindHostProgram(Cp437ToUtf8(candidate)).empty()) {
      *name = candidate;
      return true;
    }
  }
  return false;
}

bool DosProgramFile(const char* program, std::string* hostPath) {
  std::string host;
  if (HostPathOf(program, &host) && IsExecutableFile(host)) {
    *hostPath = host;
    return true;
  }
  std::string dos = program;
  if (!EndsWithExe(dos)) return false;
  dos.resize(dos.size() - 4);
  if (dos.empty() || dos.back() == '\\' || dos.back() == ':') return false;
  if (HostPathOf(dos, &host) && IsExecutableFile(host)) {
    *hostPath = host;
    return true;
  }
  return false;
}

bool DosIsCompanionProgram(const char* program, const char* companion) {
  std::string host;
  if (!DosProgramFile(program, &host)) return false;
  struct stat given, ours;
  return stat(host.c_str(), &given) == 0 &&
         stat((ProgramHostDirectory() + "/" + companion).c_str(), &ours) == 0 &&
         given.st_dev == ours.st_dev && given.st_ino == ours.st_ino;
}

bool DosIsProgramAlias(const char* program) {
  std::string name = program;
  size_t start = name.find_last_of("\\:");
  name = name.substr(start == std::string::npos ? 0 : start + 1);
  AsciiUpperInPlace(&name);
  if (name.size() > 4 && name.ends_with(".EXE") &&
      IsInternalCommand(name.substr(0, name.size() - 4))) {
    return false;
  }
  std::string host;
  if (HostPathOf(program, &host) && access(host.c_str(), F_OK) == 0) return false;
  return DosProgramFile(program, &host);
}

namespace {

// The child's process group while it runs, for the signal handler; 0 between runs.
volatile sig_atomic_t runningGroup = 0;
volatile sig_atomic_t breakDuringExec = 0;
// SIGTERM or SIGHUP that came while the child ran: the program ends by it afterwards.
volatile sig_atomic_t endingSignal = 0;

void PassOnToChild(int signalNumber, siginfo_t* info, void*) {
  if (signalNumber == SIGINT) {
    breakDuringExec = 1;
  } else {
    endingSignal = signalNumber;
  }
  // What the terminal sends (SI_KERNEL) reaches the child's group itself; a signal that
  // a process sent to this program alone is passed on to the child and all it started.
  if (info && info->si_code <= 0 && runningGroup > 0) {
    kill(-static_cast<pid_t>(runningGroup), signalNumber);
  }
}

// The controlling terminal, whatever the standard handles are redirected to, as a
// descriptor kept open for the whole run (above the handles a child inherits); -1 when
// the program has none.
int ControllingTerminal() {
  static const int terminal = [] {
    const int opened = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (opened < 0) return -1;
    const int high = fcntl(opened, F_DUPFD_CLOEXEC, 10);
    close(opened);
    return high;
  }();
  return terminal;
}

// The controlling terminal when this program's process group is its foreground; -1 when
// there is none or the program runs in the background.
int ForegroundTerminal() {
  const int terminal = ControllingTerminal();
  return terminal >= 0 && tcgetpgrp(terminal) == getpgrp() ? terminal : -1;
}

// Makes the group the terminal's foreground, also from the background (SIGTTOU blocked).
void GiveTerminal(int terminal, pid_t group) {
  if (terminal < 0) return;
  sigset_t stop, old;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTTOU);
  sigprocmask(SIG_BLOCK, &stop, &old);
  tcsetpgrp(terminal, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Waits for the child's end. A child stopped from the terminal (Ctrl+Z) stops this
// program with it, as one job; continued in the foreground, the program gives the child
// the terminal again and lets it go on.
int WaitForChild(pid_t child, int terminal) {
  int wait = 0;
  for (;;) {
    const pid_t got = waitpid(child, &wait, terminal >= 0 ? WUNTRACED : 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || !WIFSTOPPED(wait)) return got < 0 ? 0 : wait;
    GiveTerminal(terminal, getpgrp());
    kill(getpid(), SIGSTOP);
    if (tcgetpgrp(terminal) == getpgrp()) GiveTerminal(terminal, child);
    kill(-child, SIGCONT);
  }
}

int RunPrepared(DosExecPlan& prepared, DosExitStatus* status) {
  ConsoleFlush();
  fflush(nullptr);
  prepared.deviceDescriptors[0] = HostDescriptorOf(3);
  prepared.deviceDescriptors[1] = HostDescriptorOf(4);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return DosErrorOf(errno);
  // The child's end must not lie on a handle it inherits.
  int high = fcntl(pipeEnds[1], F_DUPFD_CLOEXEC, 10);
  if (high < 0) {
    int error = errno;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return DosErrorOf(error);
  }
  close(pipeEnds[1]);
  pipeEnds[1] = high;
  // Ctrl+Break belongs to the child while it runs, as under DOS, and SIGTERM or SIGHUP
  // sent to this program ends the child first: the program notes them and passes on what
  // the terminal did not send the child itself, and ends by SIGTERM or SIGHUP only once
  // the child has ended. The signals wait until the child's number is known.
  const int terminal = ForegroundTerminal();
  struct sigaction passOn = {}, ignore = {}, oldActions[std::size(kPassedOn)], oldQuit;
  passOn.sa_sigaction = PassOnToChild;
  passOn.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&passOn.sa_mask);
  for (int passed : kPassedOn) sigaddset(&passOn.sa_mask, passed);
  ignore.sa_handler = SIG_IGN;
  sigset_t held, oldMask;
  sigemptyset(&held);
  for (int passed : kPassedOn) sigaddset(&held, passed);
  sigaddset(&held, SIGTTOU);
  sigprocmask(SIG_BLOCK, &held, &oldMask);
  bool ignored[std::size(kPassedOn)] = {};
  for (size_t i = 0; i < std::size(kPassedOn); ++i) {
    sigaction(kPassedOn[i], nullptr, &oldActions[i]);
    // A signal the program ignores (nohup) stays ignored, for the child too; Ctrl+Break
    // is always the child's.
    ignored[i] = kPassedOn[i] != SIGINT && oldActions[i].sa_handler == SIG_IGN;
    if (!ignored[i]) sigaction(kPassedOn[i], &passOn, nullptr);
  }
  sigaction(SIGQUIT, &ignore, &oldQuit);
  breakDuringExec = 0;
  endingSignal = 0;
  pid_t child = fork();
  if (child == 0) ChildExec(prepared, pipeEnds[1], terminal, ignored);
  if (child > 0) {
    setpgid(child, child);  // as the child does, whichever comes first
    if (terminal >= 0) tcsetpgrp(terminal, child);
  }
  runningGroup = child > 0 ? child : 0;
  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  close(pipeEnds[1]);
  int result = kDosOk;
  if (child < 0) {
    result = DosErrorOf(errno);
  } else {
    int childError = 0;
    ssize_t got;
    do {
      got = read(pipeEnds[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    const int wait = WaitForChild(child, terminal);
    if (got == static_cast<ssize_t>(sizeof childError)) {
      result = DosErrorOf(childError);
    } else if (WIFSIGNALED(wait)) {
      int signalNumber = WTERMSIG(wait);
      status->type = signalNumber == SIGINT ? kEndCtrlBreak : kEndCritical;
      status->code = signalNumber == SIGINT ? 0 : static_cast<uint8_t>(signalNumber);
    } else {
      status->type = kEndNormal;
      status->code = static_cast<uint8_t>(WEXITSTATUS(wait));
    }
  }
  close(pipeEnds[0]);
  sigprocmask(SIG_BLOCK, &held, nullptr);
  GiveTerminal(terminal, getpgrp());
  runningGroup = 0;
  for (size_t i = 0; i < std::size(kPassedOn); ++i) {
    if (!ignored[i]) sigaction(kPassedOn[i], &oldActions[i], nullptr);
  }
  sigaction(SIGQUIT, &oldQuit, nullptr);
  const int ending = endingSignal;
  endingSignal = 0;
  if (ending != 0) {
    // The program ends as the signal would have ended it, without what the child's run
    // left for it to remove.
    DosRemoveAllWorkDirectories();
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, ending);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(ending);
  }
  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  return result;
}

// A run through DOSBox has its files on the host only while DOSBox runs.
int RunWithFiles(DosExecPlan& prepared, DosExitStatus* status) {
  if (prepared.dosBox.configuration.empty()) return RunPrepared(prepared, status);
  int error = DosBoxMakeFiles(&prepared.dosBox, &prepared.argv);
  if (error != kDosOk) return error;
  error = RunPrepared(prepared, status);
  DosBoxRemoveFiles(&prepared.dosBox);
  return error;
}

}  // namespace

int DosExec(const char* program, const std::string& commandTail,
            const std::vector<std::string>* environment, DosExitStatus* status) {
  DosExecPlan prepared;
  int error = Prepare(program, commandTail, nullptr, environment, &prepared);
  if (error != kDosOk) return error;
  return RunWithFiles(prepared, status);
}

int DosPrepareExec(const char* program, const std::string& commandTail,
                   const std::vector<std::string>* arguments,
                   const std::vector<std::string>* environment, DosExecPlan* plan) {
  *plan = DosExecPlan{};
  return Prepare(program, commandTail, arguments, environment, plan);
}

int DosRunExec(DosExecPlan& plan, DosExitStatus* status) {
  return RunWithFiles(plan, status);
}

bool DosTakeBreakDuringExec() {
  const bool taken = breakDuringExec != 0;
  breakDuringExec = 0;
  return taken;
}

namespace {

volatile sig_atomic_t breakCaught = 0;
struct sigaction actionBeforeCatch;
bool catching = false;

void NoteBreak(int) {
  breakCaught = 1;
}

}  // namespace

void DosCatchBreak() {
  struct sigaction note = {};
  note.sa_handler = NoteBreak;
  note.sa_flags = SA_RESTART;
  sigemptyset(&note.sa_mask);
  sigaction(SIGINT, &note, catching ? nullptr : &actionBeforeCatch);
  catching = true;
}

void DosReleaseBreak() {
  if (!catching) return;
  sigaction(SIGINT, &actionBeforeCatch, nullptr);
  catching = false;
}

bool DosTakeBreak() {
  const bool taken = breakCaught != 0 || breakDuringExec != 0;
  breakCaught = 0;
  breakDuringExec = 0;
  return taken;
}

int DosRedirectStandardHandles(const std::string names[3], DosSavedHandles* saved) {
  // What the program wrote before belongs where the handles pointed before.
  ConsoleFlush();
  fflush(nullptr);
  for (int handle = 0; handle < 3; ++handle) {
    std::string name = names[handle];
    if (name.empty()) continue;
    // The file services open the target: devices (NUL, CON, PRN, LPTn) answer by name,
    // and anything else must be a regular file that may be written (never a pipe that
    // would wait for a reader, never a read-only file).
    DosHandle opened = kNoHandle;
    int error = kDosOk;
    bool append = handle > 0 && name[0] == '>';
    if (append) name.erase(0, 1);
    if (name.empty()) {
      error = kDosPathNotFound;
    } else if (handle == 0) {
      error = DosOpen(name.c_str(), kOpenRead, &opened);
    } else if (append) {
      error = DosOpen(name.c_str(), kOpenWrite, &opened);
      int64_t end = 0;
      if (error == kDosFileNotFound) {
        error = DosCreate(name.c_str(), 0, &opened);
      } else if (error == kDosOk) {
        error = DosSeek(opened, 0, kSeekEnd, &end);
      }
    } else {
      error = DosCreate(name.c_str(), 0, &opened);
    }
    DosHandle kept = kNoHandle;
    if (error == kDosOk) error = DosDuplicateHandle(handle, &kept);
    if (error == kDosOk) error = DosForceDuplicate(opened, handle);
    if (opened != kNoHandle) DosClose(opened);
    if (error != kDosOk) {
      if (kept != kNoHandle) DosClose(kept);
      DosRestoreStandardHandles(saved);
      return error;
    }
    saved->duplicate[handle] = kept;
  }
  return kDosOk;
}

void DosRestoreStandardHandles(DosSavedHandles* saved) {
  ConsoleFlush();
  fflush(nullptr);
  for (int handle = 0; handle < 3; ++handle) {
    if (saved->duplicate[handle] < 0) continue;
    DosForceDuplicate(saved->duplicate[handle], handle);
    DosClose(saved->duplicate[handle]);
    saved->duplicate[handle] = -1;
  }
}

std::string DosCommandLine(int argc, char** argv, bool* exact) {
  std::vector<std::string> given;
  for (int i = 1; i < argc; ++i) given.push_back(Utf8ToCp437(argv[i]));
  if (exact) *exact = false;
  if (const char* variable = getenv(kCommandLineVariable)) {
    std::string tail = Utf8ToCp437(variable);
    if (DosSplitCommandTail(tail) == given) {
      if (exact) *exact = true;
      return tail;
    }
  }
  // Started from a host shell: the shell has already taken the line apart. The
  // arguments are joined with blanks; one that holds a blank or a character a DOS
  // command line treats specially is put in double quotes, so that it stays one word
  // and a name can never turn into a redirection or a pipe, unless it holds double
  // quotes itself: then the user has quoted it for DOS, and it is taken as written.
  std::string line;
  for (const std::string& argument : given) {
    if (!line.empty()) line += ' ';
    bool operatorOnly = !argument.empty() && argument.find_first_not_of("<>|") == std::string::npos;
    bool special = argument.empty() || argument.find_first_of(" \t<>|") != std::string::npos;
    bool quote = special && !operatorOnly && argument.find('"') == std::string::npos;
    line += quote ? "\"" + argument + "\"" : argument;
  }
  return line;
}

int DosReplaceProcess(const char* program, const std::string& commandTail) {
  DosExecPlan prepared;
  int error = Prepare(program, commandTail, nullptr, nullptr, &prepared);
  if (error != kDosOk) return error;
  if (!prepared.dosBox.configuration.empty()) {
    // DOSBox's files must go when it ends: it runs as a child, and this process ends
    // as it ended.
    DosExitStatus status;
    error = RunWithFiles(prepared, &status);
    if (error != kDosOk) return error;
    ConsoleFlush();
    fflush(nullptr);
    _exit(status.type == kEndNormal ? status.code
                                    : 128 + (status.type == kEndCtrlBreak ? SIGINT : status.code));
  }
  ConsoleFlush();
  fflush(nullptr);
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  std::vector<char*> argv = Pointers(prepared.argv);
  std::vector<char*> envp = Pointers(prepared.environment);
  execve(prepared.host.c_str(), argv.data(), envp.data());
  return DosErrorOf(errno);
}

int DosRunHostShell(const std::string& reminder, DosExitStatus* status) {
  const char* shell = getenv("SHELL");
  DosExecPlan prepared;
  prepared.host = shell && *shell ? shell : "/bin/sh";
  prepared.argv.push_back(prepared.host);
  std::vector<std::string> environment;
  for (const std::string& entry : DosEnvironment()) {
    if (entry.rfind("PS1=", 0) != 0) environment.push_back(entry);
  }
  prepared.environment = ChildEnvironment(environment, false, "");
  prepared.environment.push_back("PS1=" + Cp437ToUtf8(reminder) + "\n$ ");
  ConsoleWrite(reminder + "\n");
  return RunPrepared(prepared, status);
}

int DosLeaveInDirectory(const char* directory) {
  const char* file = getenv("KOB_CD_FILE");
  if (!file || !*file) return kDosOk;
  std::string host;
  if (!HostPathOf(directory, &host)) return kDosPathNotFound;
  struct stat info;
  if (stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kDosPathNotFound;
  // Only a file the user's shell made for this run: never follow a link or create one.
  int descriptor = open(file, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return DosErrorOf(errno);
  // The path alone, with no line end: a directory name may hold one, and the shell
  // function reads the whole file as the path.
  bool written = write(descriptor, host.data(), host.size()) == static_cast<ssize_t>(host.size());
  close(descriptor);
  return written ? kDosOk : kDosWriteFault;
}

int HostExecProgram(const std::string& name, const std::vector<std::string>& arguments,
                    const std::string& directory, DosExitStatus* status) {
  DosExecPlan prepared;
  if (name.find('/') != std::string::npos) {
    prepared.host = name;
  } else {
    prepared.host = FindHostProgram(name);
    if (prepared.host.empty()) return kDosFileNotFound;
  }
  prepared.directory = directory;
  prepared.argv.push_back(prepared.host);
  prepared.argv.insert(prepared.argv.end(), arguments.begin(), arguments.end());
  prepared.environment = HostEnvironment();
  return RunPrepared(prepared, status);
}
