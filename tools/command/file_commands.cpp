/*
 * Carries out the COPY, DEL, REN, TYPE and DIR commands on DOS paths, printing DOS-style messages
 * through SayLine and Say. Each command splits its argument text into words; all but DIR drop
 * words that begin with '/', while DIR reads /W, /B, /A and /S from them. Wildcards are expanded
 * with Matches, and each match is rebuilt under its spec's directory prefix. COPY hands CopyOrder
 * values to CopyFiles, either one per file or a single joining order, and DIR walks directories
 * with DosFindFirst and DosFindNext while its helpers add to one shared DirectoryTotals.
 */
#include "tools/command/file_commands.h"

#include <cstdio>
#include <vector>

#include "fileops/copy_file.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/host_paths.h"
#include "tools/command/interpreter.h"
#include "tools/command/output.h"
#include "tools/command/wildcards.h"

namespace {

std::string LastPart(const std::string& path) {
  return path.substr(DirectoryPrefix(path).size());
}

// An empty path is no directory. A trailing '\' or ':' counts as a directory without asking the
// file system, so "A:" and "DOC\" qualify.
bool IsDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (path.back() == '\\' || path.back() == ':') return true;
  return DosDirectoryExists(path.c_str());
}

// A separator is added only when the directory does not already end in '\' or ':'. So "A:" and "X"
// give the drive-relative "A:X", while "DOC" and "X" give "DOC\X".
std::string WithinDirectory(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  char last = directory.back();
  return directory + (last == '\\' || last == ':' ? "" : "\\") + name;
}

// Upper-cased so that names compare without regard to case. When qualifying fails, the upper-cased
// path as given is compared instead.
std::string Qualified(const std::string& path) {
  std::string full;
  if (DosQualifyPath(path.c_str(), &full) != kDosOk) return AsciiUpper(path);
  return AsciiUpper(full);
}

// A name made from a pattern with "?" and "*" (REN *.TXT *.BAK, COPY A.TXT *.OLD).
std::string ApplyPattern(const std::string& name, const std::string& pattern) {
  // Splits at the last dot and reports whether there was one. Without a dot the whole text is the
  // base and the extension is empty.
  auto split = [](const std::string& text, std::string* base, std::string* extension) {
    size_t dot = text.rfind('.');
    *base = text.substr(0, dot);
    *extension = dot == std::string::npos ? "" : text.substr(dot + 1);
    return dot != std::string::npos;
  };
  // '?' takes the source character at the same position, or nothing past the source's end. '*'
  // takes the rest of the source and ends the mask. Any other character is copied. REPORT.TXT with
  // *.BAK gives base "REPORT" and extension "BAK", so REPORT.BAK.
  auto apply = [](const std::string& source, const std::string& mask) {
    std::string result;
    for (size_t i = 0; i < mask.size(); ++i) {
      if (mask[i] == '*') {
        if (i < source.size()) result += source.substr(i);
        break;
      }
      if (mask[i] == '?') {
        if (i < source.size()) result += source[i];
      } else {
        result += mask[i];
      }
    }
    return result;
  };
  std::string base, extension, maskBase, maskExtension;
  split(name, &base, &extension);
  bool maskDot = split(pattern, &maskBase, &maskExtension);
  std::string result = apply(base, maskBase);
  // A pattern without a dot gives no extension, and an empty new extension also drops the dot.
  std::string newExtension = maskDot ? apply(extension, maskExtension) : "";
  if (!newExtension.empty()) result += "." + newExtension;
  return result;
}

// COPY's own words for a failed copy; false when there was none.
bool ReportCopyFailure(const CopyResult& result) {
  switch (result.failure) {
    case CopyFailure::kNone:
      return false;
    case CopyFailure::kSource:
      SayLine("File not found");
      break;
    case CopyFailure::kDestination:
    case CopyFailure::kStopped:
      SayLine("File creation error");
      break;
    case CopyFailure::kSpace:
      SayLine("Insufficient disk space");
      break;
  }
  return true;
}

void ReportCopied(int count) {
  char text[48];
  // The count is right-aligned in nine columns, as in "        3 file(s) copied".
  snprintf(text, sizeof text, "%9d file(s) copied", count);
  SayLine(text);
}

std::vector<std::string> WithoutSwitches(const std::vector<std::string>& words) {
  std::vector<std::string> kept;
  for (const std::string& word : words) {
    // Empty words are kept; only words that start with '/' are dropped.
    if (word.empty() || word[0] != '/') kept.push_back(word);
  }
  return kept;
}

}  // namespace

bool CopyCommand(const std::string& arguments) {
  // "A + B", "A+ B" and "A +B" all join A and B.
  std::string joined;
  // Spaces on both sides of '+' are removed so that joined sources reach SplitWords as one word.
  // "A.TXT + B.TXT C.TXT" becomes "A.TXT+B.TXT C.TXT", which gives two words.
  for (size_t i = 0; i < arguments.size(); ++i) {
    char c = arguments[i];
    if (c == '+') {
      while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\t')) joined.pop_back();
      joined += '+';
      while (i + 1 < arguments.size() && (arguments[i + 1] == ' ' || arguments[i + 1] == '\t')) ++i;
    } else {
      joined += c;
    }
  }
  std::vector<std::string> words;
  for (const std::string& word : WithoutSwitches(SplitWords(joined))) words.push_back(word);
  if (words.empty()) {
    SayLine("Required parameter missing");
    return false;
  }
  if (words.size() > 2) {
    SayLine("Too many parameters");
    return false;
  }
  std::vector<std::string> sources;
  {
    std::string part;
    // The appended '+' flushes the last part. Empty parts, as in "A++B", are dropped.
    for (char c : words[0] + "+") {
      if (c == '+') {
        if (!part.empty()) sources.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
  }
  std::string target = words.size() > 1 ? words[1] : "";
  bool joining = sources.size() > 1;

  // Every source file, in order.
  std::vector<std::string> files;
  for (const std::string& source : sources) {
    // A source that names a directory without wildcards copies every file in it.
    std::string spec =
        IsDirectory(source) && !HasWildcards(source) ? WithinDirectory(source, "*.*") : source;
    for (const std::string& name : Matches(spec)) {
      files.push_back(DirectoryPrefix(spec) + name);
    }
  }
  if (files.empty()) {
    SayLine("File not found - " + sources[0]);
    ReportCopied(0);
    return false;
  }
  bool wildcard = HasWildcards(words[0]);
  // A single plain source with no target is copied into the current directory. Joined sources with
  // no target are joined into the first file.
  if (!joining && !wildcard && target.empty()) target = ".";
  if (joining && target.empty()) target = files[0];
  bool intoDirectory = !target.empty() && IsDirectory(target);
  // Several files into one file name: they are joined, as DOS joins them.
  if (!intoDirectory && !HasWildcards(target) && (files.size() > 1 || joining)) joining = true;

  int copied = 0;
  bool failed = false;
  if (joining) {
    if (target.empty()) target = ".";
    // When the target is a directory, the joined result takes the first file's name inside it.
    std::string destination = intoDirectory ? WithinDirectory(target, LastPart(files[0])) : target;
    // A+B: the destination's old bytes first when it is the first source; named again
    // later, it adds nothing.
    CopyOrder order;
    order.destination = destination;
    order.keepTime = false;
    std::vector<size_t> reached;  // each name is shown once the copy got this far
    for (const std::string& file : files) {
      const bool itself = DosSameFile(file.c_str(), destination.c_str()) ||
                          Qualified(file) == Qualified(destination);
      // reached holds, for each file, how many sources were queued before it, so that files listed
      // before a failing source can still be shown.
      reached.push_back(order.sources.size());
      if (itself && !order.sources.empty()) continue;
      order.sources.push_back(file);
      if (file == files[0] && !itself && intoDirectory) order.spellingOf = files[0].c_str();
    }
    const CopyResult result = CopyFiles(order);
    for (size_t i = 0; i < files.size(); ++i) {
      if (result.failure != CopyFailure::kSource || reached[i] <= result.part)
        SayLine(LastPart(files[i]));
    }
    failed = ReportCopyFailure(result);
    // A joined copy counts as one file copied, or none when it failed.
    ReportCopied(failed ? 0 : 1);
    return !failed;
  }
  for (const std::string& file : files) {
    std::string destination;
    // With no target, or a directory as target, each file keeps its own name.
    bool keepName = target.empty() || intoDirectory;
    if (keepName) {
      destination = WithinDirectory(target.empty() ? "." : target, LastPart(file));
    } else if (HasWildcards(target)) {
      // A wildcard target supplies its last part as the pattern under its own directory, so A.TXT
      // with *.OLD becomes A.OLD.
      destination = DirectoryPrefix(target) + ApplyPattern(LastPart(file), LastPart(target));
    } else {
      destination = target;
    }
    // Compared as host files: a link to the source is the source.
    if (DosSameFile(file.c_str(), destination.c_str()) ||
        Qualified(file) == Qualified(destination)) {
      SayLine("File cannot be copied onto itself");
      failed = true;
      continue;
    }
    // With wildcards each file's name is shown before it is copied.
    if (wildcard) SayLine(LastPart(file));
    CopyOrder order{{file}, destination, keepName ? file.c_str() : nullptr, true};
    if (ReportCopyFailure(CopyFiles(order))) {
      failed = true;
      continue;
    }
    ++copied;
  }
  ReportCopied(copied);
  return !failed;
}

bool DeleteCommand(const std::string& arguments) {
  std::vector<std::string> words = WithoutSwitches(SplitWords(arguments));
  if (words.empty()) {
    SayLine("Required parameter missing");
    return false;
  }
  bool ok = true;
  for (std::string spec : words) {
    // Naming a directory deletes the files inside it.
    if (!HasWildcards(spec) && IsDirectory(spec)) spec = WithinDirectory(spec, "*.*");
    std::string last = LastPart(spec);
    // Deleting all files asks first. A "no" skips this spec without counting as a failure.
    if ((last == "*.*" || last == "*") &&
        !AskYesNo("All files in directory will be deleted!\nAre you sure (Y/N)?")) {
      continue;
    }
    std::vector<std::string> names = Matches(spec);
    if (names.empty()) {
      SayLine("File not found");
      ok = false;
      continue;
    }
    for (const std::string& name : names) {
      // A failed deletion is reported by name, and the remaining matches are still tried.
      if (DosDelete((DirectoryPrefix(spec) + name).c_str()) != kDosOk) {
        SayLine("Access denied - " + name);
        ok = false;
      }
    }
  }
  return ok;
}

bool RenameCommand(const std::string& arguments) {
  std::vector<std::string> words = WithoutSwitches(SplitWords(arguments));
  if (words.size() < 2) {
    SayLine("Required parameter missing");
    return false;
  }
  // The new name may hold neither a directory nor a drive, because each file is renamed within its
  // own directory.
  if (words[1].find_first_of("\\:") != std::string::npos) {
    SayLine("Invalid parameter");
    return false;
  }
  std::vector<std::string> names = Matches(words[0]);
  // No match at all counts as failure.
  bool ok = !names.empty();
  for (const std::string& name : names) {
    std::string directory = DirectoryPrefix(words[0]);
    std::string to = directory + ApplyPattern(name, words[1]);
    // An existing target name counts as a failure and is never overwritten. A single message,
    // printed at most once, covers every failure.
    if (DosFileExists(to.c_str()) || DosRename((directory + name).c_str(), to.c_str()) != kDosOk) {
      ok = false;
    }
  }
  if (!ok) SayLine("Duplicate file name or file not found");
  return ok;
}

bool TypeCommand(const std::string& arguments) {
  std::vector<std::string> words = WithoutSwitches(SplitWords(arguments));
  if (words.empty()) {
    SayLine("Required parameter missing");
    return false;
  }
  bool ok = true;
  for (const std::string& word : words) {
    DosHandle handle;
    // Wildcards are refused and reported as not found.
    if (HasWildcards(word) || DosOpen(word.c_str(), kOpenRead, &handle) != kDosOk) {
      SayLine("File not found - " + word);
      ok = false;
      continue;
    }
    char buffer[8192];
    size_t got = 0;
    // Reads until an error or an empty read, and writes the bytes out unchanged.
    while (DosRead(handle, buffer, sizeof buffer, &got) == kDosOk && got > 0) {
      WriteRaw(buffer, got);
    }
    DosClose(handle);
  }
  return ok;
}

namespace {

std::string WithThousands(uint64_t value) {
  std::string digits = std::to_string(value), result;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits from it to the end. For
    // 1234567 this happens at indices 1 and 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return result;
}

// One line of the long listing: name and extension in their 8.3 columns; a name that
// does not fit them leaves the columns empty and is shown whole at the end.
std::string DirectoryLine(const DosFindRecord& record) {
  std::string base = record.name, extension;
  size_t dot = record.name.rfind('.');
  // A dot at the start of the name, as in "." and "..", keeps the whole name as the base.
  if (dot != std::string::npos && dot > 0 && record.name != "..") {
    base = record.name.substr(0, dot);
    extension = record.name.substr(dot + 1);
  }
  bool fits = base.size() <= 8 && extension.size() <= 3;
  // A name too long for the 8.3 columns leaves them blank and is appended whole at the end of the
  // line.
  if (!fits) base = extension = "";
  char text[160];
  int hours = DosTimeHours(record.time);
  std::string size =
      record.attributes & kAttrDirectory ? "<DIR>       " : WithThousands(record.size);
  // The clock is shown in 12-hour form, with 0 and 12 shown as 12. So hour 0 shows as 12a and hour
  // 13 as 1p.
  snprintf(text, sizeof text, "%-8s %-3s %14s %02d-%02d-%02d  %2d:%02d%c", base.c_str(),
           extension.c_str(), size.c_str(), DosDateMonth(record.date), DosDateDay(record.date),
           DosDateYear(record.date) % 100, hours % 12 == 0 ? 12 : hours % 12,
           DosTimeMinutes(record.time), hours < 12 ? 'a' : 'p');
  return fits ? text : std::string(text) + "  " + record.name;
}

}  // namespace

namespace {

struct DirectoryOptions {
  bool wide = false, bare = false, all = false, subdirectories = false;
};

struct DirectoryTotals {
  int files = 0, directories = 0;
  uint64_t bytes = 0;
};

std::string FullName(const std::string& directory, const std::string& name) {
  // directory must not be empty, because back() is read.
  return directory + (directory.back() == '\\' ? "" : "\\") + name;
}

// Lists the entries of one directory (`directory` qualified) that match `pattern`; false
// when the directory cannot be read. With /S a directory without matches shows nothing.
bool ListDirectory(const std::string& directory, const std::string& pattern,
                   const DirectoryOptions& options, DirectoryTotals* totals, int* error) {
  // Directories are always included. With /A, hidden and system entries are included as well.
  uint8_t attributes = kAttrDirectory | (options.all ? kAttrHidden | kAttrSystem : 0);
  std::vector<DosFindRecord> entries;
  DosFindRecord record;
  int result = DosFindFirst(FullName(directory, pattern).c_str(), attributes, &record);
  // Only a missing path or an invalid drive counts as an error. Any other find result just ends
  // the list of entries.
  if (result == kDosPathNotFound || result == kDosInvalidDrive) {
    *error = result;
    return false;
  }
  for (; result == kDosOk; result = DosFindNext(&record)) {
    if (record.attributes & kAttrVolume) continue;
    if (options.bare && (record.name == "." || record.name == "..")) continue;
    DosFindRecord kept = record;
    // The stored copy holds no state; the search itself goes on through record.
    kept.state.reset();
    entries.push_back(kept);
  }
  if (entries.empty() && options.subdirectories) return true;
  char drive = directory[0];
  if (!options.bare) {
    // With /S the volume header is printed only once, before anything has been counted.
    if (!options.subdirectories || totals->files + totals->directories == 0) {
      SayLine("");
      SayLine(std::string(" Volume in drive ") + drive + " has no label");
    }
    SayLine(" Directory of " + directory);
    SayLine("");
  }
  int files = 0, column = 0;
  uint64_t bytes = 0;
  for (const DosFindRecord& entry : entries) {
    bool isDirectory = entry.attributes & kAttrDirectory;
    // Directories are added to the totals at once. Files are counted per directory, so that /S can
    // print each directory's own summary before adding them in.
    if (isDirectory) {
      ++totals->directories;
    } else {
      ++files;
      bytes += entry.size;
    }
    if (options.bare) {
      // With /S a bare line is the full path, so that every line names one file.
      SayLine(options.subdirectories ? FullName(directory, entry.name) : entry.name);
    } else if (options.wide) {
      std::string text = isDirectory ? "[" + entry.name + "]" : entry.name;
      // Wide mode uses 16-character cells, five to a line. A name of 16 or more characters is
      // printed without padding.
      if (text.size() < 16) text.resize(16, ' ');
      Say(text);
      if (++column == 5) {
        SayLine("");
        column = 0;
      }
    } else {
      SayLine(DirectoryLine(entry));
    }
  }
  if (options.wide && column) SayLine("");
  totals->files += files;
  totals->bytes += bytes;
  if (!options.bare && options.subdirectories) {
    char text[96];
    snprintf(text, sizeof text, "%9d file(s) %14s bytes", files, WithThousands(bytes).c_str());
    SayLine(text);
    SayLine("");
  }
  return true;
}

// /S: the directory, then each subdirectory in turn, depth first.
void ListTree(const std::string& directory, const std::string& pattern,
              const DirectoryOptions& options, DirectoryTotals* totals, int* error) {
  // An unreadable directory ends its branch. Errors from subdirectories go into ignored, so only
  // the top directory's error reaches the caller.
  if (!ListDirectory(directory, pattern, options, totals, error)) return;
  std::vector<std::string> subdirectories;
  uint8_t attributes = kAttrDirectory | (options.all ? kAttrHidden | kAttrSystem : 0);
  DosFindRecord record;
  // Subdirectories are found with "*.*" rather than the pattern, so the walk reaches directories
  // whose names do not match it. They are all gathered before any recursion begins.
  for (int result = DosFindFirst(FullName(directory, "*.*").c_str(), attributes, &record);
       result == kDosOk; result = DosFindNext(&record)) {
    if (!(record.attributes & kAttrDirectory) || record.name == "." || record.name == "..")
      continue;
    subdirectories.push_back(FullName(directory, record.name));
  }
  for (const std::string& subdirectory : subdirectories) {
    int ignored = kDosOk;
    ListTree(subdirectory, pattern, options, totals, &ignored);
  }
}

}  // namespace

bool DirectoryCommand(const std::string& arguments) {
  DirectoryOptions options;
  std::vector<std::string> specs;
  for (const std::string& word : SplitWords(arguments)) {
    std::string upper = AsciiUpper(word);
    if (upper[0] != '/') {
      specs.push_back(word);
      continue;
    }
    // Switches may run together: /W/B.
    for (size_t i = 1; i < upper.size(); ++i) {
      // Letters may appear in any order and any number, and unknown letters are ignored, so "/W/B"
      // and "/WB" both set wide and bare.
      if (upper[i] == 'W') options.wide = true;
      if (upper[i] == 'B') options.bare = true;
      if (upper[i] == 'A') options.all = true;
      if (upper[i] == 'S') options.subdirectories = true;
    }
  }
  std::string spec = specs.empty() ? "*.*" : specs[0];
  if (!HasWildcards(spec) && IsDirectory(spec)) {
    spec = WithinDirectory(spec, "*.*");
  } else if (!HasWildcards(spec) && LastPart(spec).find('.') == std::string::npos) {
    // A name without a dot gets ".*", so README also lists README.TXT.
    spec += ".*";
  }
  std::string directoryPart = DirectoryPrefix(spec);
  std::string shown;
  int error = DosQualifyPath(directoryPart.empty() ? "." : directoryPart.c_str(), &shown);
  if (error == kDosOk) {
    while (shown.size() > 3 && shown.back() == '\\') shown.pop_back();
    DirectoryTotals totals;
    if (options.subdirectories) {
      ListTree(shown, LastPart(spec), options, &totals, &error);
    } else {
      ListDirectory(shown, LastPart(spec), options, &totals, &error);
    }
    if (error == kDosOk) {
      // When nothing at all was listed, the command fails, and it says so unless /B is set.
      if (totals.files + totals.directories == 0) {
        if (!options.bare) SayLine("File not found");
        return false;
      }
      if (!options.bare) {
        char text[96];
        if (options.subdirectories) SayLine("Total files listed:");
        snprintf(text, sizeof text, "%9d file(s) %14s bytes", totals.files,
                 WithThousands(totals.bytes).c_str());
        SayLine(text);
        uint64_t free = 0;
        // The free-space line uses the qualified drive letter and is left out when the query
        // fails.
        if (DosGetFreeSpace(shown[0], &free) == kDosOk) {
          snprintf(text, sizeof text, "%9s         %14s bytes free", "",
                   WithThousands(free).c_str());
          SayLine(text);
        }
      }
      return true;
    }
  }
  // Reached when qualifying fails or the top directory cannot be read. Only an invalid drive gets
  // its own message.
  SayLine(error == kDosInvalidDrive ? "Invalid drive specification" : "Invalid directory");
  return false;
}
