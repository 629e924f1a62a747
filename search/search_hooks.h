// What a search asks of the program that runs it: the search stage fills one record and
// hands it to the handler (StartSearchProgress) and to every walk. A hook left null is
// done without.
#pragma once

#include <string>

struct TextSearchCall;  // search/handler.h

struct SearchHooks {
  // Runs the text searcher and returns the launcher's result: the searcher's end (type
  // << 8 | exit code), or the launcher's own code when it could not run. Null: /T finds
  // nothing.
  int (*runTextSearcher)(const TextSearchCall& call) = nullptr;
  // Writes text over the current output line. Null: no progress is shown.
  void (*showProgress)(const std::string& line) = nullptr;
  // Polled while subdirectories are scanned; true when the user pressed a key, which it
  // has read and thrown away. Null: no keyboard.
  bool (*pollBreakKey)() = nullptr;
};
