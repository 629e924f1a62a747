/*
 * Builds the Browser's menu bar from the command table: each pull-down collects the commands that
 * name it, in order of place, and OpenMenu shows the bar and hands the chosen item's key back to
 * the key loop.
 */
#include "browser/browser_menu.h"

#include <vector>

#include "browser/browser_state.h"
#include "browser/command_table.h"
#include "config/config.h"

namespace {

struct PullDownTitle {
  const char* title;
  int letter;  // the upper-case letter that opens the pull-down
};

// In PullDown order, from kMenuFile.
constexpr PullDownTitle kPullDownTitles[kPullDownCount] = {
    {"File", 'F'}, {"Print", 'P'}, {"Tagged", 'T'}, {"Misc", 'M'}, {"Exit", 'E'}, {"Help", 'H'},
};

// The items of one pull-down in the order of their places, closed by a null text.
std::vector<MenuItem> PullDownItems(int pull_down) {
  std::vector<MenuItem> items;
  // Places count from 1 and the scan stops at the first place no command claims, so a gap in the
  // numbering hides the later items; when two rows claim one place, the later row wins.
  for (int place = 1;; ++place) {
    const BrowserCommand* found = nullptr;
    for (int i = 0; i < kCommandCount; ++i) {
      for (const MenuPlace& at : kCommandTable[i].item.places) {
        if (at.pullDown == pull_down && at.place == place) found = &kCommandTable[i];
      }
    }
    if (found == nullptr) break;
    items.push_back({found->item.text, found->key});
  }
  items.push_back({nullptr, 0});
  return items;
}

}  // namespace

MenuTitle* BrowserMenu() {
  static std::vector<MenuItem> items[kPullDownCount];
  static MenuTitle titles[kPullDownCount + 1] = {};
  // Built only on the first call, while the first title is still null; the item vectors are
  // static, so the data() pointers kept in the titles stay valid.
  if (titles[0].title == nullptr) {
    for (int i = 0; i < kPullDownCount; ++i) {
      items[i] = PullDownItems(kMenuFile + i);
      titles[i] = {kPullDownTitles[i].title, kPullDownTitles[i].letter, 0, 0, items[i].data()};
    }
  }
  return titles;
}

CommandEnd OpenMenu(int) {
  const MenuItem* chosen =
      MenuBar(BrowserMenu(), ConfigWord(kCfgMenuColour), ConfigWord(kCfgMenuHighlightColour));
  // The chosen key becomes pendingKey, which NextKey returns before reading the keyboard, so it
  // runs as if typed.
  if (chosen != nullptr) gBrowserRun.pendingKey = chosen->key;
  return CommandEnd::kStatus;
}
