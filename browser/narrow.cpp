// Narrowing the list as the user types (F3). The filter field stands on the bottom row in
// place of the key help; each key that changes its words narrows the list again at once,
// from what the words before kept when the new ones can only keep less.
#include "browser/narrow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "browser/browser_state.h"
#include "browser/browser_view.h"
#include "browser/commands.h"
#include "browser/filter_words.h"
#include "config/config.h"
#include "output/entry_text.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/video_state.h"
#include "search/sort.h"
#include "search/tables.h"

namespace {

constexpr int kPromptColumn = 12;
constexpr const char* kPrompt = "FILTER: ";
constexpr int kFieldColumn = 20;
constexpr int kFieldLength = 128;
constexpr int kFieldAttr = 0x70;

struct Narrowing {
  std::string text;
  std::vector<std::string> words;
  std::vector<OrderSlot> whole;        // the whole list's OrderIndex, taken aside
  std::vector<uint32_t> wholeEntries;  // the same entry numbers, for NarrowEntries
  std::vector<uint32_t> kept;          // the entries shown, in whole-list order
  std::vector<uint8_t> shown;          // by entry number: 1 when kept
  EntryTexts texts;                    // by entry number, made when narrowing starts
};
Narrowing narrowing;

// The field reaches the frame's right corner (59 cells on 80 columns).
int FieldWidth() {
  return gVideoState.columns - 1 - kFieldColumn;
}

// Takes the whole list aside with the texts of its entries.
void StartNarrowing() {
  const int count = Tables().storedCount;
  const OrderSlot* order = OrderIndex();
  narrowing.whole.assign(order, order + count);
  narrowing.wholeEntries.assign(order, order + count);
  const int last = count == 0 ? -1 : *std::max_element(order, order + count);
  narrowing.texts = EntryTexts{};
  std::string text;
  for (int entry = 0; entry <= last; ++entry) {
    text.clear();
    AppendEntryFullForm(entry, &text);
    AddEntryText(&narrowing.texts, text);
  }
  narrowing.shown.assign(static_cast<size_t>(last + 1), 0);
}

// The kept entries first, in whole-list order, the others after them; the table's count
// and the tagged totals become those of the kept entries.
void ShowKept() {
  std::fill(narrowing.shown.begin(), narrowing.shown.end(), 0);
  OrderSlot* order = OrderIndex();
  size_t at = 0;
  for (uint32_t entry : narrowing.kept) {
    narrowing.shown[entry] = 1;
    order[at++] = entry;
  }
  for (OrderSlot entry : narrowing.whole) {
    if (!narrowing.shown[entry]) order[at++] = entry;
  }
  NarrowTable(static_cast<int>(narrowing.kept.size()));
  CountTags();
}

}  // namespace

bool ListNarrowed() {
  return TableNarrowed();
}

const std::string& NarrowText() {
  if (!ListNarrowed()) narrowing.text.clear();
  return narrowing.text;
}

void NarrowList(const std::string& text) {
  std::vector<std::string> words = FilterWords(text);
  if (words.empty()) {
    WidenList();
    return;
  }
  const bool was = ListNarrowed();
  if (was && words == narrowing.words) {
    narrowing.text = text;
    return;
  }
  if (!was) StartNarrowing();
  const std::vector<uint32_t>& from =
      was && NarrowsFurther(narrowing.words, words) ? narrowing.kept : narrowing.wholeEntries;
  std::vector<uint32_t> kept;
  NarrowEntries(narrowing.texts, words, from.data(), from.size(), &kept);
  narrowing.kept = std::move(kept);
  narrowing.words = std::move(words);
  narrowing.text = text;
  ShowKept();
}

void WidenList() {
  if (ListNarrowed()) {
    std::copy(narrowing.whole.begin(), narrowing.whole.end(), OrderIndex());
    WidenTable();
    CountTags();
  }
  narrowing = Narrowing{};
}

void SortWholeList() {
  if (!ListNarrowed()) {
    SortEntries();
    return;
  }
  std::copy(narrowing.whole.begin(), narrowing.whole.end(), OrderIndex());
  WidenTable();
  SortEntries();
  const OrderSlot* order = OrderIndex();
  const int count = Tables().storedCount;
  narrowing.whole.assign(order, order + count);
  narrowing.wholeEntries.assign(order, order + count);
  narrowing.kept.clear();
  for (uint32_t entry : narrowing.wholeEntries) {
    if (narrowing.shown[entry]) narrowing.kept.push_back(entry);
  }
  ShowKept();
}

int PositionOfEntry(int entry) {
  const int count = Tables().storedCount;
  const OrderSlot* order = OrderIndex();
  for (int p = 0; p < count; ++p) {
    if (static_cast<int>(order[p]) == entry) return p;
  }
  return -1;
}

namespace {

// The bar on the entry when the list shows it, else on the first entry; on the same row
// when the page allows, and the page never ends early while entries follow.
void PlaceBar(int entry) {
  BrowserRun& run = gBrowserRun;
  const int count = Tables().storedCount;
  int position = entry >= 0 ? PositionOfEntry(entry) : -1;
  if (position < 0) position = 0;
  if (count == 0) {
    run.top = 1;
    run.cursorRow = 1;
    return;
  }
  int top = position + 2 - std::clamp(run.cursorRow, 1, run.listRows);
  top = std::min(top, count - run.listRows + 1);
  top = std::max(top, 1);
  run.top = top;
  run.cursorRow = position + 2 - top;
}

int EntryUnderBar() {
  return Tables().storedCount > 0 ? OrderIndex()[CursorPosition()] : -1;
}

std::string FieldText(const char* buffer) {
  std::string text(buffer, strnlen(buffer, kFieldLength));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

CommandEnd FilterList(int) {
  BrowserRun& run = gBrowserRun;
  char buffer[kFieldLength + 1] = {};
  const std::string before = NarrowText();
  std::memcpy(buffer, before.c_str(), std::min(before.size(), size_t{kFieldLength}));
  // The entry the user put the bar on: while the words change, the bar stays on it when
  // the list shows it (else goes to the first entry), and widening brings it back there.
  const int barEntry = EntryUnderBar();

  PutString(run.lastRow, kPromptColumn, ConfigWord(kCfgFrameTextColour), kPrompt,
            static_cast<int>(std::strlen(kPrompt)));
  LineEdit edit;
  StartLineEdit(&edit, run.lastRow, kFieldColumn, buffer, kFieldLength, kFieldAttr, FieldWidth());
  // the text the list is narrowed by is edited on from its end
  if (!before.empty()) LineEditKey(&edit, kKeyEnd);
  std::string shownText = before;
  for (;;) {
    SetCursorShape(edit.insert ? 9 : 1);
    const KeyCode key = ReadKey();
    if (LineEditKey(&edit, key)) {
      const std::string text = FieldText(buffer);
      if (text == shownText) continue;
      NarrowList(text);
      shownText = text;
      PlaceBar(barEntry);
      RedrawList(true);
      RefreshStatus();
      DrawHeaderCounts();
      ShowLineEdit(edit);
      continue;
    }
    const bool noWords = FilterWords(FieldText(buffer)).empty();
    const bool widen = key == kKeyEsc || (noWords && (key == kKeyEnter || key == kKeyF3));
    if (widen) {
      WidenList();
      PlaceBar(barEntry);
      break;
    }
    // Keeping the narrowed list gives the keys back to the Browser: there must be an
    // entry to act on.
    if (Tables().storedCount == 0) continue;
    if (key == kKeyEnter || key == kKeyF3) break;
    if (key == kKeyUp || key == kKeyDown || key == kKeyPgUp || key == kKeyPgDn) {
      run.pendingKey = key;
      break;
    }
  }
  EndLineEdit(&edit);
  DrawHeaderCounts();
  return CommandEnd::kRedrawKeepRow;
}
