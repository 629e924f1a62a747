/*
 * Splits a DOS path into drive, directory, name and extension and checks each part against the
 * disk. AnalyzePath swaps in a handler that only records critical errors, runs Analyze, restores
 * the previous handler and turns a recorded error into kPathCriticalError. Analyze starts from the
 * drive's current directory, settles a given directory or run of dots by changing into it, reading
 * it back and changing back, then looks the name up with DosFindFirst. IsPlainFile is a separate
 * attribute test used for trying extensions.
 */
#include "launch/path_analysis.h"

#include "platform/ascii.h"
#include "platform/critical_error.h"
#include "platform/dos_types.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/process.h"

namespace {

// The critical-error record of the analysis running now.
bool criticalErrorSeen = false;

void RecordCriticalError(int, char) {
  criticalErrorSeen = true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsRoot(const std::string& directory) {
  return directory == "\\";
}

// "C:\UTIL" as DosGetCurrentDirectory gives it -> "\UTIL\" ("\" for the root).
std::string DirectoryPartOf(const std::string& current) {
  std::string part = current.size() > 2 ? current.substr(2) : "\\";
  if (part.empty() || part[0] != '\\') part.insert(part.begin(), '\\');
  if (part.back() != '\\') part += '\\';
  return part;
}

int Analyze(const std::string& text, int mode, PathParts* parts) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  std::string rest = text.substr(at);
  int result = 0;

  // Drive.
  char drive = 0;
  if (rest.size() >= 2 && rest[1] == ':') {
    // Clearing bit 0x20 folds a lower-case letter to upper case, so "c:" and "C:" give the same
    // drive.
    char letter = static_cast<char>(rest[0] & ~0x20);
    if (letter < 0x41 || letter > 0x60) return kPathBadDrive;
    drive = letter;
    result |= kPathDrive;
    rest.erase(0, 2);
  } else {
    drive = DosGetCurrentDrive();
  }
  parts->drive = std::string(1, drive) + ":";

  // The drive's current directory, to start from and to return to.
  if (DriveExists(drive)) DosDriveReady(drive);
  std::string remembered;
  // The directory read here is also the one restored after the canonical lookup below.
  if (DosGetCurrentDirectory(drive, &remembered) != kDosOk) return kPathDriveUnreadable;
  parts->directory = DirectoryPartOf(remembered);

  // Directory part given in the path.
  size_t lastSeparator = rest.find_last_of("\\/");
  if (lastSeparator != std::string::npos) {
    // The limit counts the final separator: a 67-character directory part ending in a backslash is
    // refused.
    if (lastSeparator + 1 > kMaxDirectoryPart) return kPathTooLong;
    parts->directory = rest.substr(0, lastSeparator + 1);
    for (char& c : parts->directory) c = c == '/' ? '\\' : c;
    rest.erase(0, lastSeparator + 1);
    result |= kPathDirectory;
  }

  // A run of dots: "." stays here, ".." goes up one level, every further dot one more.
  if (rest == "." || rest.rfind("..", 0) == 0) {
    result |= kPathDirectory;
    size_t dots = 0;
    while (dots < rest.size() && rest[dots] == '.') ++dots;
    // A dot run followed by anything else, such as "..x", is refused; "..." appends "..\..\",
    // going up two levels.
    if (dots < rest.size()) return kPathBadDots;
    if (dots == 1) {
      parts->directory += ".\\";
    } else {
      parts->directory += "..\\";
      for (size_t extra = 2; extra < dots; ++extra) parts->directory += "..\\";
    }
    if (parts->directory.size() > kMaxDirectoryPart) return kPathTooLong;
    rest.clear();
  }

  // Name and extension: the extension follows the last dot; nothing is cut. Names are
  // handled in upper case.
  AsciiUpperInPlace(&rest);
  size_t dot = rest.rfind('.');
  // The name runs up to the last dot: "A.B.C" gives name "A.B" and extension ".C"; without a dot,
  // substr to npos keeps the whole text as the name.
  parts->name = rest.substr(0, dot);
  parts->extension = dot == std::string::npos ? "" : rest.substr(dot);
  if (!parts->name.empty()) result |= kPathName;
  if (dot != std::string::npos) result |= kPathExtension;
  if (rest.find_first_of("?*") != std::string::npos) result |= kPathWildcards;

  // Canonical directory: change to it, read it back, change back.
  if (result & kPathDirectory) {
    std::string target = parts->drive + parts->directory;
    // The trailing backslash is dropped except at the root, because "C:" alone would name the
    // drive's current directory rather than its root.
    if (!IsRoot(parts->directory)) target.pop_back();
    bool changed = DosChangeDirectory(target.c_str()) == kDosOk;
    if (changed) {
      std::string canonical;
      if (DosGetCurrentDirectory(drive, &canonical) == kDosOk) {
        parts->directory = DirectoryPartOf(canonical);
      }
    }
    // The drive's directory is restored whether or not the change succeeded, so a failed analysis
    // leaves the current directory as it was.
    DosChangeDirectory(remembered.c_str());
    if (!changed) return kPathNoDirectory;
  }
  // A name with wildcards is never looked up on disk.
  if (result & kPathWildcards) return result;

  if (parts->name.empty() && parts->extension.empty()) {
    result |= kPathIsDirectory;
    if (!IsRoot(parts->directory)) {
      std::string directory = parts->drive + parts->directory;
      directory.pop_back();
      uint8_t attributes = 0;
      if (DosGetAttributes(directory.c_str(), &attributes) != kDosOk) return kPathNoDirectory;
      // The attribute byte, masked to seven bits, lands in result bits 8 to 14, so a read-only
      // directory sets kPathReadOnly.
      result |= (attributes & 0x7F) << 8;
    }
    return result;
  }

  std::string directory = parts->drive + parts->directory;
  std::string full = directory + parts->name + parts->extension;
  DosDirectoryReadable(directory.c_str());
  DosFindRecord found;
  if (DosFindFirst(full.c_str(), kAttrHidden | kAttrSystem | kAttrDirectory, &found) == kDosOk) {
    if (found.attributes & kAttrDirectory) {
      // For a program search, a directory of that name comes back without kPathFileExists, so
      // callers do not take it as a program.
      if (mode & kAnalyzeProgram) return result;
      // The name becomes the last directory level: "UTIL" found under "\" leaves directory
      // "\UTIL\" with name and extension emptied.
      parts->directory += parts->name + parts->extension + "\\";
      parts->name.clear();
      parts->extension.clear();
      return (result & ~(kPathExtension | kPathName)) | kPathDirectory |
             ((found.attributes & 0x7F) << 8);
    }
    return result | kPathFileExists | ((found.attributes & 0x7F) << 8);
  }
  // A program alias has no DOS directory entry; it is reported as an existing file with the
  // archive bit.
  if ((mode & kAnalyzeProgram) && DosIsProgramAlias(full.c_str())) {
    return result | kPathFileExists | kPathArchive;
  }
  return result;
}

}  // namespace

int AnalyzePath(const std::string& path, int mode, PathParts* parts, std::string* full) {
  std::string text = path;
  criticalErrorSeen = false;
  CriticalErrorHandler previous = DosSetCriticalErrorHandler(RecordCriticalError);
  *parts = PathParts{};
  int result = Analyze(text, mode, parts);
  DosSetCriticalErrorHandler(previous);
  // A recorded critical error replaces any result, even a successful one.
  if (criticalErrorSeen) result = kPathCriticalError;
  if (result < 0) {
    full->clear();
  } else {
    *full = parts->drive + parts->directory + parts->name + parts->extension;
  }
  return result;
}

bool IsPlainFile(const std::string& path) {
  uint8_t attributes = 0;
  if (DosGetAttributes(path.c_str(), &attributes) == kDosOk) {
    // Only an existing entry that is not a directory counts as a file.
    return (attributes & kAttrDirectory) == 0;
  }
  return DosIsProgramAlias(path.c_str());
}
