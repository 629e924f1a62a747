// The command table. Rows stand in the order of the key help; the menu takes its order
// from the places, and the key loop from the key alone.
#include "browser/command_table.h"

namespace {

// For rows without a help line of their own: kLineAbove when a row above names the key
// on its line, kNoLine for an alias the help leaves unsaid.
constexpr KeyHelp kLineAbove{};
// Both are the same empty KeyHelp with null keys, so the help skips them alike; the two names only
// tell the reader why a row has no line.
constexpr KeyHelp kNoLine{};
// A null text with no places: the key has no menu item, which PlacesRunFromOne accepts.
constexpr CommandItem kNoItem{};

}  // namespace

// Indexed by KeyTopic, so the titles stand in the enum's order.
const char* const kKeyTopicTitles[kKeyTopicCount] = {
    "MOVING", "TAGGING", "THE CURRENT ENTRY", "THE TAGGED ENTRIES", "THE LIST", "LEAVING",
};

// Each row joins a key to its handler, menu item and help line. An item may stand in two
// pull-downs, as T does at place 1 of File and at place 1 of Tagged. Alias rows such as Alt+O and
// Ctrl+O run the same handler as Alt+C and Ctrl+C with neither item nor help line, so only the key
// loop knows them.
constexpr BrowserCommand kCommandTable[] = {
    {kKeyUp, BarUp, kNoItem, {kKeysMoving, "Up  Down  PgUp  PgDn", "move the bar"}},
    {kKeyDown, BarDown, kNoItem, kLineAbove},
    {kKeyPgUp, PageUp, kNoItem, kLineAbove},
    {kKeyPgDn, PageDown, kNoItem, kLineAbove},
    {kKeyHome,
     BarHome,
     kNoItem,
     {kKeysMoving, "Home  End", "first or last row; twice: first or last entry"}},
    {kKeyEnd, BarEnd, kNoItem, kLineAbove},
    {kKeyCtrlHome, FirstPage, kNoItem, {kKeysMoving, "Ctrl+Home  Ctrl+End", "first or last page"}},
    {kKeyCtrlEnd, LastPage, kNoItem, kLineAbove},
    {kKeyLeft,
     ShiftRightOne,
     kNoItem,
     {kKeysMoving, "Left  Right", "shift the lines by one character"}},
    {kKeyRight, ShiftLeftOne, kNoItem, kLineAbove},
    {kKeyCtrlLeft,
     ShiftRightEight,
     kNoItem,
     {kKeysMoving, "Ctrl+Left  Ctrl+Right", "shift the lines by eight characters"}},
    {kKeyCtrlRight, ShiftLeftEight, kNoItem, kLineAbove},
    {'/', OpenMenu, kNoItem, {kKeysMoving, "/", "open the menu bar"}},

    {'T',
     ToggleTag,
     {"Toggle tag status...T", {{kMenuFile, 1}, {kMenuTagged, 1}}},
     {kKeysTagging, "T  Space", "tag or untag the current entry"}},
    {kKeySpace, ToggleTag, kNoItem, kLineAbove},
    {kKeyCtrlSpace,
     TagAll,
     {"Tag ALL.............CTL-SPACE", {{kMenuFile, 2}}},
     {kKeysTagging, "Ctrl+Space", "tag every entry"}},
    {'U',
     UntagAll,
     {"Untag all...........U", {{kMenuFile, 3}, {kMenuTagged, 2}}},
     {kKeysTagging, "U  Ctrl+U", "untag every entry"}},
    {kKeyCtrlU, UntagAll, kNoItem, kLineAbove},

    {'R',
     RunAgainstCurrent,
     {"Run pgm against.....R", {{kMenuFile, 8}}},
     {kKeysCurrentEntry, "R", "run a command against it (! is the file)"}},
    {kKeyCtrlEnter,
     SmartLaunch,
     {"Smart launch........CTL-ENTER", {{kMenuFile, 11}}},
     {kKeysCurrentEntry, "Ctrl+Enter", "smart launch by its extension"}},
    {kKeyAltL,
     ListCurrent,
     {"List current........ALT-L", {{kMenuFile, 6}}},
     {kKeysCurrentEntry, "Alt+L  Alt+E  Alt+W", "list it, edit it, open it in the word processor"}},
    {kKeyAltE, EditCurrent, {"Edit current........ALT-E", {{kMenuFile, 5}}}, kLineAbove},
    {kKeyAltW, RunWordProcessor, {"Run wordprocessor...ALT-W", {{kMenuFile, 10}}}, kLineAbove},
    {'S',
     RunArchiveShell,
     {"Run shez against....S", {{kMenuFile, 9}}},
     {kKeysCurrentEntry, "S", "open it in the archive shell"}},
    {kKeyAltC,
     CopyCurrent,
     {"Copy current........ALT-C", {{kMenuFile, 7}}},
     {kKeysCurrentEntry, "Alt+C  Alt+V  Alt+D", "copy, move, delete it"}},
    {kKeyAltV, MoveCurrent, kNoItem, kLineAbove},
    {kKeyAltD, DeleteCurrent, {"Delete current......ALT-D", {{kMenuFile, 4}}}, kLineAbove},
    {kKeyAltO, CopyCurrent, kNoItem, kNoLine},
    {kKeyAltA,
     ChangeAttributesCurrent,
     {"Change File ATTRIB..ALT-A", {{kMenuFile, 13}}},
     {kKeysCurrentEntry, "Alt+A", "change its attributes"}},
    {'4', ShowDescription, kNoItem, {kKeysCurrentEntry, "4", "show its 4DOS description"}},
    {kKeyEnter, EnterAction, kNoItem, {kKeysCurrentEntry, "Enter", "the configured Enter action"}},

    {kKeyCtrlR,
     RunAgainstTagged,
     {"Run PGM against.....CTL-R", {{kMenuTagged, 7}}},
     {kKeysTaggedEntries, "Ctrl+R", "run a command against each (~ first: pause)"}},
    {kKeyCtrlC,
     CopyTagged,
     {"Copy tagged.........CTL-C", {{kMenuTagged, 5}}},
     {kKeysTaggedEntries, "Ctrl+C  Ctrl+V  Ctrl+D", "copy, move, delete them"}},
    {kKeyCtrlV, MoveTagged, kNoItem, kLineAbove},
    {kKeyCtrlD, DeleteTagged, {"Delete tagged.......CTL-D", {{kMenuTagged, 3}}}, kLineAbove},
    {kKeyCtrlO, CopyTagged, kNoItem, kNoLine},
    {kKeyCtrlA,
     ChangeAttributesTagged,
     {"Change tagged ATTR..CTL-A", {{kMenuTagged, 10}}},
     {kKeysTaggedEntries, "Ctrl+A", "change their attributes"}},
    {kKeyCtrlG,
     SearchTaggedText,
     {"Run zidid against...CTL-G", {{kMenuTagged, 4}}},
     {kKeysTaggedEntries, "Ctrl+G", "search their text with ZIDID"}},
    {kKeyAltZ,
     ZipTagged,
     {"ZIP tagged files....ALT-Z", {{kMenuTagged, 9}}},
     {kKeysTaggedEntries, "Alt+Z", "pack them into a ZIP file"}},
    {kKeyCtrlT,
     WriteTaggedList,
     {"Write tagged list...CTL-T", {{kMenuTagged, 8}}},
     {kKeysTaggedEntries, "Ctrl+T  Ctrl+P", "write the tagged list to KOB.LST, print it"}},
    {kKeyCtrlP, PrintTaggedList, {"Print tagged list...CTL-P", {{kMenuTagged, 6}}}, kLineAbove},

    {kKeyF3,
     FilterList,
     {"Filter list.........F3", {{kMenuFile, 14}}},
     {kKeysList, "F3", "narrow the list to the entries holding every word typed"}},
    {kKeyF9,
     SortList,
     {"Sort list...........F9", {{kMenuFile, 12}}},
     {kKeysList, "F9", "sort the list"}},
    {kKeyAltT,
     WriteFileList,
     {"Write file list.....ALT-T", {{kMenuMisc, 2}}},
     {kKeysList, "Alt+T  Alt+P", "write the whole list to KOB.LST, print it"}},
    {kKeyAltP, PrintFileList, {"Print file list.....ALT-P", {{kMenuPrint, 1}}}, kLineAbove},
    {kKeyAltF2,
     EditWriteFormat,
     {"Edit write line fmt.ALT-F2", {{kMenuMisc, 7}}},
     {kKeysList, "Alt+F2 ... Alt+F5", "edit the list and print line formats"}},
    {kKeyAltF3, EditPrintLine1Format, {"Edit prt line1 fmt..ALT-F3", {{kMenuMisc, 8}}}, kLineAbove},
    {kKeyAltF4, EditPrintLine2Format, {"Edit prt line2 fmt..ALT-F4", {{kMenuMisc, 9}}}, kLineAbove},
    {kKeyAltF5, EditPrintLineLength, {"Edit prt line leng..ALT-F5", {{kMenuMisc, 10}}}, kLineAbove},
    {kKeyAlt2,
     Lines25,
     {"25 line display.....ALT-2", {{kMenuMisc, 4}}},
     {kKeysList, "Alt+2  Alt+4  Alt+5", "25, 43 or 50 screen lines"}},
    {kKeyAlt4, Lines43, {"43 line display.....ALT-4", {{kMenuMisc, 5}}}, kLineAbove},
    {kKeyAlt5, Lines50, {"50 line display.....ALT-5", {{kMenuMisc, 6}}}, kLineAbove},
    {kKeyAltI,
     ShowInformation,
     {"Display KOB info....ALT-I", {{kMenuMisc, 1}}},
     {kKeysList, "Alt+I", "information about KOB and the search"}},
    {kKeyAltS,
     ShellToDos,
     {"Shell to Dos .......ALT-S", {{kMenuMisc, 3}}},
     {kKeysList, "Alt+S", "a command shell (type EXIT to return)"}},
    {kKeyF1,
     ShowHelp,
     {"Help................F1", {{kMenuHelp, 1}}},
     {kKeysList, "F1", "this help"}},

    {'G',
     ExitToDirectory,
     {"Exit to directory...G", {{kMenuExit, 2}}},
     {kKeysLeaving, "G", "leave in the current entry's directory"}},
    {'E',
     ExitAndRun,
     {"Exit and run pgm....E", {{kMenuExit, 1}}},
     {kKeysLeaving, "E", "leave and run the current entry"}},
    {kKeyEsc,
     QuitBrowser,
     {"Immediate exit......ESC", {{kMenuExit, 3}}},
     {kKeysLeaving, "Esc  Alt+Q  Alt+X", "leave"}},
    {kKeyAltQ, QuitBrowser, kNoItem, kLineAbove},
    {kKeyAltX, QuitBrowser, kNoItem, kLineAbove},
};
// Taken from the array's size, so a new row changes it without edits here.
constexpr int kCommandCount = static_cast<int>(sizeof kCommandTable / sizeof kCommandTable[0]);

namespace {

// Compares every pair of rows at compile time; a second row for a key already in the table, such
// as another 'T', makes the build fail.
constexpr bool KeysDiffer() {
  for (int i = 0; i < kCommandCount; ++i) {
    for (int j = i + 1; j < kCommandCount; ++j) {
      if (kCommandTable[i].key == kCommandTable[j].key) return false;
    }
  }
  return true;
}

// How many rows put an item at this place of this pull-down.
constexpr int ItemsAt(int pull_down, int place) {
  // Looks at both places of every row, so an item in two pull-downs counts once in each.
  int count = 0;
  for (const BrowserCommand& command : kCommandTable) {
    for (const MenuPlace& at : command.item.places) {
      // Unused second places hold kNoPullDown, which is never asked for, so they are not counted.
      if (at.pullDown == pull_down && at.place == place) ++count;
    }
  }
  return count;
}

// Every item has a text and a place; the places of each pull-down run 1, 2, ... once each.
constexpr bool PlacesRunFromOne() {
  // placed counts every place in a pull-down over all rows; counted below counts only the places
  // the walk from 1 reaches.
  int placed = 0;
  for (const BrowserCommand& command : kCommandTable) {
    for (const MenuPlace& at : command.item.places) {
      // Every place naming a pull-down is counted, and such a place on a row without a text fails.
      if (at.pullDown != kNoPullDown) {
        if (command.item.text == nullptr) return false;
        ++placed;
      }
    }
    // An item's text needs its first place set; a text placed only through the second place fails.
    if (command.item.text != nullptr && command.item.places[0].pullDown == kNoPullDown)
      return false;
  }
  int counted = 0;
  // For each pull-down from File to Help, places are counted upward from 1 while exactly one row
  // takes each, stopping at the first gap or shared place.
  for (int pull_down = kMenuFile; pull_down <= kMenuHelp; ++pull_down) {
    int place = 1;
    for (; ItemsAt(pull_down, place) == 1; ++place) ++counted;
    // A pull-down with no item at place 1 fails, so each of the six pull-downs needs at least one
    // item.
    if (place == 1) return false;  // an empty pull-down
  }
  // Equal only when no place lies past a gap, is shared, or is below 1. For example, File places
  // 1, 2 and 4 give counted 2 against placed 3; two rows at place 2 stop the walk there and leave
  // both uncounted.
  return counted == placed;
}

// A failed check stops the build with this text, so a bad row never reaches the key loop or the
// menu.
static_assert(KeysDiffer(), "a key runs one command");
// Checked over the whole table, so taking an item out means renumbering the places that follow it
// in its pull-down.
static_assert(PlacesRunFromOne(), "the items of a pull-down take the places 1, 2, ... once each");

}  // namespace

CommandHandler FindCommand(KeyCode key) {
  for (const BrowserCommand& command : kCommandTable) {
    // Rows are searched in table order; since keys differ, at most one matches.
    if (command.key == key) return command.handler;
  }
  // Null for a key with no row; the result is a plain function pointer to be checked before a
  // call.
  return nullptr;
}
