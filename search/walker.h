// The directory walker: visits a tree depth first from one start directory and offers
// every suitable file to a handler (the per-file handler of search/handler.h). The
// driver calls Walk once per pattern and drive; the Browser calls LookUpDescription.
// Order of offering: a directory's files in find order (each DESCRIPT.ION followed by the
// files its lines select), then its subdirectories, each searched completely before the
// next. The walker makes the start directory its drive's current directory and lists
// every directory below it from its parent's scan with find-first/find-next, so it never
// crosses into another filesystem or follows a directory link.
#pragma once

#include <cstdint>
#include <string>

#include "platform/find.h"
#include "search/search_hooks.h"

// Receives each offered file with the walk path of its directory. The record may be
// deferred (only its name is known): the handler completes it with DosCompleteSizeAndTime
// before it reads size, date or time, with DosCompleteFindRecord before it reads the
// attributes, and drops it when that fails.
using FileHandler = void (*)(DosFindRecord& found, const std::string& walkPath);

constexpr int kWalkInvalidStart = 1;
constexpr int kMaxWalkLevel = 24;  // the walker stops at level 25: deeper trees are not searched

// The walker's run-wide state, owned by search/walker.cpp. Only the walker writes it,
// except breakFlag, which the per-file handler and the search stage may set too; the
// handler reads the rest.
struct WalkerState {
  int level = -1;                     // -1 between walks, 0 for the start directory
  std::string walkPath;               // "C:\" or "C:\UTIL\BIN": no trailing backslash but a root's
  bool breakFlag = false;             // a key press or the examine limit: enter no more
  uint64_t filesOffered = 0;          // in the whole run, for the examine limit
  bool firstFileOfDirectory = false;  // the handler takes a new search directory
  bool descriptionMatch = false;      // the file offered came from a DESCRIPT.ION line
  std::string currentDescription;     // of the DESCRIPT.ION line in use
};
extern WalkerState gWalker;

// Walks from path (a drive and directory, such as C:\DOC), offering files that match
// spec at DOS level. Returns 0, or kWalkInvalidStart when path cannot be entered. A key
// that hooks.pollBreakKey reports stops the descent.
// detailsWanted, when given, says what the handler reads of a file by its name, so that
// the scans can read it ahead (see DosWalkPlan). With passedOver given too, the files it
// calls unused may go to passedOver instead of the handler (with the walk path), and
// count for the examine limit all the same.
int Walk(const std::string& path, const std::string& spec, const SearchHooks& hooks,
         FileHandler handler,
         DosDetailsWanted (*detailsWanted)(const std::string& dosName) = nullptr,
         void (*passedOver)(const std::string& walkPath) = nullptr);

// Reads DESCRIPT.ION in the walk path's directory: offers every file whose line holds the
// description text (/4) anywhere, its name included, or with firstOnly stops at the first
// such line and offers nothing, leaving its description in gWalker.currentDescription. A
// line describes the file its first word names (4DOS writes a name that holds blanks in
// double quotes).
void DescriptionSearch(bool firstOnly, FileHandler handler);

// The description of the file name (a whole DOS name, "REPORT.TXT") in the DESCRIPT.ION
// of directory ("C:\DOC\"): the first line whose name is name in either case; empty when
// none is.
std::string LookUpDescription(const std::string& directory, const std::string& name);
