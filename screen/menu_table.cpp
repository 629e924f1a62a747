/*
 * Holds the menu bar data for the Browser. Each item's key is both what MenuBar returns for the
 * caller to act on, and a key that picks the item inside its pull-down. The item text is the label
 * with its key name after the dots. Every array ends with a null entry, which the counting loops
 * in MenuBar and PullDown rely on.
 */
#include "screen/menu_bar.h"

namespace {

// Items keyed by plain letters can also be picked with the lower-case letter, since PullDown
// compares the upper-cased key too.
constexpr MenuItem kFileMenu[] = {
    {"Toggle tag status...T", 'T'},
    {"Tag ALL.............CTL-SPACE", kKeyCtrlSpace},
    {"Untag all...........U", 'U'},
    {"Delete current......ALT-D", kKeyAltD},
    {"Edit current........ALT-E", kKeyAltE},
    {"List current........ALT-L", kKeyAltL},
    {"Copy current........ALT-C", kKeyAltC},
    {"Run pgm against.....R", 'R'},
    {"Run shez against....S", 'S'},
    {"Run wordprocessor...ALT-W", kKeyAltW},
    {"Smart launch........CTL-ENTER", kKeyCtrlEnter},
    {"Sort list...........F9", kKeyF9},
    {"Change File ATTRIB..ALT-A", kKeyAltA},
    {nullptr, 0},
};

constexpr MenuItem kPrintMenu[] = {
    {"Print file list.....ALT-P", kKeyAltP},
    {nullptr, 0},
};

// 'T' and 'U' also appear under File, so both entries give the caller the same key.
constexpr MenuItem kTaggedMenu[] = {
    {"Toggle tag status...T", 'T'},
    {"Untag all...........U", 'U'},
    {"Delete tagged.......CTL-D", kKeyCtrlD},
    {"Run zidid against...CTL-G", kKeyCtrlG},
    {"Copy tagged.........CTL-C", kKeyCtrlC},
    {"Print tagged list...CTL-P", kKeyCtrlP},
    {"Run PGM against.....CTL-R", kKeyCtrlR},
    {"Write tagged list...CTL-T", kKeyCtrlT},
    {"ZIP tagged files....ALT-Z", kKeyAltZ},
    {"Change tagged ATTR..CTL-A", kKeyCtrlA},
    {nullptr, 0},
};

constexpr MenuItem kMiscMenu[] = {
    {"Display KOB info....ALT-I", kKeyAltI},
    {"Write file list.....ALT-T", kKeyAltT},
    {"Shell to Dos .......ALT-S", kKeyAltS},
    {"25 line display.....ALT-2", kKeyAlt2},
    {"43 line display.....ALT-4", kKeyAlt4},
    {"50 line display.....ALT-5", kKeyAlt5},
    {"Edit write line fmt.ALT-F2", kKeyAltF2},
    {"Edit prt line1 fmt..ALT-F3", kKeyAltF3},
    {"Edit prt line2 fmt..ALT-F4", kKeyAltF4},
    {"Edit prt line leng..ALT-F5", kKeyAltF5},
    {nullptr, 0},
};

// PullDown treats Esc as closing the box before it checks the item keys. So the Esc item can only
// be picked by moving to it and pressing Enter.
constexpr MenuItem kExitMenu[] = {
    {"Exit and run pgm....E", 'E'},
    {"Exit to directory...G", 'G'},
    {"Immediate exit......ESC", kKeyEsc},
    {nullptr, 0},
};

constexpr MenuItem kHelpMenu[] = {
    {"Help................F1", kKeyF1},
    {nullptr, 0},
};

}  // namespace

// This is not const because MenuBar writes each title's column and length. With six titles, 'T'
// opens Tagged from the bar.
MenuTitle gBrowserMenu[] = {
    {"File", 'F', 0, 0, kFileMenu},     {"Print", 'P', 0, 0, kPrintMenu},
    {"Tagged", 'T', 0, 0, kTaggedMenu}, {"Misc", 'M', 0, 0, kMiscMenu},
    {"Exit", 'E', 0, 0, kExitMenu},     {"Help", 'H', 0, 0, kHelpMenu},
    {nullptr, 0, 0, 0, nullptr},
};
