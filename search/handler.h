// The per-file handler: the walker's sink. For each offered file it keeps the progress
// line up to date, applies the name test, hands archives to their reader, runs the
// outside text searcher, applies the option filters and stores the hits in the tables.
// The search stage sets gCurrentPattern (and gTextSearchRunner for /T) before the walks
// of a pattern, calls StartSearchProgress once before the first walk and
// FinishSearchProgress after the last.
#pragma once

#include <string>

#include "platform/find.h"
#include "search/options.h"

// The pattern being searched. Owned by search/handler.cpp; only the search stage
// (app/search_stage.cpp) writes it, before the walks of each pattern.
extern PreparedPattern gCurrentPattern;

// Runs one command line as the Browser runs commands and returns the launcher's result
// (the low byte is the program's exit code). Owned by search/handler.cpp; only the
// search stage sets it, at start-up, to the Browser's command runner. Null: /T finds
// nothing.
extern int (*gTextSearchRunner)(const std::string& command);

// Where the progress line goes: writes text over the current output line. Owned by
// search/handler.cpp; only the search stage sets it, at start-up. Null (the default)
// shows no progress.
extern void (*gProgressOutput)(const std::string& line);

// Completes a deferred record once its name passed, and drops a file that is gone by then.
void Handler(DosFindRecord& found, const std::string& walkPath);

// True when the search must wind down: a table is exceeded, or the user stopped the
// outside text searcher (the program then ends with exit code 1).
bool SearchMustStop();
bool SearchStoppedByUser();

// The command line that asks the text searcher whether path holds text. The text and the
// path stand in double quotes, so that neither can add an argument or a redirection;
// empty when either holds a double quote, which no command line can carry safely.
std::string TextSearchCommand(const std::string& searcher, const std::string& text,
                              const std::string& path);

// The progress line: "SEARCHING DRIVE C, FILES FOUND= 12      ", the drive at column 16
// and the count at column 32.
std::string ProgressText(char drive, int filesFound);
void StartSearchProgress();
void ShowProgressCount(int filesFound);
void FinishSearchProgress();
