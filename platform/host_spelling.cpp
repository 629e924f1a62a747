/*
 * Turns command-line arguments that look like host paths into DOS places. Only arguments starting
 * with "/", "./" or "../", or equal to "." or "..", are considered. An existing directory becomes
 * a kDirectory place. Otherwise, when the argument's parent directory exists, it becomes a
 * kPattern place: the parent's DOS path with the last part appended in code page 437. Place
 * resolves links with realpath before DosPathOf, and marks the place outside when no drive shows
 * it.
 */
#include "platform/host_spelling.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/cp437.h"
#include "platform/drive_map.h"
#include "platform/host_paths.h"

namespace {

bool StartsWith(const std::string& text, const char* start) {
  return text.rfind(start, 0) == 0;
}

bool CanBeHostPath(const std::string& argument) {
  return StartsWith(argument, "/") || StartsWith(argument, "./") || StartsWith(argument, "../") ||
         argument == "." || argument == "..";
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool HasWildcard(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

// The directory as the host reaches it (links followed), then its DOS path.
void Place(const std::string& directory, HostPlace* place) {
  char real[PATH_MAX];
  // When realpath fails, the cleaned path as given is used instead.
  place->hostPath = realpath(directory.c_str(), real) ? real : CleanHostPath(directory);
  std::string dos;
  if (!DosPathOf(place->hostPath, &dos)) {
    place->outside = true;
    return;
  }
  place->dosPath = dos;
}

}  // namespace

HostPlace ReadHostPlace(const std::string& argument) {
  HostPlace place;
  if (!CanBeHostPath(argument)) return place;
  if (IsDirectory(argument)) {
    place.kind = HostPlaceKind::kDirectory;
    Place(argument, &place);
    return place;
  }
  const size_t slash = argument.rfind('/');
  if (slash == std::string::npos) return place;
  const std::string name = argument.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return place;
  if (slash == 0 && !HasWildcard(name)) return place;
  const std::string directory = slash == 0 ? "/" : argument.substr(0, slash);
  if (!IsDirectory(directory)) return place;
  place.kind = HostPlaceKind::kPattern;
  Place(directory, &place);
  if (!place.outside) {
    // A separator is added only when the DOS path does not already end in a backslash.
    if (place.dosPath.back() != '\\') place.dosPath.push_back('\\');
    place.dosPath += Utf8ToCp437(name);
  }
  return place;
}

bool HostSpellingOf(const std::string& dosPath, std::string* hostText) {
  return HostPathOf(dosPath, hostText);
}
