// The Browser's state: the totals that live for the whole run, and the state of one
// RunBrowser call that command handlers read and set. Both records are owned by
// browser/browser_state.cpp; the comment on each field names the code that writes it.
// The sort key and order are the search's (gSort, search/sort.h): the Browser reads
// and sets them there.
#pragma once

#include <cstdint>
#include <string>

#include "screen/keys.h"

constexpr int kHorizontalOffsetMax = 80;
constexpr size_t kLastCommandMax = 128;

// For the whole run.
struct BrowserTotals {
  // Every command that sets or clears a TagFlag keeps these in step, through
  // SetEntryTag / ClearAllTags / TagEveryEntry below.
  int taggedCount = 0;
  uint64_t taggedBytes = 0;
  // 1 to 80: the character of each list line shown in screen column 1; written by the
  // horizontal shift keys, Ctrl+Home and Ctrl+End (browser/navigation.cpp).
  int horizontalOffset = 1;
  // The command line last accepted by the command prompts (browser/program_commands.cpp).
  std::string lastCommand;
  // The search time as the information screen shows it ("1.23", ".05"); set once by
  // BrowseResults.
  std::string searchTime;
  // The pairs the duplicate finder found; -1 until RunBrowser has run it (once per run).
  int duplicateCount = -1;
  // Where the duplicate finder writes its messages: the progress line; set once by
  // BrowseResults.
  void (*duplicateProgress)(const std::string& line) = nullptr;
};
extern BrowserTotals gBrowser;

// One RunBrowser call. RunBrowser (browser/browser.cpp) sets every field when it starts
// and after a line-mode change; handlers may set top, cursorRow, lastFilledRow,
// pendingKey and exitKey/leave as said below.
struct BrowserRun {
  int top = 1;              // 1-based position shown on list row 1 (movement keys, F9)
  int cursorRow = 1;        // list row (1 .. listRows) with the bar (movement keys)
  int listRows = 23;        // rows - 2, set by RunBrowser
  int lastRow = 24;         // rows - 1: the frame's bottom row, set by RunBrowser
  int lastFilledRow = 1;    // lowest list row showing an entry (redraw and scrolls)
  KeyCode pendingKey = 0;   // handled next without reading the keyboard; 0 none (any handler)
  KeyCode previousKey = 0;  // the key handled before the current one (RunBrowser)
  KeyCode currentKey = 0;   // the key being handled (RunBrowser)
  int listColour = 0x1F;    // the colours RunBrowser was called with
  int highlightColour = 0x70;
  // Leaving: a handler sets leave (and exitKey) and returns; RunBrowser then returns
  // exitKey with the full form of the entry under the cursor, or a null path when
  // exitKey is 0 (the leaving keys of browser/navigation.cpp).
  bool leave = false;
  KeyCode exitKey = 0;
};
extern BrowserRun gBrowserRun;

// The position of the entry under the bar.
inline int CursorPosition() {
  return gBrowserRun.top - 1 + gBrowserRun.cursorRow - 1;
}

// Tagging, with the totals kept in step. entry is an entry number (not a position).
void SetEntryTag(int entry, bool tagged);
// Clears the TagFlag of every entry the list shows; the totals become 0.
void ClearAllTags();
// Sets the TagFlag of every entry the list shows, deleted ones included.
void TagEveryEntry();
// The totals counted again over the entries the list shows (after it was narrowed or
// widened).
void CountTags();
