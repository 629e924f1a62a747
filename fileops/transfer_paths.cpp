/*
 * Splits paths into drive, directory, name and extension, and builds them back. ResolveDestination
 * turns the typed destination into a full one: a directory takes the source's name, and wildcards
 * or gaps are filled from the source. It also stores the drive and directory in the remembered
 * place.
 */
#include "fileops/transfer_paths.h"

#include "platform/files.h"

namespace {

bool IsDriveRoot(const std::string& path) {
  // Only an exact "X:\" counts as a root without asking the disk.
  return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

bool IsDirectory(const std::string& path) {
  return IsDriveRoot(path) || DosDirectoryExists(path.c_str());
}

}  // namespace

TransferPathParts SplitTransferPath(const std::string& path) {
  TransferPathParts parts;
  size_t at = 0;
  // Only an ASCII letter before the colon is a drive; otherwise the "X:" stays in the directory or
  // name.
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = path[0];
    if ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) {
      // Clearing bit 0x20 upper-cases an ASCII letter: 'c' becomes 'C'.
      parts.drive = static_cast<char>(letter & ~0x20);
      at = 2;
    }
  }
  const size_t slash = path.rfind('\\');
  // For example "C:\DOS\EDIT.COM" gives directory "\DOS\" and name "EDIT.COM"; "C:FOO" gives an
  // empty directory.
  const size_t nameStart = slash == std::string::npos || slash < at ? at : slash + 1;
  parts.directory = path.substr(at, nameStart - at);
  const std::string last = path.substr(nameStart);
  // The last dot splits: "A.B.TXT" gives name "A.B" and extension "TXT"; "README" has no
  // extension.
  const size_t dot = last.rfind('.');
  if (dot == std::string::npos) {
    parts.name = last;
  } else {
    parts.name = last.substr(0, dot);
    parts.extension = last.substr(dot + 1);
  }
  return parts;
}

std::string BuildTransferPath(char drive, const std::string& directory, const std::string& name,
                              const std::string& extension) {
  std::string path;
  if (drive != 0) {
    path += drive;
    path += ':';
  }
  path += directory;
  path += name;
  if (!extension.empty()) path += "." + extension;
  return path;
}

std::string ResolveDestination(std::string typed, const std::string& source,
                               RememberedPlace* remembered) {
  const TransferPathParts from = SplitTransferPath(source);
  // "C:\WORK\" becomes "C:\WORK", but the three-character root "C:\" keeps its backslash.
  if (typed.size() > 3 && typed.back() == '\\') typed.pop_back();
  if (IsDirectory(typed)) {
    // "D:" alone, or a directory below a current directory, is shown and remembered as
    // the full path it stands for now: D:\WORK\A.TXT, not D:A.TXT
    const size_t after = SplitTransferPath(typed).drive != 0 ? 2 : 0;
    std::string full;
    if ((typed.size() == after || typed[after] != '\\') &&
        DosQualifyPath(typed.c_str(), &full) == kDosOk)
      typed = full;
    // The trailing backslash makes the split put the whole path into the directory, with an empty
    // name.
    if (typed.back() != '\\') typed += '\\';
    const TransferPathParts place = SplitTransferPath(typed);
    remembered->drive = place.drive;
    remembered->directory = place.directory;
    return BuildTransferPath(place.drive, place.directory, from.name, from.extension);
  }
  TransferPathParts to = SplitTransferPath(typed);
  // "C:NEW.TXT" becomes "C:\NEW.TXT": a missing directory means the root.
  if (to.directory.empty()) to.directory = "\\";
  remembered->drive = to.drive;
  remembered->directory = to.directory;
  // Source A.TXT with typed "*.BAK" resolves to A.BAK.
  if (to.name.empty() || to.name[0] == '*') to.name = from.name;
  if (to.extension.empty() || to.extension[0] == '*') to.extension = from.extension;
  return BuildTransferPath(to.drive, to.directory, to.name, to.extension);
}
