#include "platform/dos_box.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/ascii.h"
#include "platform/dos_types.h"
#include "platform/drive_map.h"
#include "platform/host_paths.h"

namespace {

std::string lastProblem;

// DOSBox's command tail is 126 characters at most, the blank before it included.
constexpr size_t kTailMax = 126;
// DOSBox keeps a mounted directory and the host paths below it in buffers of 512 bytes:
// a longer root would be cut to another directory.
constexpr size_t kRootMax = 255;
// The configuration file in the private directory, and the directory of links in it.
constexpr const char* kConfigurationName = "dosbox.conf";
constexpr const char* kLinkDrive = "drive";
// The link that stands for a current directory DOSBox cannot name.
constexpr const char* kCurrentLink = "CURRENT";

// True for a control character, which DOSBox drops from a line of a batch file (a tab
// stays).
bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 && c != '\t';
}

// True when DOSBox can mount the host directory: its mount command takes the path in
// double quotes, and keeps it in a buffer of 512 bytes with the paths below it.
bool Mountable(const std::string& root) {
  if (root.size() > kRootMax) return false;
  for (char c : root) {
    if (c == '"' || IsControl(c)) return false;
  }
  return true;
}

int Refuse(const std::string& message) {
  lastProblem = message;
  return kDosBadFormat;
}

std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return AsciiUpper(name.substr(dot));
}

std::optional<std::string> Variable(const std::vector<std::string>& environment, const char* name) {
  const size_t length = strlen(name);
  for (const std::string& entry : environment) {
    if (entry.size() > length && entry.compare(0, length, name) == 0 && entry[length] == '=') {
      return entry.substr(length + 1);
    }
  }
  return std::nullopt;
}

bool IsSet(const std::vector<std::string>& environment, const char* name) {
  std::optional<std::string> value = Variable(environment, name);
  return value && !value->empty();
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    at = text.find_first_not_of(" \t", at);
    if (at == std::string::npos) break;
    size_t end = text.find_first_of(" \t", at);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

bool IsExecutable(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A name DOSBox finds under exactly this spelling: 8.3, of characters that its file
// names accept and its command lines pass unchanged. Anything else gets a made-up short
// name in DOSBox that could name another file.
bool DosBoxSpells(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  for (char c : base + extension) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && strchr("$#@()!{}'_-^&", c) == nullptr) return false;
  }
  return true;
}

// True when no other entry of the directory has the same name in another letter case:
// DOSBox would take either.
bool OnlyOneSpelling(const std::string& directory, const std::string& name) {
  DIR* listing = opendir(directory.c_str());
  if (!listing) return false;
  const std::string wanted = AsciiUpper(name);
  int found = 0;
  while (dirent* entry = readdir(listing)) {
    if (AsciiUpper(entry->d_name) == wanted) ++found;
  }
  closedir(listing);
  return found == 1;
}

// DOSBox's path of a host file or directory below the root of drive `letter` (0: the
// drive whose root is the longest prefix), "C:\DIR\GAME.EXE" or "C:\" for the root;
// false when the drive is not mounted or DOSBox cannot name the path exactly.
bool DosBoxPathOf(const std::string& hostPath, char letter, const std::string& mounted,
                  std::string* path) {
  const std::string clean = CleanHostPath(hostPath);
  std::string rest;
  if (letter == 0) {
    letter = DriveOfHostPath(clean, &rest);
  } else if (const std::string* root = DriveRoot(letter)) {
    const std::string prefix = *root == "/" ? "/" : *root + "/";
    if (clean != *root && clean.compare(0, prefix.size(), prefix) != 0) return false;
    rest = clean == *root ? "" : clean.substr(prefix.size());
  }
  if (letter == 0 || mounted.find(letter) == std::string::npos) return false;
  std::string directory = *DriveRoot(letter);
  std::string dos = std::string(1, letter) + ":\\";
  size_t at = 0;
  while (at < rest.size()) {
    size_t end = rest.find('/', at);
    if (end == std::string::npos) end = rest.size();
    const std::string name = rest.substr(at, end - at);
    if (!DosBoxSpells(name) || !OnlyOneSpelling(directory, name)) return false;
    if (directory.back() != '/') directory += '/';
    directory += name;
    if (dos.back() != '\\') dos += '\\';
    dos += AsciiUpper(name);
    at = end + 1;
  }
  *path = dos;
  return true;
}

// A text on a line of DOSBox's autoexec, which is a batch file: "%" stands for itself
// only doubled.
std::string BatchText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    escaped += c;
    if (c == '%') escaped += '%';
  }
  return escaped;
}

// DOSBox's mount command for a drive: the host path in double quotes (DOSBox's own
// commands take a quoted word whole, redirections and all).
std::string MountLine(char letter, const std::string& root, bool cdrom) {
  return "mount " + std::string(1, letter) + " \"" + BatchText(root) + "\"" +
         (cdrom ? " -t cdrom" : "") + "\n";
}

// The tail as the program's line in DOSBox's autoexec gives it: with a blank before it.
std::string LineTail(const std::string& tail) {
  if (tail.empty() || tail[0] == ' ' || tail[0] == '\t') return tail;
  return " " + tail;
}

// True when DOSBox's command line hands the tail to the program as it stands: it takes
// "<", ">" and "|" outside double quotes for redirections and a pipe, drops control
// characters, and cuts the line at 126 characters.
bool TailPassesUnchanged(const std::string& tail) {
  if (LineTail(tail).size() > kTailMax) return false;
  bool quoted = false;
  for (char c : tail) {
    if (c == '\0' || IsControl(c)) return false;
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '<' || c == '>' || c == '|')) return false;
  }
  return true;
}

// The name of the link to a program DOSBox cannot name: its name's letters and digits,
// eight at most, and its extension.
std::string LinkName(const std::string& hostProgram) {
  size_t slash = hostProgram.rfind('/');
  std::string name = hostProgram.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string extension = Extension(name);
  name.resize(name.size() - extension.size());
  std::string base;
  for (char c : AsciiUpper(name)) {
    if (base.size() < 8 && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) base += c;
  }
  if (base.empty() || base == kCurrentLink) base = "PROGRAM";
  return base + extension;
}

bool WriteAll(int descriptor, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(descriptor, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool DosIsDosProgram(const std::string& hostPath) {
  const std::string extension = Extension(hostPath);
  if (extension != ".EXE" && extension != ".COM") return false;
  int descriptor = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat info;
  unsigned char head[4] = {};
  ssize_t got = -1;
  if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) got = read(descriptor, head, 4);
  close(descriptor);
  if (got < 0) return false;
  const bool mz =
      got >= 2 && ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'));
  if (extension == ".EXE") return mz;
  const bool elf = got == 4 && memcmp(head,
                                      "\x7f"
                                      "ELF",
                                      4) == 0;
  const bool script = got >= 2 && head[0] == '#' && head[1] == '!';
  return !elf && !script;
}

int DosBoxPrepare(const char* program, const std::string& hostProgram,
                  const std::string& commandTail, bool tailHoldsArguments,
                  std::vector<std::string>* childEnvironment, std::string* host,
                  std::vector<std::string>* argv, DosBoxFiles* files) {
  const std::vector<std::string>& environment = *childEnvironment;
  lastProblem.clear();
  *files = DosBoxFiles{};
  const std::string is = std::string(program) + " is a DOS program, which runs in DOSBox";

  // DOSBox itself, and a screen for it.
  std::vector<std::string> command = Words(Variable(environment, "KOB_DOSBOX").value_or(""));
  const bool named = !command.empty();
  if (!named) command.push_back("dosbox");
  std::string executable = command[0];
  if (executable.find('/') == std::string::npos) executable = FindHostProgram(executable);
  if (executable.empty() || !IsExecutable(executable)) {
    if (named) {
      return Refuse(is + ": KOB_DOSBOX names " + command[0] + ", which is not a program here");
    }
    return Refuse(is + ": install it (apt-get install dosbox), or name its command in KOB_DOSBOX");
  }
  if (!IsSet(environment, "DISPLAY") && !IsSet(environment, "WAYLAND_DISPLAY") &&
      !IsSet(environment, "SDL_VIDEODRIVER")) {
    return Refuse(is +
                  ", and DOSBox has no screen here: set DISPLAY, or SDL_VIDEODRIVER=dummy"
                  " to run it unseen");
  }
  if (!tailHoldsArguments || !TailPassesUnchanged(commandTail)) {
    return Refuse(
        is +
        ": its parameters cannot pass through DOSBox unchanged (longer than 125"
        " characters, a double quote inside a parameter, or <, > or | outside double quotes)");
  }

  // The drives, each at its letter; Z: is DOSBox's own. The last free letter is kept for
  // the links.
  std::string lines = "@echo off\n";
  std::string mounted;
  for (char letter = 'A'; letter <= 'Y'; ++letter) {
    const std::string* root = DriveExists(letter) ? DriveRoot(letter) : nullptr;
    if (!root) {
      files->linkDrive = letter;
      continue;
    }
    if (!Mountable(*root)) {
      return Refuse(is + ", which cannot mount drive " + std::string(1, letter) +
                    ": (its host path is too long or holds a double quote)");
    }
    lines += MountLine(letter, *root, GetDriveClass(letter) == DriveClass::kCdrom);
    mounted += letter;
  }

  // Each drive's current directory, where DOSBox can name it; the current drive's in any
  // case, through a link when DOSBox cannot name its path.
  const char current = DosGetCurrentDrive();
  std::string currentDirectory;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string hostDirectory, dos;
    if (!DriveExists(letter) ||
        !HostPathOf(std::string(1, letter) + ":" + DriveCurrentDirectory(letter), &hostDirectory)) {
      continue;
    }
    const bool spelled = DosBoxPathOf(hostDirectory, letter, mounted, &dos);
    if (spelled && dos.size() > 3) lines += "cd " + dos + "\n";
    if (letter != current) continue;
    if (spelled) {
      currentDirectory = dos;
    } else {
      files->links.emplace_back(kCurrentLink, hostDirectory);
    }
  }
  std::string programPath;
  const char programDrive = strlen(program) > 1 && program[1] == ':' ? AsciiUpper(program[0]) : 0;
  if (!DosBoxPathOf(hostProgram, programDrive, mounted, &programPath)) {
    files->links.emplace_back(LinkName(hostProgram), hostProgram);
  }
  if (!files->links.empty()) {
    if (files->linkDrive == 0) {
      return Refuse(is + ", which cannot name its path, and no drive letter is free for a link");
    }
    // the private directory's own name is kob-dosbox-XXXXXX/drive
    if (!Mountable(HostTemporaryDirectory() + "/kob-dosbox-XXXXXX/drive")) {
      return Refuse(is +
                    ", which cannot name its path, and cannot mount the host's directory"
                    " for temporary files (TMPDIR) for a link");
    }
    const std::string drive = std::string(1, files->linkDrive) + ":\\";
    for (const auto& link : files->links) {
      (link.first == kCurrentLink ? currentDirectory : programPath) = drive + link.first;
    }
  }
  files->configuration = "# Written by kob for one run, and removed when DOSBox has ended.\n";
  if (Variable(environment, "SDL_VIDEODRIVER") == "dummy") {
    // A run nobody sees is not heard either: no sound device is opened (a machine
    // without one would have DOSBox complain on the terminal).
    files->configuration += "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n";
    if (!IsSet(environment, "SDL_AUDIODRIVER")) {
      childEnvironment->push_back("SDL_AUDIODRIVER=dummy");
    }
  }
  files->configuration += "[autoexec]\n" + lines;

  // The links' drive is mounted by DosBoxMakeFiles, last, so that the program's own
  // drives keep their letters. Then the current drive and directory, and the program by
  // its full path: a name is never taken for one of DOSBox's own commands.
  if (currentDirectory.empty()) currentDirectory = std::string(1, current) + ":\\";
  std::string run = currentDirectory.substr(0, 2) + "\n";
  if (currentDirectory.size() > 3) run += "cd " + currentDirectory.substr(2) + "\n";
  run += programPath + BatchText(LineTail(commandTail));
  files->configurationEnd = run + "\nexit\n";

  *host = executable;
  argv->clear();
  argv->push_back(executable);
  argv->insert(argv->end(), command.begin() + 1, command.end());
  argv->push_back("-conf");
  files->configurationArgument = argv->size();
  argv->push_back("");  // the file DosBoxMakeFiles makes
  return kDosOk;
}

int DosBoxMakeFiles(DosBoxFiles* files, std::vector<std::string>* argv) {
  std::string pattern = HostTemporaryDirectory() + "/kob-dosbox-XXXXXX";
  if (!mkdtemp(pattern.data())) return DosErrorOf(errno);
  files->directory = pattern;
  const std::string configuration = files->directory + "/" + kConfigurationName;
  const std::string drive = files->directory + "/" + kLinkDrive;
  std::string text = files->configuration;
  if (!files->links.empty()) text += MountLine(files->linkDrive, drive, false);
  text += files->configurationEnd;
  int error = kDosOk;
  int descriptor = open(configuration.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    error = DosErrorOf(errno);
  } else {
    if (!WriteAll(descriptor, text)) error = kDosWriteFault;
    close(descriptor);
  }
  if (error == kDosOk && !files->links.empty()) {
    if (mkdir(drive.c_str(), 0700) != 0) error = DosErrorOf(errno);
    for (const auto& [link, target] : files->links) {
      if (error == kDosOk && symlink(target.c_str(), (drive + "/" + link).c_str()) != 0) {
        error = DosErrorOf(errno);
      }
    }
  }
  if (error != kDosOk) {
    DosBoxRemoveFiles(files);
    return error;
  }
  (*argv)[files->configurationArgument] = configuration;
  return kDosOk;
}

void DosBoxRemoveFiles(DosBoxFiles* files) {
  if (files->directory.empty()) return;
  const std::string drive = files->directory + "/" + kLinkDrive;
  for (const auto& link : files->links) unlink((drive + "/" + link.first).c_str());
  rmdir(drive.c_str());
  unlink((files->directory + "/" + kConfigurationName).c_str());
  rmdir(files->directory.c_str());
  files->directory.clear();
}

void DosBoxQuietOutput() {
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  if (null != 1) {
    dup2(null, 1);
    close(null);
  }
}

std::string DosTakeProgramProblem() {
  std::string problem;
  problem.swap(lastProblem);
  return problem;
}
