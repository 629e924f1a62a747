#include "search/handler.h"

#include <algorithm>

#include "archive/readers.h"
#include "config/config.h"
#include "launch/launcher.h"
#include "platform/clock.h"
#include "platform/host_spelling.h"
#include "platform/process.h"
#include "platform/resolve.h"
#include "platform/unicode_names.h"
#include "search/archive_members.h"
#include "search/filters.h"
#include "search/match.h"
#include "search/options.h"
#include "search/progress.h"
#include "search/tables.h"
#include "search/walker.h"

PreparedPattern gCurrentPattern;

namespace {

SearchHooks hooks;  // of the search under way, from StartSearchProgress

constexpr int kSearcherStopped = 27;    // the user pressed Esc in the text searcher
constexpr int kSearcherUsageError = 2;  // it did not take its command line

bool stoppedByUser = false;
int searcherFailure = 0;  // the launcher's result when the searcher could not run
MemberRecord member;      // the one record every archive reader fills

// The progress line as last written, and what it should show now.
struct Progress {
  bool active = false;
  char drive = 0;  // 0 until the first file is offered: nothing is drawn before
  int count = 0;
  char shownDrive = 0;
  int shownCount = -1;
  uint64_t shownAt = 0;
};
Progress progress;

// One short write at most per offered file: the line is rewritten when the drive
// changes, and for a new count at most every 5 hundredths of a second.
void RefreshProgress(bool force) {
  if (!progress.active || !hooks.showProgress || progress.drive == 0) return;
  if (progress.drive == progress.shownDrive && progress.count == progress.shownCount) return;
  const uint64_t now = ClockHundredths();
  if (!force && progress.drive == progress.shownDrive && now - progress.shownAt < 5) return;
  hooks.showProgress(ProgressText(progress.drive, progress.count));
  progress.shownDrive = progress.drive;
  progress.shownCount = progress.count;
  progress.shownAt = now;
}

void ListArchive(DosFindRecord& found, const std::string& walkPath) {
  MemberLister lister = FindMemberLister(found.name.c_str());
  if (!lister || DosCompleteFindRecord(&found) != kDosOk) return;
  const std::string archivePath = DosJoinPath(walkPath, found.name);
  RunArchiveWalk(archivePath.c_str(), &member, gCurrentPattern.searchSpec.c_str(), found,
                 kTableSink, lister);
}

}  // namespace

bool SearchMustStop() {
  return stoppedByUser || searcherFailure != 0 || Tables().fileTableExceeded ||
         Tables().directoryTableExceeded;
}

std::string UnreadArchivesText() {
  std::string problem;
  const int unread = UnreadLibraryArchives(&problem);
  if (unread == 0) return "";
  return "\n" + std::to_string(unread) +
         (unread == 1 ? " tar or 7z archive was" : " tar or 7z archives were") +
         " not searched: the archive library could not be loaded (" + problem + ").\n";
}

bool SearchStoppedByUser() {
  return stoppedByUser;
}

int TextSearcherFailure() {
  return searcherFailure;
}

SearcherAnswer ReadSearcherResult(int result) {
  if (result < 0 || result > 0xFFFF) return SearcherAnswer::kFailed;
  const int type = result >> 8;
  // The launcher's 0101h shares its high byte with a Ctrl+Break end, which on this host
  // always has exit code 0.
  if (result == kRunNoSwapTarget) return SearcherAnswer::kFailed;
  if (type == kEndCtrlBreak) return SearcherAnswer::kStopped;
  // Any other high byte is not an end of the searcher's own choosing: the launcher's
  // codes (0101h, 02nnh, 03nnh, ...) or an end by a signal.
  if (type != 0) return SearcherAnswer::kFailed;
  if (result == kSearcherStopped) return SearcherAnswer::kStopped;
  // A searcher that says it was called wrongly has said nothing about the file.
  if (result == kSearcherUsageError) return SearcherAnswer::kFailed;
  return result == 0 ? SearcherAnswer::kNotFound : SearcherAnswer::kFound;
}

std::string SearcherFailureText(int result, const std::string& loadProblem) {
  if (result == kSearcherUsageError) return "it reported a usage error";
  if (result == kRunNoSwapTarget) return "no place to swap KOB out to";
  if (result == kRunNotFound) return "not found";
  if ((result >> 8) == (kRunLoadFailed >> 8)) {
    return loadProblem.empty() ? "it cannot be loaded" : loadProblem;
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string code = "error ";
  for (int shift = 12; shift >= 0; shift -= 4) code += kHex[(result >> shift) & 0xF];
  return code + "h";
}

TextSearchCall TextSearchCommand(const std::string& searcher, const std::string& text,
                                 const std::string& path) {
  TextSearchCall call;
  call.program = searcher;
  call.arguments = {"-e", text, path};
  return call;
}

std::string ProgressText(char drive, int filesFound) {
  std::string line = "SEARCHING DRIVE    FILES FOUND=      ";
  line[16] = drive;
  line[17] = ',';
  std::string count = std::to_string(filesFound);
  if (count.size() < 8) count.append(8 - count.size(), ' ');
  line.resize(32, ' ');
  return line + count;
}

namespace {

// Whether the DOS name may stand for a host name that the current pattern's host name
// test takes: a host name can hold a character outside ASCII only where its DOS name
// holds "_" or a byte outside printable ASCII, so the other names need no look-up.
bool MayMatchHostSpec(const std::string& dosName) {
  const std::u32string& hostSpec = gCurrentPattern.hostSpec;
  const bool needsOther =
      std::any_of(hostSpec.begin(), hostSpec.end(), [](char32_t c) { return c >= 0x80; });
  return !needsOther || std::any_of(dosName.begin(), dosName.end(), [](char c) {
    const auto byte = static_cast<uint8_t>(c);
    return c == '_' || byte < 0x20 || byte >= 0x7F;
  });
}

// The name test of the current pattern. A name typed with characters code page 437
// lacks is tested on the file's name as the host holds it.
bool NameMatches(const DosFindRecord& found, const std::string& walkPath, const char* spec) {
  const std::u32string& hostSpec = gCurrentPattern.hostSpec;
  if (hostSpec.empty()) return MatchName(found.name.c_str(), spec);
  if (!MayMatchHostSpec(found.name)) return false;
  std::string host;
  if (!HostSpellingOf(DosJoinPath(walkPath, found.name), &host)) return false;
  const size_t slash = host.rfind('/');
  return MatchHostName(FoldedHostText(slash == std::string::npos ? host : host.substr(slash + 1)),
                       hostSpec);
}

}  // namespace

void StartSearchProgress(const SearchHooks& searchHooks) {
  hooks = searchHooks;
  progress = Progress();
  progress.active = true;
  stoppedByUser = false;
  searcherFailure = 0;
  SetProgressCountRefresh(ShowProgressCount);
}

void ShowProgressCount(int filesFound) {
  progress.count = filesFound;
  RefreshProgress(false);
}

void FinishSearchProgress() {
  RefreshProgress(true);
  progress.active = false;
  SetProgressCountRefresh(nullptr);
  hooks = SearchHooks();
}

DosDetailsWanted HandlerDetailsWanted(const std::string& dosName) {
  const SearchOptions& o = gSearchOptions;
  if (o.attributeMask != kEveryFileMask) return DosDetailsWanted::kAll;  // the walker's test
  if (!o.patternGiven) return DosDetailsWanted::kUnused;
  const bool archives = o.archiveMode != ArchiveMode::kOff;
  if (archives && FindMemberLister(dosName.c_str())) return DosDetailsWanted::kAll;
  if (o.archiveMode == ArchiveMode::kOnly) return DosDetailsWanted::kUnused;
  // a host name test needs the host name, which only the handler reads: here only the
  // names that cannot match are passed over
  if ((archives || gCurrentPattern.fullNameTest) &&
      (gCurrentPattern.hostSpec.empty()
           ? !MatchName(dosName.c_str(), gCurrentPattern.searchSpec.c_str())
           : !MayMatchHostSpec(dosName))) {
    return DosDetailsWanted::kUnused;
  }
  // The text searcher and the filters decide before the attributes are read.
  if (o.textSearch || FiltersReadDetails()) return DosDetailsWanted::kSizeAndTime;
  return DosDetailsWanted::kAll;
}

void HandlerPassedOver(const std::string& walkPath) {
  progress.drive = walkPath.empty() ? ' ' : walkPath[0];
  RefreshProgress(progress.drive != progress.shownDrive);
}

void Handler(DosFindRecord& found, const std::string& walkPath) {
  HandlerPassedOver(walkPath);
  if (SearchMustStop()) return;
  if (gWalker.firstFileOfDirectory) {
    SetSearchDirectory(walkPath.back() == '\\' ? walkPath : walkPath + "\\");
  }
  if (gWalker.descriptionMatch) {
    if (DosCompleteFindRecord(&found) != kDosOk) return;
    AddFoundFile(found, true);
    return;
  }
  const SearchOptions& o = gSearchOptions;
  if (!o.patternGiven) return;
  const char* spec = gCurrentPattern.searchSpec.c_str();
  if (o.archiveMode == ArchiveMode::kOff) {
    if (gCurrentPattern.fullNameTest && !NameMatches(found, walkPath, spec)) return;
  } else {
    ListArchive(found, walkPath);
    if (o.archiveMode == ArchiveMode::kOnly) return;
    if (!NameMatches(found, walkPath, spec)) return;
  }
  // Everything below reads more than the name; the attribute byte only a hit needs.
  if (DosCompleteSizeAndTime(&found) != kDosOk) return;  // gone since it was listed
  if (o.textSearch && hooks.runTextSearcher) {
    TextSearchCall call = TextSearchCommand(ConfigText(kCfgTextSearcher), o.searchText,
                                            DosJoinPath(walkPath, found.name));
    call.found = &found;
    const int result = hooks.runTextSearcher(call);
    switch (ReadSearcherResult(result)) {
      case SearcherAnswer::kNotFound:
        return;
      case SearcherAnswer::kFound:
        break;
      case SearcherAnswer::kStopped:
        stoppedByUser = true;
        gWalker.breakFlag = true;
        return;
      case SearcherAnswer::kFailed:
        // A file the searcher did not search is no hit; the search ends here.
        searcherFailure = result > 0 && result <= 0xFFFF ? result : 0xFFFF;
        gWalker.breakFlag = true;
        return;
    }
  }
  if (!FilePasses(found)) return;
  if (DosCompleteFindRecord(&found) != kDosOk) return;
  AddFoundFile(found, false);
}
