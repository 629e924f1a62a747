/*
 * Makes the program's private work directories and removes them again. DosMakeWorkDirectory tries
 * TMP, then TEMP, then the host's temporary directory, takes the first place UsablePlace accepts,
 * and creates a randomly named directory there. Each directory made is recorded, with its DOS and
 * host paths, in the process-wide list that Made returns. The removal functions act only on
 * directories in that list, unlinking each entry of a directory before removing the directory
 * itself.
 */
#include "platform/work_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <random>
#include <vector>

#include "platform/dos_types.h"
#include "platform/drive_map.h"
#include "platform/environment.h"
#include "platform/host_paths.h"

namespace {

// The work directories that exist now: DOS path and host path.
struct WorkDirectory {
  std::string dos;
  std::string host;
};
// A function-local static: the list is built on first use and lasts for the whole process.
std::vector<WorkDirectory>& Made() {
  static std::vector<WorkDirectory> made;
  return made;
}

// True when the DOS path passes through a command line as one word that no part of the
// launcher or the interpreter reads as anything but a name.
bool PlainOnCommandLine(const std::string& path) {
  for (const char c : path) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;
    // Backslash and colon are not in this set, so "C:\TEMP" passes, while "C:\A&B" fails at '&'
    // and "C:\MY TEMP" fails at the blank.
    if (std::string_view("\";,=+/[]|<>&^%!'`$()").find(c) != std::string_view::npos) return false;
  }
  return !path.empty();
}

// The host directory of a place, when the work directory can go there.
std::optional<std::string> UsablePlace(const std::string& dosPath) {
  std::string host, dos;
  if (!HostPathOf(dosPath, &host)) return std::nullopt;
  struct stat status;
  if (stat(host.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  if (access(host.c_str(), W_OK | X_OK) != 0) return std::nullopt;
  // The plain-name test is made on the DOS path derived back from the host path, not on the
  // candidate as it was given.
  if (!DosPathOf(host, &dos) || !PlainOnCommandLine(dos)) return std::nullopt;
  return host;
}

void RemoveHostDirectory(const std::string& host) {
  // Names are collected first and unlinked only after the listing is closed, so the directory does
  // not change while readdir walks it. Failures of unlink and rmdir are ignored; rmdir fails when
  // anything unlinkable is left, such as a subdirectory.
  if (DIR* listing = opendir(host.c_str())) {
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    for (const std::string& name : names) unlink((host + "/" + name).c_str());
  }
  rmdir(host.c_str());
}

}  // namespace

int DosMakeWorkDirectory(std::string* directory) {
  std::vector<std::string> candidates;
  for (const char* name : {"TMP", "TEMP"}) {
    std::optional<std::string> value = DosGetEnv(name);
    if (value && !value->empty()) candidates.push_back(*value);
  }
  std::string temporary;
  // The host's temporary directory is tried last, and only when it has a DOS path.
  if (DosPathOf(HostTemporaryDirectory(), &temporary)) candidates.push_back(temporary);
  std::optional<std::string> place;
  for (const std::string& candidate : candidates) {
    place = UsablePlace(candidate);
    if (place) break;
  }
  if (!place) return kDosPathNotFound;
  std::random_device seed;
  std::mt19937 random(seed());
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Each try makes "kob" plus 9 characters drawn from the 36 in kLetters. A name that already
  // exists (EEXIST) leads to a fresh try; any other mkdir error ends the call with its DOS error.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // At the root no slash is doubled: "/" gives "/kob…" and "/tmp" gives "/tmp/kob…".
    std::string host = *place == "/" ? "/kob" : *place + "/kob";
    for (int i = 0; i < 9; ++i) host += kLetters[random() % 36];
    if (mkdir(host.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      return DosErrorOf(errno);
    }
    // A directory with no DOS path is removed again at once, so it never enters the list.
    if (!DosPathOf(host, directory)) {
      rmdir(host.c_str());
      return kDosPathNotFound;
    }
    Made().push_back({*directory, host});
    return kDosOk;
  }
  // 100 names in a row already existed.
  return kDosAccessDenied;
}

void DosRemoveWorkDirectory(const std::string& directory) {
  std::vector<WorkDirectory>& made = Made();
  const auto found = std::find_if(made.begin(), made.end(),
                                  [&](const WorkDirectory& work) { return work.dos == directory; });
  if (found == made.end()) return;  // only a directory this program made
  // A copy, because erase invalidates found.
  const std::string host = found->host;
  made.erase(found);
  RemoveHostDirectory(host);
}

void DosRemoveAllWorkDirectories() {
  for (const WorkDirectory& work : Made()) RemoveHostDirectory(work.host);
  Made().clear();
}
