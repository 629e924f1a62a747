/*
 * Builds throwaway directory trees under /tmp with chosen contents and timestamps, and switches
 * the process's KOB_DRIVES mapping for a test's duration. TempTree owns one mkdtemp directory,
 * every helper resolves paths through Path, and the destructor restores permissions before
 * deleting everything. DriveMap saves the variable and the working directory when constructed, and
 * only after Map has run does its destructor put them back and rerun InitDrives(true).
 */
#include "support/temp_tree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/drives.h"

namespace fs = std::filesystem;

namespace {

void SetTime(const std::string& path, int year, int month, int day, int hour, int minute,
             int second) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  timespec times[2];
  // timegm reads the fields as UTC, so 14 March 1996 12:00 becomes tm_year 96, tm_mon 2 and the
  // same instant on any host; access and modification times are set alike.
  times[0].tv_sec = times[1].tv_sec = timegm(&t);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void WriteWhole(const std::string& path, const std::string& content) {
  // Missing parent directories are created first, so a nested path like "DOCS/REPORT.TXT" needs no
  // prior Directory call.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

TempTree::TempTree(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place; on failure root_ stays empty and the destructor removes
  // nothing.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a directory like " << pattern;
    return;
  }
  root_ = pattern;
}

TempTree::~TempTree() {
  if (root_.empty()) return;
  std::error_code ignored;
  // directories the test made unreadable or read-only are opened again first
  chmod(root_.c_str(), 0755);
  for (auto it = fs::recursive_directory_iterator(
           root_, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Symbolic links are skipped because chmod follows them and would change the mode of a target
    // outside the tree.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) chmod(it->path().c_str(), 0755);
  }
  // The error_code overloads keep the destructor from throwing when something cannot be removed.
  fs::remove_all(root_, ignored);
}

void TempTree::Directory(const std::string& relative) {
  fs::create_directories(Path(relative));
}

void TempTree::File(const std::string& relative, size_t size, int year, int month, int day,
                    int hour, int minute, int second) {
  WriteWhole(Path(relative), std::string(size, 'x'));
  SetTime(Path(relative), year, month, day, hour, minute, second);
}

void TempTree::Text(const std::string& relative, const std::string& text, int year, int month,
                    int day) {
  WriteWhole(Path(relative), text);
  SetTime(Path(relative), year, month, day, 12, 0, 0);
}

void TempTree::Write(const std::string& relative, const std::string& content) {
  std::ofstream(Path(relative), std::ios::binary) << content;
}

std::string TempTree::Read(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempTree::Exists(const std::string& relative) const {
  struct stat status;
  // lstat does not follow the final link, so a dangling symbolic link still counts as existing.
  return lstat(Path(relative).c_str(), &status) == 0;
}

DriveMap::DriveMap() {
  if (const char* drives = getenv("KOB_DRIVES")) {
    hadDrives_ = true;
    savedDrives_ = drives;
  }
  char directory[PATH_MAX];
  // When getcwd fails, "/" is what the destructor returns to.
  savedDirectory_ = getcwd(directory, sizeof directory) ? directory : "/";
}

DriveMap::~DriveMap() {
  // Without a Map call the environment was never touched, so nothing is restored.
  if (!mapped_) return;
  if (chdir(savedDirectory_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedDirectory_;
  if (hadDrives_) {
    setenv("KOB_DRIVES", savedDrives_.c_str(), 1);
  } else {
    unsetenv("KOB_DRIVES");
  }
  InitDrives(true);
}

void DriveMap::Map(const std::string& drives) {
  // Set before the change so the destructor restores even if the rereading misbehaves.
  mapped_ = true;
  setenv("KOB_DRIVES", drives.c_str(), 1);
  InitDrives(true);
}
