// The per-file handler: the walker's sink. For each offered file it keeps the progress
// line up to date, applies the name test, hands archives to their reader, runs the
// outside text searcher, applies the option filters and stores the hits in the tables.
// The search stage sets gCurrentPattern before the walks of a pattern, calls
// StartSearchProgress with the search's hooks once before the first walk and
// FinishSearchProgress after the last.
#pragma once

#include <string>
#include <vector>

#include "platform/find.h"
#include "search/options.h"
#include "search/search_hooks.h"

// The pattern being searched. Owned by search/handler.cpp; only the search stage
// (app/search_stage.cpp) writes it, before the walks of each pattern.
extern PreparedPattern gCurrentPattern;

// One run of the outside text searcher: its program and the arguments it receives one
// by one ("-e", the text, the file's path). The searcher is started directly, never
// through a command line that could split its path or take a name for a redirection.
struct TextSearchCall {
  std::string program;
  std::vector<std::string> arguments;
  // The walk's record of the file, when a walk offered it: the searcher that comes with
  // kob opens the file through it and searches the scan's next files ahead.
  const DosFindRecord* found = nullptr;
};

// Completes a deferred record once its name passed, and drops a file that is gone by then.
void Handler(DosFindRecord& found, const std::string& walkPath);
// What Handler will read of a file it is offered, by the file's DOS name: the walk's
// read-ahead reads it beforehand. It reads only what stays the same during a walk. A file
// whose name the handler turns down is unused.
DosDetailsWanted HandlerDetailsWanted(const std::string& dosName);
// What Handler does with a file it turns down by its name alone, for the files a walk
// passes over unoffered: it shows the walk's drive on the progress line.
void HandlerPassedOver(const std::string& walkPath);

// True when the search must wind down: a table is exceeded, the user stopped the
// outside text searcher (Esc, or Ctrl+C: the program then ends with exit code 1), or the
// searcher could not run (the search ends as the break key ends it).
bool SearchMustStop();
bool SearchStoppedByUser();
// The launcher's result when the text searcher could not run; 0 while it could.
int TextSearcherFailure();

// The message that tar or 7z archives met by the search were not searched because the
// archive library could not be loaded, with the loader's reason; empty when there were
// none.
std::string UnreadArchivesText();

// How the search takes one result of the text searcher.
enum class SearcherAnswer {
  kNotFound,  // it ended with 0: the text is not in the file
  kFound,     // any other exit code but 2 and 27
  kStopped,   // 27 (Esc), or it was ended by Ctrl+Break
  kFailed,    // it could not run (not found, not loadable, no swap target, ...), was
              // ended by another signal, or ended with 2, its usage error: no answer
              // about the file
};
SearcherAnswer ReadSearcherResult(int result);
// Why the searcher gave no answer, for the one message that reports it: "not found",
// "it reported a usage error", "error 020Fh", ...
std::string SearcherFailureText(int result, const std::string& loadProblem = "");

// The call that asks the text searcher whether path holds text.
TextSearchCall TextSearchCommand(const std::string& searcher, const std::string& text,
                                 const std::string& path);

// The progress line: "SEARCHING DRIVE C, FILES FOUND= 12      ", the drive at column 16
// and the count at column 32.
std::string ProgressText(char drive, int filesFound);
// The hooks serve the handler until FinishSearchProgress: the text searcher and the
// progress line.
void StartSearchProgress(const SearchHooks& hooks);
void ShowProgressCount(int filesFound);
void FinishSearchProgress();
