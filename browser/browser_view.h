// What RunBrowser draws: the frame with its header and totals, the list lines, the
// status (position field, scroll bar, bar) and the key help. Everything reads the
// Browser's state (browser/browser_state.h) and the tables; handlers call these to
// draw single lines or the whole list.
#pragma once

#include <cstdint>
#include <string>

// The two header texts, lined up with the list line fields.
constexpr const char* kColumnViewHeader = "  SIZE--    DATE--    TIME--  ATTR   FILENAME EXT   ";
constexpr const char* kPathViewHeader = "  SIZE--    DATE--    TIME--  ATTR  DISK:\\DIR\\NAME";
constexpr const char* kNormalKeyHelp =
    "[ESC=Exit F1=HELP F9=SORT G=Goto E=Exec R=Run T=Tag U=Untag /=Menu]";

// The list line of the entry at position: 136 characters on 80 columns, as many more as
// the screen is wider (more when the size has more than 8 digits), with the tag mark 10h
// in place of its first character when tagged; a moved or deleted entry shows its
// marker in place of time and attributes.
std::string ListLineText(int position);

// ListLineText shown on list row `row` from the horizontal offset, from column 1 to the
// frame (78 cells on 80 columns).
void FormatListLine(int row, int colour, int position);

// The frame in the list colour, the header, and the header's counts (DrawHeaderCounts).
void DrawBrowserFrame(const char* header);
// "[max files]" and "[TOT=bytes found]"; while the list is narrowed, "[shown/stored]" in
// place of the first, the total of every stored entry beside it.
void DrawHeaderCounts();

// Every list row from top; the last filled row follows. The bar stays on its row when
// keepRow is set, else goes to row 1.
void RedrawList(bool keepRow);

// The position field, the scroll bar and the bar on the cursor row.
void RefreshStatus();

// Takes the bar off the cursor row (the row's list colour comes back).
void Unmark();

// The key help on the bottom row for the shift state (BIOS shift bits: Alt 08h, Ctrl
// 04h, Caps Lock 40h); normal is the text for no shift key.
void ShowKeyHelp(uint8_t shift, const char* normal);
