// The pull-down menu bar on screen row 0. The caller gives the titles and their items.
// Choosing an item runs nothing here: MenuBar returns the item, and the caller handles
// the item's key exactly as if it had been pressed, so a menu is a second way to keys.
#pragma once

#include "screen/keys.h"

struct MenuItem {
  const char* text;  // label and key name in one; null ends a pull-down
  KeyCode key;       // what choosing stands for; also a key that chooses it
};

struct MenuTitle {
  const char* title;  // null ends the bar
  int key;            // the upper-case letter that opens this title's pull-down
  int column;         // written by MenuBar
  int length;         // written by MenuBar
  const MenuItem* items;
};

// Shows the bar in normalAttr (the current title in highlightAttr) and returns the
// chosen item, or null for Esc on the bar or when the screen under a pull-down cannot
// be saved (after the error box). Row 0 and the cursor are as before afterwards.
const MenuItem* MenuBar(MenuTitle* titles, int normalAttr, int highlightAttr);
