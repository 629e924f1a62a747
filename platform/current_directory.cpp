/*
 * Changes the DOS current directory and then, only when that succeeded, switches to the drive the
 * path names.
 */
#include "platform/current_directory.h"

#include <cctype>
#include <string>

#include "platform/ascii.h"
#include "platform/drives.h"

int ChangeDirectory(const char* path) {
  std::string directory = path;
  const size_t n = directory.size();
  // "C:\" and "\" name roots and keep their backslash; "C:\TOOLS\" loses it.
  if (n > 1 && directory[n - 1] == '\\' && directory[n - 2] != ':') directory.pop_back();
  if (DosChangeDirectory(directory.c_str()) != kDosOk) return 1;
  // The drive letter is upper-cased first, so "c:\" makes C the current drive.
  if (n >= 2 && directory[1] == ':' && std::isalpha(static_cast<unsigned char>(directory[0]))) {
    DosSetCurrentDrive(AsciiUpper(directory[0]));
  }
  return 0;
}
