// ZIP.EXE, the packer: "ZIP archive -@" packs the files named on standard input (one
// DOS path a line, as KOB writes kobtmp.!!!), "ZIP -a -P archive @list" those named in
// the list file, "ZIP archive file..." the files named.
// The host's Info-ZIP zip writes the archive; each file is stored under its path on its
// drive (C:\DOC\A.TXT as DOC/A.TXT), as a DOS packer stores it. Only the names reach
// zip, never an option from the command line, and every name is given as "./name" so
// that none can be taken for an option.
#include <map>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/process.h"

namespace {

int Fail(const std::string& message) {
  ConsoleWrite(message + "\n");
  ConsoleFlush();
  return 1;
}

// The file a list line names, exactly: only the line end goes (blanks belong to the
// name); an archive member's line names its archive.
std::string FileOfLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty() && line.back() == ')' && !DosFileExists(line.c_str())) {
    size_t open = line.rfind('(');
    if (open != std::string::npos) line.resize(open);
  }
  return line;
}

// The names of a list file, one a line, host text as KOB writes it; false when it
// cannot be read.
bool ReadListFile(const std::string& path, std::vector<std::string>* names) {
  DosHandle handle;
  if (DosOpen(path.c_str(), kOpenRead, &handle) != kDosOk) return false;
  std::string text;
  char buffer[4096];
  size_t got = 0;
  int error;
  while ((error = DosRead(handle, buffer, sizeof buffer, &got)) == kDosOk && got > 0)
    text.append(buffer, got);
  DosClose(handle);
  if (error != kDosOk) return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = Utf8ToCp437(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names->push_back(line);
    start = end + 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words = DosSplitCommandTail(DosCommandLine(argc, argv));
  std::string archive;
  std::vector<std::string> names;
  bool fromInput = false;
  for (const std::string& word : words) {
    if (word == "-@") {
      fromInput = true;
    } else if (!word.empty() && word[0] == '-') {
      continue;  // the packer's own choices are fixed here
    } else if (archive.empty()) {
      archive = word;
    } else if (word[0] == '@') {
      if (!ReadListFile(word.substr(1), &names))
        return Fail("Cannot read the list " + word.substr(1));
    } else {
      names.push_back(word);
    }
  }
  if (archive.empty()) return Fail("Usage: ZIP archive [-@] [file...]");
  if (fromInput) {
    while (std::optional<std::string> line = ConsoleReadLine()) {
      if (!line->empty()) names.push_back(*line);
    }
  }
  std::string last = archive.substr(archive.find_last_of("\\:") + 1);
  if (last.find('.') == std::string::npos) archive += ".ZIP";
  std::string full, hostArchive;
  if (DosQualifyPath(archive.c_str(), &full) != kDosOk || !HostPathOf(full, &hostArchive)) {
    return Fail("Path not found - " + archive);
  }

  // The files of each drive, relative to the drive's root.
  std::map<char, std::vector<std::string>> byDrive;
  int missing = 0;
  for (const std::string& line : names) {
    std::string file = FileOfLine(line), qualified, host, root;
    if (DosQualifyPath(file.c_str(), &qualified) != kDosOk || !DosFileExists(qualified.c_str()) ||
        !HostPathOf(qualified, &host) || !HostPathOf(qualified.substr(0, 3), &root)) {
      ConsoleWrite("zip warning: name not matched: " + line + "\n");
      ++missing;
      continue;
    }
    if (root.back() != '/') root += '/';
    byDrive[qualified[0]].push_back("./" + host.substr(root.size()));
  }
  if (byDrive.empty()) return Fail("Nothing to do!");
  int code = 0;
  for (const auto& [drive, files] : byDrive) {
    std::string root;
    HostPathOf(std::string(1, drive) + ":\\", &root);
    std::vector<std::string> arguments = {"-q", hostArchive};
    arguments.insert(arguments.end(), files.begin(), files.end());
    DosExitStatus status;
    if (HostExecProgram("zip", arguments, root, &status) != kDosOk) {
      return Fail("The Info-ZIP zip program is not installed");
    }
    if (status.type != 0 || status.code != 0) code = status.type != 0 ? 255 : status.code;
  }
  ConsoleFlush();
  return code != 0 ? code : (missing ? 18 : 0);  // 18: a file could not be read
}
