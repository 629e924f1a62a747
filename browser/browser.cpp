// RunBrowser: the list and its key loop. Every key goes through the command table; a
// handler's CommandEnd says whether the status, the list or everything is drawn again.
#include "browser/browser.h"
#include "browser/browser_state.h"
#include "browser/browser_view.h"
#include "browser/command_table.h"
#include "browser/commands.h"
#include "platform/keyboard.h"
#include "screen/keys.h"
#include "screen/line_modes.h"
#include "screen/video_state.h"
#include "search/duplicates.h"
#include "search/options.h"
#include "search/tables.h"

namespace {

// How long the key loop waits before it looks at the terminal's rows again.
constexpr int kRowsCheckHundredths = 25;

enum class Step { kRestart, kRedrawTop, kRedrawKeepRow, kStatus, kKey };

// The terminal was resized behind the program's back: the Browser takes the rows it now
// shows (at most 50) and its columns (80 to 255), as a fresh start on it would, and
// draws everything again. A terminal lower than 25 rows keeps the rows (it shows their
// top part) until it grows; the columns are taken at once, since video memory is laid
// out by them. 0 before the first look; -1 when the size last taken is not the one
// last seen.
int seenBiosRows = 0;
int seenBiosColumns = 0;

bool FollowResizedTerminal() {
  const int rows = GetRowsFromBios();
  const int columns = GetColumnsFromBios();
  if (rows == seenBiosRows && columns == seenBiosColumns) return false;
  seenBiosRows = rows;
  seenBiosColumns = columns;
  // the size may change again while it is taken: then nothing counts as seen, and the
  // next look follows the change
  if (columns != gVideoState.columns && UseColumnsFromBios() != columns) seenBiosColumns = -1;
  if (rows >= 25 && rows != gVideoState.rows && UseRowsFromBios() != rows) seenBiosRows = -1;
  return true;
}

// The next key: the pending one, or a key from the keyboard, with the key help following
// the shift state while the Browser waits. Returns 0 when the terminal was resized.
KeyCode NextKey(const char* keyHelp) {
  BrowserRun& run = gBrowserRun;
  if (run.pendingKey != 0) {
    const KeyCode key = run.pendingKey;
    run.pendingKey = 0;
    return key;
  }
  int shown = -1;
  for (;;) {
    if (FollowResizedTerminal()) return 0;
    const uint8_t shift = KeyboardShiftFlags();
    if (shift != shown) {
      ShowKeyHelp(shift, keyHelp);
      shown = shift;
    }
    MultitaskerPause();
    if (KeyArrives(kRowsCheckHundredths)) break;
  }
  KeyCode key = ReadKey();
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';  // of 41h to 7Ah only letters change
  return key;
}

bool EndsBrowser(KeyCode key) {
  return (key >= kKeyF2 && key <= kKeyF8) || key == kKeyF10;
}

}  // namespace

bool RunBrowser(const char* header, const char* keyHelp, int listColour, int highlightColour,
                KeyCode* exitKey, int* position) {
  BrowserRun& run = gBrowserRun;
  run = BrowserRun{};
  run.listColour = listColour;
  run.highlightColour = highlightColour;
  Step step = Step::kRestart;
  for (;;) {
    switch (step) {
      case Step::kRestart: {
        HideCursor();
        *exitKey = 0;
        run.lastRow = gVideoState.rows - 1;
        run.listRows = gVideoState.rows - 2;
        // the rows last seen stay those the Browser followed: a size that changes while it
        // draws is a change still to follow, not one already seen
        if (seenBiosRows == 0) seenBiosRows = GetRowsFromBios();
        if (seenBiosColumns == 0) seenBiosColumns = GetColumnsFromBios();
        if (Tables().storedCount < 1) return false;
        if (gBrowser.duplicateCount < 0 && gSearchOptions.duplicateMode != 0) {
          gBrowser.duplicateCount = FindDuplicates(gBrowser.duplicateProgress);
          if (gBrowser.duplicateCount == 0) return false;
        }
        // fewer rows or fewer entries than before: top still shows an entry
        if (run.top > Tables().storedCount) run.top = Tables().storedCount;
        if (run.top < 1) run.top = 1;
        DrawBrowserFrame(header);
        [[fallthrough]];
      }
      case Step::kRedrawTop:
      case Step::kRedrawKeepRow:
        RedrawList(step == Step::kRedrawKeepRow);
        [[fallthrough]];
      case Step::kStatus:
        RefreshStatus();
        [[fallthrough]];
      case Step::kKey:
        break;
    }
    const KeyCode key = NextKey(keyHelp);
    if (key == 0) {  // the terminal was resized
      step = Step::kRestart;
      continue;
    }
    run.currentKey = key;
    CommandEnd end = CommandEnd::kStatus;
    if (CommandHandler handler = FindCommand(key)) {
      end = handler(CursorPosition());
    } else if (EndsBrowser(key)) {
      run.leave = true;
      run.exitKey = key;
    }
    run.previousKey = key;
    if (run.leave) {
      *exitKey = run.exitKey;
      *position = CursorPosition();
      return run.exitKey != 0;
    }
    switch (end) {
      case CommandEnd::kStatus:
        step = Step::kStatus;
        break;
      case CommandEnd::kRedrawKeepRow:
        step = Step::kRedrawKeepRow;
        break;
      case CommandEnd::kRedrawTop:
        step = Step::kRedrawTop;
        break;
      case CommandEnd::kRestart:
        step = Step::kRestart;
        break;
    }
  }
}
