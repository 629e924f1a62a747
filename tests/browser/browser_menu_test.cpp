// The Browser's menu as the command table makes it: the titles in bar order and every
// pull-down's items in their places, each standing for its key.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "browser/browser_menu.h"
#include "screen/keys.h"

namespace {

// One pull-down item as built: its text and the key it stands for.
struct Item {
  std::string text;
  KeyCode key;
  bool operator==(const Item&) const = default;
};

struct Title {
  std::string title;
  // The title's key from the menu table, compared with the expected letter.
  int letter;
  std::vector<Item> items;
  bool operator==(const Title&) const = default;
};

// Lets gtest print items in failure messages, with the key in hex. std::hex stays set on the
// stream afterwards.
void PrintTo(const Item& item, std::ostream* out) {
  *out << item.text << "=" << std::hex << item.key;
}

TEST(BrowserMenu, TitlesAndItemsInTheirPlaces) {
  // Each item's text ends with the name of its key after dot leaders, and the key field must match
  // that name. 'T' and 'U' appear under both File and Tagged.
  const std::vector<Title> expected = {
      {"File",
       'F',
       {{"Toggle tag status...T", 'T'},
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
        {"Filter list.........F3", kKeyF3}}},
      {"Print", 'P', {{"Print file list.....ALT-P", kKeyAltP}}},
      {"Tagged",
       'T',
       {{"Toggle tag status...T", 'T'},
        {"Untag all...........U", 'U'},
        {"Delete tagged.......CTL-D", kKeyCtrlD},
        {"Run zidid against...CTL-G", kKeyCtrlG},
        {"Copy tagged.........CTL-C", kKeyCtrlC},
        {"Print tagged list...CTL-P", kKeyCtrlP},
        {"Run PGM against.....CTL-R", kKeyCtrlR},
        {"Write tagged list...CTL-T", kKeyCtrlT},
        {"ZIP tagged files....ALT-Z", kKeyAltZ},
        {"Change tagged ATTR..CTL-A", kKeyCtrlA}}},
      {"Misc",
       'M',
       {{"Display KOB info....ALT-I", kKeyAltI},
        {"Write file list.....ALT-T", kKeyAltT},
        {"Shell to Dos .......ALT-S", kKeyAltS},
        {"25 line display.....ALT-2", kKeyAlt2},
        {"43 line display.....ALT-4", kKeyAlt4},
        {"50 line display.....ALT-5", kKeyAlt5},
        {"Edit write line fmt.ALT-F2", kKeyAltF2},
        {"Edit prt line1 fmt..ALT-F3", kKeyAltF3},
        {"Edit prt line2 fmt..ALT-F4", kKeyAltF4},
        {"Edit prt line leng..ALT-F5", kKeyAltF5}}},
      {"Exit",
       'E',
       {{"Exit and run pgm....E", 'E'},
        {"Exit to directory...G", 'G'},
        {"Immediate exit......ESC", kKeyEsc}}},
      {"Help", 'H', {{"Help................F1", kKeyF1}}},
  };
  std::vector<Title> built;
  // The title array ends at a title whose text is null.
  for (const MenuTitle* title = BrowserMenu(); title->title != nullptr; ++title) {
    Title pull_down{title->title, title->key, {}};
    // Each item list likewise ends at an item with null text.
    for (const MenuItem* item = title->items; item->text != nullptr; ++item) {
      pull_down.items.push_back({item->text, item->key});
    }
    built.push_back(pull_down);
  }
  // Asserted first so the loop below never indexes past either vector.
  ASSERT_EQ(built.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // Fields are compared one at a time so a failure names the pull-down it came from.
    EXPECT_EQ(built[i].title, expected[i].title);
    EXPECT_EQ(built[i].letter, expected[i].letter) << expected[i].title;
    EXPECT_EQ(built[i].items, expected[i].items) << expected[i].title;
  }
}

}  // namespace
