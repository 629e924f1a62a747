/*
 * Holds the Browser's two global records and the tag operations that keep the tagged count and
 * bytes in step with the entries' tag flags. SetEntryTag changes one entry; the other three walk
 * positions 0 to storedCount-1 through OrderIndex.
 */
#include "browser/browser_state.h"

#include "search/tables.h"

BrowserTotals gBrowser;
BrowserRun gBrowserRun;

void SetEntryTag(int entry, bool tagged) {
  FileEntry& e = EntryAt(entry);
  const bool was = (e.flags & kFlagTagged) != 0;
  // Tagging a tagged entry or untagging an untagged one changes nothing, so no entry is counted
  // twice.
  if (was == tagged) return;
  if (tagged) {
    e.flags |= kFlagTagged;
    ++gBrowser.taggedCount;
    gBrowser.taggedBytes += e.size;
  } else {
    e.flags &= static_cast<uint8_t>(~kFlagTagged);
    --gBrowser.taggedCount;
    gBrowser.taggedBytes -= e.size;
  }
}

// The stored entries are those the OrderIndex lists (after the duplicate finder, not
// the lowest entry numbers).
void ClearAllTags() {
  const int stored = Tables().storedCount;
  const OrderSlot* order = OrderIndex();
  for (int p = 0; p < stored; ++p) EntryAt(order[p]).flags &= static_cast<uint8_t>(~kFlagTagged);
  gBrowser.taggedCount = 0;
  gBrowser.taggedBytes = 0;
}

void TagEveryEntry() {
  const int stored = Tables().storedCount;
  // The totals restart at 0, so entries already tagged are counted once.
  gBrowser.taggedCount = 0;
  gBrowser.taggedBytes = 0;
  const OrderSlot* order = OrderIndex();
  for (int p = 0; p < stored; ++p) {
    FileEntry& e = EntryAt(order[p]);
    e.flags |= kFlagTagged;
    ++gBrowser.taggedCount;
    gBrowser.taggedBytes += e.size;
  }
}

void CountTags() {
  const int stored = Tables().storedCount;
  const OrderSlot* order = OrderIndex();
  gBrowser.taggedCount = 0;
  gBrowser.taggedBytes = 0;
  for (int p = 0; p < stored; ++p) {
    const FileEntry& e = EntryAt(order[p]);
    if (e.flags & kFlagTagged) {
      ++gBrowser.taggedCount;
      gBrowser.taggedBytes += e.size;
    }
  }
}
