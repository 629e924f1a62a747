// The pick list: a short list of items in a window titled "CHOOSE", optionally under a
// header panel with two lines of instructions. The user moves a bar with the cursor keys
// and, when tagging is on, marks items with Space (mark FBh in the column left of the
// text). Enter accepts, Esc cancels. The Browser uses it for new file attributes.
#pragma once

#include <cstdint>

struct PickItem {
  int16_t tagged;    // non-zero when tagged; read to draw, written as the user tags
  const char* text;  // null ends the array
};

// Tag modes: no tagging; each item on its own; at most one item tagged.
enum : int { kPickNoTags = 0, kPickTags = 1, kPickOneTag = 2 };

constexpr uint8_t kPickTagMark = 0xFB;

// Returns the highlighted item's index for Enter, -1 for Esc, for an empty list, for a
// list that does not fit the screen, or when the screen under it cannot be saved. The
// tags change in place whatever ends the list. line1/line2 may be null; left is the
// list window's left column.
int PickList(int normalAttr, int highlightAttr, PickItem* items, const char* line1,
             const char* line2, int left, int tagMode);
