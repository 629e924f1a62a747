#include "search/sort.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "search/tables.h"

void (*gSpinnerOutput)(int row, int column, char c) = nullptr;

namespace {

SortState sortState;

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
  if (++sortState.comparisons <= kSpinnerEvery) return;
  sortState.comparisons = 0;
  static constexpr char kSpinner[] = {'|', '/', '-', '\\'};
  if (gSpinnerOutput) {
    const bool fixed = gSort.spinnerColumn == 0;
    gSpinnerOutput(fixed ? 7 : gSort.spinnerRow, fixed ? 44 : gSort.spinnerColumn,
                   kSpinner[gSort.spinnerStep]);
  }
  sortState.spinnerStep = (sortState.spinnerStep + 1) % 4;
}

// Whether the order is reversed: the tag key and the duplicate finder's keep one order.
bool Descending() {
  return gSort.order == 'D' && gSort.key != 'T' && gSort.key != 'X' && gSort.key != 'Z';
}

// The comparison without the spinner's count.
int FullCompare(int a, int b) {
  const FileEntry& ea = EntryAt(a);
  const FileEntry& eb = EntryAt(b);
  int result = 0;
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
      result =
          ea.flags != eb.flags ? eb.flags - ea.flags : CompareTexts(EntryName(a), EntryName(b));
      break;
    case 'Z':
      result = CompareTexts(EntryName(a), EntryName(b));
      if (result == 0) result = Compare(ea.size, eb.size);
      break;
    default:
      return 0;
  }
  return Descending() ? -result : result;
}

// The first eight bytes of a text as one number that orders as the bytes do (unsigned,
// the text's end below every character).
uint64_t Prefix(const char* text, int bytes = 8) {
  uint64_t value = 0;
  int i = 0;
  for (; i < bytes && text[i] != 0; ++i) value = value << 8 | static_cast<uint8_t>(text[i]);
  return i == 0 ? 0 : value << (8 * (8 - i));
}

// A sort item: a number that orders the entries as the full comparison does wherever
// two numbers differ; equal numbers leave the order to the full comparison.
struct SortItem {
  uint64_t key;
  OrderSlot entry;
};

// The rank of every directory string in byte order (equal strings share a rank).
std::vector<uint32_t> DirectoryRanks() {
  const int count = Tables().lastDirectory + 1;
  std::vector<uint32_t> indexes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) indexes[i] = static_cast<uint32_t>(i);
  std::sort(indexes.begin(), indexes.end(), [](uint32_t a, uint32_t b) {
    return std::strcmp(DirectoryString(static_cast<int>(a)), DirectoryString(static_cast<int>(b))) <
           0;
  });
  std::vector<uint32_t> ranks(static_cast<size_t>(count));
  uint32_t rank = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && std::strcmp(DirectoryString(static_cast<int>(indexes[i - 1])),
                             DirectoryString(static_cast<int>(indexes[i]))) != 0) {
      ++rank;
    }
    ranks[indexes[i]] = rank;
  }
  return ranks;
}

uint64_t KeyOf(int entry, const std::vector<uint32_t>& ranks) {
  const FileEntry& e = EntryAt(entry);
  switch (gSort.key) {
    case 'N':
    case 'Z':
      return Prefix(EntryName(entry));
    case 'E': {
      // the extension's first four bytes, then the name's when the extension ends
      // within them (its end is part of the number)
      const char* extension = Extension(EntryName(entry));
      const uint64_t high = Prefix(extension, 4);
      const uint64_t low = std::strlen(extension) <= 3 ? Prefix(EntryName(entry), 4) >> 32 : 0;
      return high | low;
    }
    case 'D':
      return static_cast<uint64_t>(e.date) << 16 | e.time;
    case 'S':
      return e.size;
    case 'P':
      return ranks[Tables().names[entry].directory];
    case 'T':
    case 'X':
      return static_cast<uint64_t>(0xFF - e.flags) << 56 | Prefix(EntryName(entry), 7) >> 8;
    default:
      return 0;
  }
}

}  // namespace

const SortState& gSort = sortState;

void SetSortKey(char key) {
  sortState.key = key;
}

void SetSortOrder(char order) {
  sortState.order = order;
}

void SetSpinnerPlace(int row, int column) {
  sortState.spinnerRow = row;
  sortState.spinnerColumn = column;
}

void ResetSort() {
  sortState = SortState();
}

int CompareEntries(int a, int b) {
  TurnSpinner();
  return FullCompare(a, b);
}

void SortEntries() {
  OrderSlot* order = OrderIndex();
  const int stored = Tables().storedCount;
  if (stored < 2) return;
  const std::vector<uint32_t> ranks = gSort.key == 'P' ? DirectoryRanks() : std::vector<uint32_t>{};
  std::vector<SortItem> items(static_cast<size_t>(stored));
  for (int p = 0; p < stored; ++p) items[p] = {KeyOf(order[p], ranks), order[p]};
  const bool descending = Descending();
  std::sort(items.begin(), items.end(), [descending](const SortItem& a, const SortItem& b) {
    TurnSpinner();
    if (a.key != b.key) return descending ? b.key < a.key : a.key < b.key;
    return FullCompare(a.entry, b.entry) < 0;
  });
  for (int p = 0; p < stored; ++p) order[p] = items[p].entry;
}
