// SearchOptions: everything the command line chose, and PreparedPattern: one pattern
// ready for its walks. The drive selection, the walker, the per-file handler, the
// filters, the archive member step, the duplicate finder and the sort read them.
//
// gSearchOptions is owned by search/options.cpp and written only through the functions
// below, from app/ alone: the command line (app/command_line.h) sets the options it read
// and the phonetic key of the pattern about to be searched, and the search stage adds
// the pattern a filter alone implies. Everybody else only reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ArchiveMode { kOff, kInclude, kOnly };
// The list on standard output: the list lines, or each hit's host path ended by a line
// end (--paths) or by NUL (--print0).
enum class PathList { kOff, kLines, kNul };

constexpr int kMaxPatterns = 5;
constexpr uint8_t kEveryFileMask = 0x27;  // read-only, hidden, system, archive

struct SearchOptions {
  // in the order given: at most kMaxPatterns pattern arguments, each name-only one
  // once for every directory given on its own, then the directories given alone
  std::vector<std::string> patterns;
  // beside each pattern: its name part as typed (UTF-8) when that holds a character code
  // page 437 lacks, whose "_" would match every such name; else empty
  std::vector<std::string> hostNames;
  bool patternGiven = false;
  std::string commandLineDrives;  // the last drive argument, as typed

  bool phoneticNames = false;
  bool phoneticKeyValid = false;  // false when the pattern's name holds no letter
  char phoneticKey[5] = {};       // the key of the pattern being searched

  int displayLines = 0;  // 25, 43 or 50; 0 keeps the terminal's rows
  ArchiveMode archiveMode = ArchiveMode::kOff;
  bool cdromDrives = false;
  bool networkDrives = false;  // the configuration's switch, or /LN
  bool networkNever = false;   // /N wins over both
  int duplicateMode = 0;       // 1 same name, 2 same name and size

  uint16_t fromDate = 0, toDate = 0, onDate = 0;  // DOS packed; 0 = no test
  bool daysBackOn = false;
  uint16_t cutoffDate = 0;
  long daySerial = 0;  // today's, lowered by every /#

  uint64_t examineLimit = 0;  // 0 = no limit
  uint8_t attributeMask = kEveryFileMask;
  bool noSubdirectories = false;
  bool minimumSizeSet = false, maximumSizeSet = false;
  uint64_t minimumSize = 0, maximumSize = 0;
  bool exclusionSet = false;
  std::string exclusionPattern;  // upper case
  bool pauseWhenNothingFound = false;
  char sortKey = 0, sortDirection = 0;  // 0 = not given: the configuration decides
  bool textSearch = false;
  std::string searchText;
  std::string descriptionText;  // empty = no description search
  uint8_t weekdays = 0;         // bit d set: day d (0 Sunday) passes; 0 = no test
  int filterCount = 0;
  PathList pathList = PathList::kOff;
};

// The program's one SearchOptions; see above for its writers.
extern const SearchOptions& gSearchOptions;

// Replaces the options whole: the command line's reading, or a clean start.
void SetSearchOptions(const SearchOptions& options);
// The phonetic key of the pattern about to be searched; valid is false when its name
// holds no letter.
void SetPhoneticKey(bool valid, const char (&key)[5]);
// Without a pattern given: a bare description search lists the described files only
// (DESCRIPT.ION), whatever the filters say; otherwise a filter alone searches every file.
void AddImpliedPattern();

// One pattern, prepared for its walks by PrepareSearch (app/command_line.h).
struct PreparedPattern {
  char drive = 0;              // the pattern's own drive letter, 0 for every listed drive
  std::string startDirectory;  // "\" or "\DOC\OLD", from the root
  std::string searchSpec;      // upper case: READ*.*, *MAN*.*, *.TXT
  bool fullNameTest = false;   // the handler tests the name (contains, phonetic, /4)
  // Not empty for a name typed with a character code page 437 lacks: the SearchSpec of
  // the host names (FoldedHostText), which the handler and the member step test instead.
  std::u32string hostSpec;
  std::string walkSpec;  // what the walker asks DOS for: "*.*" or the SearchSpec
};
