// Path analysis for the launcher: splits a DOS path into drive, directory, name and
// extension, checks drive and directory against the disk, gives the directory its
// canonical full form and looks the named file up. Critical errors met on the way are
// recorded, never shown. Callers: FindProgram (mode 1), FindCommandInterpreter and
// FindSwapDirectory (mode 0).
#pragma once

#include <string>

// Result bits of AnalyzePath; bits 8-14 are the DOS attribute byte of what was found.
enum : int {
  kPathWildcards = 0x0001,
  kPathExtension = 0x0002,
  kPathName = 0x0004,
  kPathDirectory = 0x0008,
  kPathDrive = 0x0010,
  kPathFileExists = 0x0020,
  kPathReadOnly = 0x0100,
  kPathHidden = 0x0200,
  kPathSystem = 0x0400,
  kPathIsDirectory = 0x1000,
  kPathArchive = 0x2000,
};

// Errors of AnalyzePath.
enum : int {
  kPathDriveUnreadable = -1,  // the drive's current directory cannot be read
  kPathNoDirectory = -2,      // the directory does not exist
  kPathBadDots = -3,          // two or more dots followed by another character
  kPathBadDrive = -4,         // the character before the colon is no drive
  kPathTooLong = -5,          // the directory part is longer than 66 characters
  kPathCriticalError = -6,    // a critical error occurred
};

// Mode bit 0: a program is looked for, so a name that is a directory stays a name.
enum : int { kAnalyzeDirectory = 0, kAnalyzeProgram = 1 };

// The longest directory part a path may give (DOS's limit on a directory path).
constexpr size_t kMaxDirectoryPart = 66;

// The parts of the last analysis. The directory starts and ends with a backslash; the
// extension is a dot and what follows the last dot of the name (long names stay whole).
struct PathParts {
  std::string drive;  // "C:"
  std::string directory;
  std::string name;
  std::string extension;
};

// Analyses `path` and writes its full form (drive, directory, name, extension) to
// `full`, which may be the same string as `path`; on any error `full` is emptied.
int AnalyzePath(const std::string& path, int mode, PathParts* parts, std::string* full);

// True when DOS reports attributes for the path and it is no directory. For the
// program search, "NAME.EXE" also answers for the extension-less host program NAME.
bool IsPlainFile(const std::string& path);
