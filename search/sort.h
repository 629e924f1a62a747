// Sorting: rearranges the OrderIndex (never the entries) by the sort key and order.
// Called once when the hits are first shown, on the Browser's F9, and twice by the
// duplicate finder with its own keys.
#pragma once

#include <cstdint>

// The sort state, for the whole run. The key is N (name), E (extension), D (date),
// S (size), P (path) or T (tag), and the duplicate finder's Z (name, then size) and X
// (as T); the order is A, or D for descending (any other value sorts ascending).
// Owned by search/sort.cpp; written only by the functions below. The hand-over
// (app/search_stage.cpp) sets the key and order of the run, the Browser changes them on
// F9, the duplicate finder sets its own key and spinner place for its two sorts and puts
// the key back; SortEntries alone moves the spinner.
struct SortState {
  char key = 0;
  char order = 0;
  uint16_t comparisons = 0;  // counts CompareEntries calls for the spinner
  int spinnerStep = 0;       // index into "|/-\"
  int spinnerRow = 7;        // -1: the search progress line
  int spinnerColumn = 0;     // 0 means row 7, column 44
};
extern const SortState& gSort;

void SetSortKey(char key);
void SetSortOrder(char order);
// Where the spinner turns: a row and column, or column 0 for row 7, column 44.
void SetSpinnerPlace(int row, int column);
// Back to the state of a new run: no key, no order, the spinner at its start.
void ResetSort();

// Draws one spinner character at a screen position in attribute 0Fh. Owned by
// search/sort.cpp; set only by whoever owns the screen (the Browser). Null (the default)
// draws nothing.
extern void (*gSpinnerOutput)(int row, int column, char c);

// Sorts OrderIndex[0 .. stored count - 1] with CompareEntries; equal entries end in no
// defined order.
void SortEntries();
// Negative puts entry a before entry b under the current key and order.
int CompareEntries(int a, int b);
