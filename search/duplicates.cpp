#include "search/duplicates.h"

#include <cstring>
#include <string>

#include "search/handler.h"
#include "search/options.h"
#include "search/sort.h"
#include "search/tables.h"

namespace {

void ShowProgress(const std::string& text) {
  if (gProgressOutput) gProgressOutput(text);
}

}  // namespace

int FindDuplicates() {
  const int mode = gSearchOptions.duplicateMode;
  const char savedKey = gSort.key;
  gSort.spinnerRow = -1;
  gSort.spinnerColumn = 19;
  ShowProgress("Searching for dups");
  gSort.key = mode == 2 ? 'Z' : 'N';
  SortEntries();

  const OrderSlot* order = OrderIndex();
  const int stored = Tables().storedCount;
  int duplicates = 0;
  for (int i = 0; i + 1 < stored; ++i) {
    FileEntry& a = EntryAt(order[i]);
    FileEntry& b = EntryAt(order[i + 1]);
    if (mode == 2 && a.size != b.size) continue;
    if (std::strcmp(EntryName(order[i]), EntryName(order[i + 1])) != 0) continue;
    ++duplicates;
    // the position of the pair at column 19, after "Searching for dups"
    ShowProgress("Searching for dups " + std::to_string(i));
    a.flags = kFlagTagged;
    b.flags = kFlagTagged;
  }
  if (duplicates == 0) {
    gSort.key = savedKey;
    gSort.spinnerColumn = 0;
    return 0;
  }

  gSort.spinnerColumn = 31;
  ShowProgress("Sorting the list..Please wait..");
  gSort.key = 'X';
  SortEntries();
  gSort.spinnerColumn = 0;

  int kept = 0;
  while (kept < stored && EntryAt(order[kept]).flags != 0) {
    EntryAt(order[kept]).flags = 0;
    ++kept;
  }
  ShortenTable(kept);
  gSort.key = savedKey;
  return duplicates;
}
