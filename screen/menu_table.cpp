#include "screen/menu_bar.h"

namespace {

constexpr MenuItem kFileMenu[] = {
    {"Toggle tag status...T", 'T'},
    {"Tag ALL.............CTL-SPACE", kKeyCtrlSpace},
    {"Untag all...........U", 'U'},
    {"Delete current......ALT-D", 0x120},
    {"Edit current........ALT-E", 0x112},
    {"List current........ALT-L", 0x126},
    {"Copy current........ALT-C", 0x12E},
    {"Run pgm against.....R", 'R'},
    {"Run shez against....S", 'S'},
    {"Run wordprocessor...ALT-W", 0x111},
    {"Smart launch........CTL-ENTER", kKeyCtrlEnter},
    {"Sort list...........F9", 0x143},
    {"Change File ATTRIB..ALT-A", 0x11E},
    {nullptr, 0},
};

constexpr MenuItem kPrintMenu[] = {
    {"Print file list.....ALT-P", 0x119},
    {nullptr, 0},
};

constexpr MenuItem kTaggedMenu[] = {
    {"Toggle tag status...T", 'T'},
    {"Untag all...........U", 'U'},
    {"Delete tagged.......CTL-D", 4},
    {"Run zidid against...CTL-G", 7},
    {"Copy tagged.........CTL-C", 3},
    {"Print tagged list...CTL-P", 16},
    {"Run PGM against.....CTL-R", 18},
    {"Write tagged list...CTL-T", 20},
    {"ZIP tagged files....ALT-Z", 0x12C},
    {"Change tagged ATTR..CTL-A", 1},
    {nullptr, 0},
};

constexpr MenuItem kMiscMenu[] = {
    {"Display KOB info....ALT-I", 0x117},
    {"Write file list.....ALT-T", 0x114},
    {"Shell to Dos .......ALT-S", 0x11F},
    {"25 line display.....ALT-2", 0x179},
    {"43 line display.....ALT-4", 0x17B},
    {"50 line display.....ALT-5", 0x17C},
    {"Edit write line fmt.ALT-F2", 0x169},
    {"Edit prt line1 fmt..ALT-F3", 0x16A},
    {"Edit prt line2 fmt..ALT-F4", 0x16B},
    {"Edit prt line leng..ALT-F5", 0x16C},
    {nullptr, 0},
};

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

MenuTitle gBrowserMenu[] = {
    {"File", 'F', 0, 0, kFileMenu},     {"Print", 'P', 0, 0, kPrintMenu},
    {"Tagged", 'T', 0, 0, kTaggedMenu}, {"Misc", 'M', 0, 0, kMiscMenu},
    {"Exit", 'E', 0, 0, kExitMenu},     {"Help", 'H', 0, 0, kHelpMenu},
    {nullptr, 0, 0, 0, nullptr},
};
