#include "search/sort.h"

#include <algorithm>
#include <cstring>

#include "search/tables.h"

SortState gSort;
void (*gSpinnerOutput)(int row, int column, char c) = nullptr;

namespace {

constexpr uint16_t kSpinnerEvery = 500;

// The extension: the text after the last dot, empty when there is none.
const char* Extension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot ? dot + 1 : "";
}

template <typename T>
int Compare(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

int CompareTexts(const char* a, const char* b) {
  return Compare(std::strcmp(a, b), 0);
}

void TurnSpinner() {
  if (++gSort.comparisons <= kSpinnerEvery) return;
  gSort.comparisons = 0;
  static constexpr char kSpinner[] = {'|', '/', '-', '\\'};
  if (gSpinnerOutput) {
    const bool fixed = gSort.spinnerColumn == 0;
    gSpinnerOutput(fixed ? 7 : gSort.spinnerRow, fixed ? 44 : gSort.spinnerColumn,
                   kSpinner[gSort.spinnerStep]);
  }
  gSort.spinnerStep = (gSort.spinnerStep + 1) % 4;
}

}  // namespace

int CompareEntries(int a, int b) {
  TurnSpinner();
  const FileEntry& ea = EntryAt(a);
  const FileEntry& eb = EntryAt(b);
  int result = 0;
  bool ordered = true;
  switch (gSort.key) {
    case 'N':
      result = CompareTexts(EntryName(a), EntryName(b));
      break;
    case 'E':
      result = CompareTexts(Extension(EntryName(a)), Extension(EntryName(b)));
      if (result == 0) result = CompareTexts(EntryName(a), EntryName(b));
      break;
    case 'D':
      result = Compare(ea.date, eb.date);
      if (result == 0) result = Compare(ea.time, eb.time);
      break;
    case 'S':
      result = Compare(ea.size, eb.size);
      break;
    case 'P':
      result = CompareTexts(EntryDirectory(a), EntryDirectory(b));
      break;
    case 'T':
    case 'X':
      ordered = false;
      result =
          ea.flags != eb.flags ? eb.flags - ea.flags : CompareTexts(EntryName(a), EntryName(b));
      break;
    case 'Z':
      ordered = false;
      result = CompareTexts(EntryName(a), EntryName(b));
      if (result == 0) result = Compare(ea.size, eb.size);
      break;
    default:
      return 0;
  }
  return ordered && gSort.order == 'D' ? -result : result;
}

void SortEntries() {
  uint16_t* order = OrderIndex();
  std::sort(order, order + Tables().storedCount,
            [](uint16_t a, uint16_t b) { return CompareEntries(a, b) < 0; });
}
