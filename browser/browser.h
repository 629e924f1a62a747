// The Browser: the full-screen list of the hits with its key loop (RunBrowser), and the
// outer loop that prepares the screen, runs it and turns the user's last choice into
// the exit request (BrowseResults). The driver calls BrowseResults once after the
// search, when standard output is a terminal, and carries out what it returns through
// its exit handler.
#pragma once

#include <cstdint>
#include <string>

#include "screen/keys.h"

// What the Browser asks the exit handler to do.
struct ExitRequest {
  int key = 0;            // 'G' or '\r': go to the directory; 'E': also run the program
  std::string directory;  // target directory, drive included: "C:\", "C:\DOS"
  std::string program;    // for 'E': the program that replaces this one, when set
  std::string arguments;  // its command tail
};

// What the driver hands over.
struct BrowseStart {
  std::string startupDirectory;      // "C:\WORK", made current again before the list shows
  int progressRow = 0;               // the search progress line, where the duplicate finder
  uint8_t progressAttribute = 0x07;  //   writes its messages
};

struct BrowseEnd {
  int exitCode = 0;
  bool noFilesFound = false;       // nothing was stored: the list never opened
  bool noDuplicatesFound = false;  // duplicates were asked for and there were none
  ExitRequest request;
};

// The hand-over and the Browser: default sort key and order from the configuration
// when the command line gave none, the search time (the stopwatch that the search stage
// started with Stopwatch(1)), the table warnings, the change back to the start-up
// directory, the end when nothing was found, the full screen with the configured rows
// and bright backgrounds when a colour needs them, then RunBrowser until the user
// leaves. The full screen is left open for the exit handler, which puts the user's
// screen back.
BrowseEnd BrowseResults(const BrowseStart& start);

// The full-screen list and its key loop, until a leaving key. Returns false for a plain
// quit (Esc, Alt+Q, Alt+X, or no entry / no duplicates); otherwise true with the key
// that ended the Browser (G, E, Enter, F2-F8, F10) and the position of the entry under
// the bar.
bool RunBrowser(const char* header, const char* keyHelp, int listColour, int highlightColour,
                KeyCode* exitKey, int* position);

// The search time as the information screen shows it: 1234 hundredths give "12.34",
// 5 give ".05".
std::string SearchTimeText(uint64_t hundredths);
