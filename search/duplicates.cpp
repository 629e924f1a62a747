/*
 * Sorts the table on key 'N', or 'Z' in mode 2, tags each adjacent pair with equal names (and, in
 * mode 2, equal sizes), then sorts on key 'X' and cuts the table after the leading run of tagged
 * entries. The caller's sort key is restored on both exits.
 */
#include "search/duplicates.h"

#include <cstring>
#include <string>

#include "search/options.h"
#include "search/sort.h"
#include "search/tables.h"

int FindDuplicates(void (*showProgress)(const std::string& line)) {
  const int mode = gSearchOptions.duplicateMode;
  const char savedKey = gSort.key;
  SetSpinnerPlace(-1, 19);
  if (showProgress) showProgress("Searching for dups");
  SetSortKey(mode == 2 ? 'Z' : 'N');
  SortEntries();

  const OrderSlot* order = OrderIndex();
  const int stored = Tables().storedCount;
  int duplicates = 0;
  // Only neighbours in the sorted order are compared, so three files of one name count as two
  // pairs, though all three get tagged.
  for (int i = 0; i + 1 < stored; ++i) {
    FileEntry& a = EntryAt(order[i]);
    FileEntry& b = EntryAt(order[i + 1]);
    if (mode == 2 && a.size != b.size) continue;
    if (std::strcmp(EntryName(order[i]), EntryName(order[i + 1])) != 0) continue;
    ++duplicates;
    // the position of the pair at column 19, after "Searching for dups"
    if (showProgress) showProgress("Searching for dups " + std::to_string(i));
    a.flags = kFlagTagged;
    b.flags = kFlagTagged;
  }
  // With no pair the table keeps every entry, in the name order of the first sort.
  if (duplicates == 0) {
    SetSortKey(savedKey);
    SetSpinnerPlace(-1, 0);
    return 0;
  }

  SetSpinnerPlace(-1, 31);
  if (showProgress) showProgress("Sorting the list..Please wait..");
  SetSortKey('X');
  SortEntries();
  SetSpinnerPlace(-1, 0);

  int kept = 0;
  // This counts tagged entries from the front of the order and clears their flags, so it relies on
  // the 'X' sort putting them first.
  while (kept < stored && EntryAt(order[kept]).flags != 0) {
    EntryAt(order[kept]).flags = 0;
    ++kept;
  }
  ShortenTable(kept);
  SetSortKey(savedKey);
  return duplicates;
}
