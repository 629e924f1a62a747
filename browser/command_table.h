// The command table: one row for every key the Browser acts on, holding the handler the
// key runs, the menu item that stands for it and its line in the help of the Browser's
// keys. The key loop (FindCommand), the menu bar (browser/browser_menu.h) and the help
// viewer's page of keys, with the manual's BROWSER KEYS, are all made from these rows, so
// a new command is one row and one handler.
#pragma once

#include <cstdint>

#include "browser/commands.h"
#include "screen/keys.h"

// The pull-downs of the menu bar, in bar order.
enum PullDown : uint8_t {
  kNoPullDown,
  kMenuFile,
  kMenuPrint,
  kMenuTagged,
  kMenuMisc,
  kMenuExit,
  kMenuHelp,
};
constexpr int kPullDownCount = kMenuHelp;

// Where an item stands: in a pull-down, at its place counted from 1. The places of one
// pull-down run from 1 without a gap (checked when the table is compiled).
struct MenuPlace {
  PullDown pullDown = kNoPullDown;
  int place = 0;
};

// The menu item of a command: the line shown (label and key name in one), in one
// pull-down or two. A null text: the command has no item.
struct CommandItem {
  const char* text = nullptr;
  MenuPlace places[2] = {};
};

// The groups of the help of the Browser's keys, in page order; the titles are
// kKeyTopicTitles.
enum KeyTopic : uint8_t {
  kKeysMoving,
  kKeysTagging,
  kKeysCurrentEntry,
  kKeysTaggedEntries,
  kKeysList,
  kKeysLeaving,
};
constexpr int kKeyTopicCount = kKeysLeaving + 1;
extern const char* const kKeyTopicTitles[kKeyTopicCount];

// A line of the key help: the keys as the user reads them, two blanks between forms
// ("Alt+C  Alt+V  Alt+D"), and what they do. Lines of one topic follow table order. A
// null keys: the row has no line of its own (its key is named on the line of a row
// before it, or is an alias the help leaves unsaid).
struct KeyHelp {
  KeyTopic topic = kKeysMoving;
  const char* keys = nullptr;
  const char* text = nullptr;
};

struct BrowserCommand {
  KeyCode key;  // keys 41h to 7Ah arrive upper-cased; no two rows share a key
  CommandHandler handler;
  CommandItem item;
  KeyHelp help;
};

// Owned by browser/command_table.cpp.
extern const BrowserCommand kCommandTable[];
extern const int kCommandCount;

// The handler of key, or null when the key is not in the table.
CommandHandler FindCommand(KeyCode key);
