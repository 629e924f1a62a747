#include "search/walker.h"

#include <array>
#include <vector>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/current_directory.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/resolve.h"
#include "platform/string_utilities.h"
#include "search/handler.h"
#include "search/options.h"

WalkerState gWalker;

namespace {

constexpr size_t kMaxDescriptionLine = 228;
constexpr uint8_t kFindFiles = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

uint64_t lastKeyPoll = 0;

// The calls of the walk under way; set before its read-ahead starts, which asks
// DetailsWantedInWalk on its own thread.
DosDetailsWanted (*walkDetailsWanted)(const std::string& dosName) = nullptr;
void (*walkPassedOver)(const std::string& walkPath) = nullptr;
bool (*walkBreakKeyPoll)() = nullptr;

// What the handler wants of a file. A file may be passed over only where the walk has a
// call for it, and a DESCRIPT.ION never while a description search reads them.
DosDetailsWanted DetailsWantedInWalk(const std::string& dosName) {
  const DosDetailsWanted wanted = walkDetailsWanted(dosName);
  if (wanted != DosDetailsWanted::kUnused) return wanted;
  const bool readByWalker = !gSearchOptions.descriptionText.empty() && dosName == "DESCRIPT.ION";
  return walkPassedOver && !readByWalker ? wanted : DosDetailsWanted::kNone;
}

// Accounts for the files a scan passed over before its last answer as if each had been
// offered and turned down: false when the examine limit stops the walk among them.
bool AccountPassedOver(const DosFindRecord& found) {
  if (found.passedOver == 0) return true;
  const uint64_t limit = gSearchOptions.examineLimit;
  uint64_t offered = found.passedOver;
  const bool stopped = limit && gWalker.filesOffered + offered > limit;
  if (stopped) offered = limit - gWalker.filesOffered;
  if (offered > 0) walkPassedOver(gWalker.walkPath);
  gWalker.filesOffered += offered;
  if (stopped) gWalker.breakFlag = true;
  return !stopped;
}

// The keyboard is polled at most every 2 hundredths, so that large directories are not
// slowed by a system call per entry.
bool KeyPressed() {
  if (!walkBreakKeyPoll) return false;
  const uint64_t now = ClockHundredths();
  if (now - lastKeyPoll < 2) return false;
  lastKeyPoll = now;
  return walkBreakKeyPoll();
}

// Offers this directory's files that match spec. With subdirectories given the same
// scan also collects the subdirectories to enter, whatever their names, so that a
// directory is listed once; the files are offered first all the same. directory is the
// record of the subdirectory being searched, null for the start directory.
void FileScan(const std::string& spec, FileHandler handler, const DosFindRecord* directory,
              std::vector<DosFindRecord>* subdirectories) {
  if (SearchMustStop()) return;
  const SearchOptions& o = gSearchOptions;
  gWalker.firstFileOfDirectory = true;
  DosFindRecord found;
  found.deferDetails = true;  // most offered names fail the handler's name test
  int first;
  if (directory) {
    first = DosFindInSubdirectory(*directory, spec.c_str(), kFindFiles, &found);
  } else {
    const std::string wanted = DosJoinPath(gWalker.walkPath, spec);
    first = subdirectories ? DosFindFilesAndSubdirectories(wanted.c_str(), kFindFiles, &found)
                           : DosFindFirst(wanted.c_str(), kFindFiles, &found);
  }
  for (int result = first; AccountPassedOver(found) && result == kDosOk;
       result = DosFindNext(&found)) {
    if (found.attributes & kAttrDirectory) {
      if (!found.name.empty() && found.name[0] != '.') subdirectories->push_back(found);
      continue;
    }
    if (o.attributeMask != kEveryFileMask) {
      if (DosCompleteFindRecord(&found) != kDosOk) continue;  // gone since it was listed
      if (!(found.attributes & o.attributeMask)) continue;
    }
    if (o.examineLimit && gWalker.filesOffered >= o.examineLimit) {
      gWalker.breakFlag = true;
      break;
    }
    handler(found, gWalker.walkPath);
    ++gWalker.filesOffered;
    gWalker.firstFileOfDirectory = false;
    if (!o.descriptionText.empty() && found.name == "DESCRIPT.ION") {
      DescriptionSearch(false, handler);
      gWalker.currentDescription.clear();
    }
    if (SearchMustStop()) break;
  }
}

// Searches one directory and, unless /SD, its subdirectories depth first: the start
// directory (directory null) or a subdirectory its parent's scan offered.
void WalkDirectory(const DosFindRecord* directory, const std::string& spec, FileHandler handler) {
  ++gWalker.level;
  std::vector<DosFindRecord> subdirectories;
  FileScan(spec, handler, directory, gSearchOptions.noSubdirectories ? nullptr : &subdirectories);
  const std::string parentPath = gWalker.walkPath;
  for (const DosFindRecord& subdirectory : subdirectories) {
    if (gWalker.breakFlag || SearchMustStop()) break;
    if (gWalker.level + 1 > kMaxWalkLevel) break;  // level 25 is not searched
    gWalker.walkPath = DosJoinPath(parentPath, subdirectory.name);
    WalkDirectory(&subdirectory, spec, handler);
    gWalker.walkPath = parentPath;
    if (KeyPressed()) gWalker.breakFlag = true;
  }
  --gWalker.level;
}

}  // namespace

int Walk(const std::string& path, const std::string& spec, const SearchHooks& hooks,
         FileHandler handler, DosDetailsWanted (*detailsWanted)(const std::string& dosName),
         void (*passedOver)(const std::string& walkPath)) {
  walkBreakKeyPoll = hooks.pollBreakKey;
  walkDetailsWanted = detailsWanted;
  walkPassedOver = passedOver;
  DosWalkPlan plan;
  plan.deepestLevel = kMaxWalkLevel;
  plan.detailsWanted = detailsWanted ? DetailsWantedInWalk : nullptr;
  plan.readAhead = !gSearchOptions.textSearch;  // the text searcher may change the tree
  DosPlanWalk(plan);
  // The start directory becomes its drive's current directory, as DOS walks do; below it
  // every directory is listed from its open parent, which spares a path lookup and two
  // directory changes per directory.
  const std::string parentPath = gWalker.walkPath;
  if (ChangeDirectory(path.c_str()) != 0) return kWalkInvalidStart;
  gWalker.walkPath = AsciiUpper(path);
  if (gWalker.walkPath.size() > 3 && gWalker.walkPath.back() == '\\') {
    gWalker.walkPath.pop_back();
  }
  WalkDirectory(nullptr, spec, handler);
  // the walk leaves its drive in the start directory's parent (in the start directory
  // itself with /SD)
  if (!gSearchOptions.noSubdirectories) DosChangeDirectory("..");
  gWalker.walkPath = parentPath;
  return 0;
}

namespace {

// Splits a DESCRIPT.ION line into the name of the file it describes and the description.
// The name is the line's first word; 4DOS writes a name that holds blanks in double
// quotes, and the description follows the blank after the closing quote. False for a line
// without that blank (it describes nothing).
bool SplitDescriptionLine(const std::string& line, std::string* name, std::string* description) {
  size_t blank;
  if (!line.empty() && line[0] == '"') {
    const size_t quote = line.find('"', 1);
    if (quote == std::string::npos || quote + 1 >= line.size() || line[quote + 1] != ' ')
      return false;
    *name = line.substr(1, quote - 1);
    blank = quote + 1;
  } else {
    blank = line.find(' ');
    if (blank == std::string::npos) return false;
    *name = line.substr(0, blank);
  }
  *description = line.substr(blank + 1);
  return true;
}

// Which lines of a DESCRIPT.ION a reading takes.
enum class LinesWanted : uint8_t {
  kDescribedBy,  // every line that holds the text anywhere, in either case
  kOfName,       // the line of the file the text names (its name in either case)
};

// Reads the DESCRIPT.ION of directory for the lines `lines` and wanted select: with
// firstOnly it stops at the first one, otherwise it offers each selected file to the
// handler. *description receives the description of the line last used.
void ReadDescriptions(const std::string& directory, const std::string& wanted, LinesWanted lines,
                      bool firstOnly, FileHandler handler, std::string* description) {
  const std::string path = DosJoinPath(directory, "DESCRIPT.ION");
  DosHandle file;
  if (DosOpen(path.c_str(), kOpenRead, &file) != kDosOk) return;
  const std::string wantedName = AsciiUpper(wanted);
  std::string pending;
  std::array<char, 8192> buffer;
  bool done = false;
  auto useLine = [&](std::string line) {
    line = Utf8ToCp437(line);  // the host writes its text files in UTF-8
    if (line.size() > kMaxDescriptionLine) line.resize(kMaxDescriptionLine);
    // the text may stand anywhere in the line, the name it describes included
    if (lines == LinesWanted::kDescribedBy && !FindNoCase(line.c_str(), wanted.c_str())) return;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::string name, text;
    if (!SplitDescriptionLine(line, &name, &text)) return;
    name = AsciiUpper(name);
    if (lines == LinesWanted::kOfName && name != wantedName) return;
    *description = text;
    if (firstOnly) {
      done = true;
      return;
    }
    DosFindRecord found;
    const std::string target = DosJoinPath(directory, name);
    if (DosFindFirst(target.c_str(), kFindFiles, &found) != kDosOk) return;
    if (found.attributes & kAttrDirectory) return;
    gWalker.descriptionMatch = true;
    handler(found, directory);
    gWalker.descriptionMatch = false;
  };
  size_t got = 0;
  while (!done && DosRead(file, buffer.data(), buffer.size(), &got) == kDosOk && got > 0) {
    pending.append(buffer.data(), got);
    size_t start = 0;
    for (size_t end; !done && (end = pending.find('\n', start)) != std::string::npos;
         start = end + 1) {
      useLine(pending.substr(start, end - start + 1));
    }
    pending.erase(0, start);
  }
  if (!done && !pending.empty()) useLine(pending);
  DosClose(file);
}

}  // namespace

void DescriptionSearch(bool firstOnly, FileHandler handler) {
  ReadDescriptions(gWalker.walkPath, gSearchOptions.descriptionText, LinesWanted::kDescribedBy,
                   firstOnly, handler, &gWalker.currentDescription);
}

std::string LookUpDescription(const std::string& directory, const std::string& name) {
  std::string description;
  ReadDescriptions(directory, name, LinesWanted::kOfName, true, nullptr, &description);
  return description;
}
