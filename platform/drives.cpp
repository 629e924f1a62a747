#include "platform/drives.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/drive_map.h"
#include "platform/host_paths.h"
#include "platform/host_system.h"
#include "platform/name_map.h"
#include "platform/resolve.h"

namespace {

struct DriveState {
  bool mapped = false;
  std::string root;
  DriveClass driveClass = DriveClass::kNone;
  std::string directory = "\\";  // DOS form without the drive
};

// Owned here; written only by InitDrives, DosSetCurrentDrive and DosChangeDirectory.
struct DriveTable {
  bool initialized = false;
  unsigned generation = 0;
  std::array<DriveState, 26> drives;
  char current = 'C';
};
DriveTable& Table() {
  static DriveTable table;
  return table;
}

int Index(char letter) {
  letter = AsciiUpper(letter);
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

bool Below(const std::string& path, const std::string& top) {
  return path == top || path.compare(0, top.size() + 1, top + "/") == 0;
}

// The DOS form "\A\B" of the part of a host path below a drive's root.
std::string DosDirectoryOf(char letter, const std::string& rest) {
  std::string dos;
  if (!DosPathOf(*DriveRoot(letter) + (rest.empty() ? "" : "/" + rest), &dos)) return "\\";
  return dos.substr(2);
}

void FollowCurrentDirectory() {
  DriveTable& table = Table();
  DriveState& drive = table.drives[Index(table.current)];
  ResolvedPath resolved;
  if (ResolveDosPath(std::string(1, table.current) + ":" + drive.directory, &resolved) == kDosOk &&
      chdir(resolved.hostPath.c_str()) == 0)
    return;
  // The directory went away behind the program's back: the drive starts over at its root.
  drive.directory = "\\";
  if (chdir(drive.root.c_str()) != 0) {
    // Nothing better to do: the host keeps its own directory.
  }
}

}  // namespace

std::vector<DriveMapEntry> DrivesFromSetting(const std::string& setting,
                                             std::vector<std::string>* warnings) {
  static const std::map<std::string, DriveClass> kClasses = {
      {"cdrom", DriveClass::kCdrom}, {"net", DriveClass::kNetwork},
      {"ram", DriveClass::kRam},     {"removable", DriveClass::kRemovable},
      {"subst", DriveClass::kSubst}, {"local", DriveClass::kLocal}};
  auto warn = [&](const std::string& item, const std::string& why) {
    if (warnings) warnings->push_back("KOB_DRIVES: \"" + item + "\" ignored: " + why);
  };
  std::vector<DriveMapEntry> drives;
  std::istringstream items(setting);
  for (std::string item; std::getline(items, item, ';');) {
    if (item.empty()) continue;
    if (item.size() < 3 || item[1] != '=' || Index(item[0]) < 0) {
      warn(item, "not a drive (LETTER=directory)");
      continue;
    }
    DriveMapEntry entry{static_cast<char>('A' + Index(item[0])), item.substr(2), DriveClass::kNone};
    const size_t colon = entry.root.rfind(':');
    if (colon != std::string::npos) {
      std::string word = entry.root.substr(colon + 1);
      for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const auto known = kClasses.find(word);
      struct stat status;
      if (known != kClasses.end()) {
        entry.driveClass = known->second;
        entry.root.erase(colon);
      } else if (!word.empty() &&
                 std::all_of(word.begin(), word.end(),
                             [](char c) { return c >= 'a' && c <= 'z'; }) &&
                 stat(entry.root.c_str(), &status) != 0) {
        // A colon is a class only where the whole text is no directory of its own.
        warn(item, "unknown drive class \"" + entry.root.substr(colon + 1) + "\"");
        continue;
      }
    }
    if (entry.root.empty()) {
      warn(item, "no directory");
      continue;
    }
    entry.root = CleanHostPath(entry.root);
    if (entry.driveClass == DriveClass::kNone) entry.driveClass = DriveClass::kLocal;
    std::erase_if(drives, [&](const DriveMapEntry& d) { return d.letter == entry.letter; });
    drives.push_back(entry);
  }
  std::sort(drives.begin(), drives.end(),
            [](const DriveMapEntry& a, const DriveMapEntry& b) { return a.letter < b.letter; });
  return drives;
}

std::string CleanHostPath(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char buffer[PATH_MAX];
    const std::string cwd = getcwd(buffer, sizeof buffer) ? buffer : "/";
    full = cwd + "/" + full;
  }
  // Each part is appended as it comes, and ".." cuts the last one off again.
  std::string clean;
  clean.reserve(full.size());
  size_t start = 0;
  while (start < full.size()) {
    size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    const std::string_view part(full.data() + start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      clean.resize(clean.empty() ? 0 : clean.rfind('/'));
    } else {
      clean += '/';
      clean += part;
    }
  }
  return clean.empty() ? "/" : clean;
}

// Where an installation puts the companion programs, seen from the directory of kob.
#ifndef KOB_COMPANION_FROM_BIN
#define KOB_COMPANION_FROM_BIN "../libexec/kob"
#endif

std::string InstalledCompanionDirectory(const std::string& commandDirectory) {
  return CleanHostPath(commandDirectory + "/" + KOB_COMPANION_FROM_BIN);
}

std::string ProgramHostDirectory() {
  if (const char* home = getenv("KOB_HOME"); home && *home) return CleanHostPath(home);
  const std::string exe = HostExecutablePath();
  if (exe.empty()) return "/";
  const size_t slash = exe.rfind('/');
  const std::string directory =
      slash == 0 || slash == std::string::npos ? "/" : exe.substr(0, slash);
  // Installed, kob lives in bin/ and its companions apart from it (libexec/kob/); in a
  // build tree they lie side by side. The companions find themselves either way.
  const std::string installed = InstalledCompanionDirectory(directory);
  struct stat status;
  if (stat(installed.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return installed;
  return directory;
}

std::string HostTemporaryDirectory() {
  const char* tmpdir = getenv("TMPDIR");
  return CleanHostPath(tmpdir && *tmpdir == '/' ? tmpdir : "/tmp");
}

void InitDrives(bool reload) {
  DriveTable& table = Table();
  if (table.initialized && !reload) return;
  const unsigned generation = table.generation + 1;
  table = DriveTable();
  table.initialized = true;
  table.generation = generation;
  ForgetAllDirectories();

  std::vector<DriveMapEntry> entries;
  std::vector<std::string> warnings;
  const char* setting = getenv("KOB_DRIVES");
  const bool fromSetting = setting && *setting;
  if (fromSetting) {
    entries = DrivesFromSetting(setting, &warnings);
  } else {
    entries = HostMountedDrives();
    if (entries.empty()) entries.push_back({'C', "/", DriveClass::kLocal});
  }
  for (const DriveMapEntry& entry : entries) {
    char real[PATH_MAX];
    struct stat status;
    // A root that is missing or not a directory is no drive.
    if (!realpath(entry.root.c_str(), real) || stat(real, &status) != 0 ||
        !S_ISDIR(status.st_mode)) {
      if (fromSetting) {
        const bool missing = access(entry.root.c_str(), F_OK) != 0;
        warnings.push_back("KOB_DRIVES: \"" + std::string(1, entry.letter) + "=" + entry.root +
                           "\" ignored: " + (missing ? "no such directory" : "not a directory"));
      }
      continue;
    }
    DriveState& drive = table.drives[Index(entry.letter)];
    drive.mapped = true;
    drive.root = real;
    drive.driveClass = entry.driveClass;
  }

  // Each unusable entry is said once on standard error (a reading of the same setting
  // again says nothing new), so that a mistyped map does not just lose a drive.
  static std::string warnedSetting;
  if (fromSetting && warnedSetting != setting) {
    warnedSetting = setting;
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  }

  // The working directory, the kob directory and the temporary directory (where the work
  // files of the companion programs go), when outside every drive, get the first free
  // letters after B: as substituted drives, so that no survey searches them unasked.
  char buffer[PATH_MAX];
  const std::string cwd = CleanHostPath(getcwd(buffer, sizeof buffer) ? buffer : "/");
  char temporary[PATH_MAX];
  struct stat temporaryStatus;
  const bool haveTemporary = realpath(HostTemporaryDirectory().c_str(), temporary) &&
                             stat(temporary, &temporaryStatus) == 0 &&
                             S_ISDIR(temporaryStatus.st_mode);
  std::vector<std::string> places = {cwd, ProgramHostDirectory()};
  if (haveTemporary) places.push_back(temporary);
  for (const std::string& place : places) {
    std::string rest;
    if (DriveOfHostPath(place, &rest)) continue;
    for (int i = 2; i < 26; ++i) {
      if (table.drives[i].mapped) continue;
      table.drives[i] = {true, place, DriveClass::kSubst, "\\"};
      break;
    }
  }

  std::string rest;
  const char letter = DriveOfHostPath(cwd, &rest);
  if (letter) {
    table.current = letter;
    table.drives[Index(letter)].directory = DosDirectoryOf(letter, rest);
  } else {
    for (int i = 0; i < 26; ++i)
      if (table.drives[i].mapped) {
        table.current = static_cast<char>('A' + i);
        break;
      }
  }
}

unsigned DriveMapGeneration() {
  InitDrives();
  return Table().generation;
}

const std::string* DriveRoot(char letter) {
  InitDrives();
  const int i = Index(letter);
  if (i < 0 || !Table().drives[i].mapped) return nullptr;
  return &Table().drives[i].root;
}

const std::string& DriveCurrentDirectory(char letter) {
  InitDrives();
  static const std::string root = "\\";
  const int i = Index(letter);
  return i < 0 ? root : Table().drives[i].directory;
}

char DriveOfHostPath(const std::string& hostPath, std::string* rest) {
  const DriveTable& table = Table();
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const DriveState& drive = table.drives[i];
    if (!drive.mapped) continue;
    const bool inside = drive.root == "/" || Below(hostPath, drive.root);
    if (inside && (best < 0 || drive.root.size() > table.drives[best].root.size())) best = i;
  }
  if (best < 0) return 0;
  const std::string& root = table.drives[best].root;
  const size_t skip = root == "/" ? 1 : root.size() + 1;
  *rest = hostPath.size() > skip ? hostPath.substr(skip) : "";
  return static_cast<char>('A' + best);
}

DriveClass GetDriveClass(char letter) {
  InitDrives();
  const int i = Index(letter);
  return i < 0 || !Table().drives[i].mapped ? DriveClass::kNone : Table().drives[i].driveClass;
}

bool DriveExists(char letter) {
  return GetDriveClass(letter) != DriveClass::kNone;
}

char DosGetCurrentDrive() {
  InitDrives();
  return Table().current;
}

int DosSetCurrentDrive(char letter) {
  if (!DriveExists(letter)) return kDosInvalidDrive;
  Table().current = static_cast<char>('A' + Index(letter));
  FollowCurrentDirectory();
  return kDosOk;
}

int DosGetCurrentDirectory(char drive, std::string* directory) {
  InitDrives();
  if (drive == 0) drive = Table().current;
  if (!DriveExists(drive)) return kDosInvalidDrive;
  const char letter = static_cast<char>('A' + Index(drive));
  *directory = std::string(1, letter) + ":" + Table().drives[Index(letter)].directory;
  return kDosOk;
}

int DosChangeDirectory(const char* path) {
  InitDrives();
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone || !resolved.exists || !IsHostDirectory(resolved))
    return kDosPathNotFound;
  // A directory the host will not let the process enter is no current directory.
  DriveTable& table = Table();
  if (resolved.drive == table.current ? chdir(resolved.hostPath.c_str()) != 0
                                      : access(resolved.hostPath.c_str(), X_OK) != 0)
    return kDosPathNotFound;
  table.drives[Index(resolved.drive)].directory = resolved.dosPath.substr(2);
  return kDosOk;
}
