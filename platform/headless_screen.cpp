/*
 * Implements a video back end with no display and a scripted keyboard, all of whose state lives in
 * the one global `machine`. HeadlessStart resets that state and installs kHeadlessBackEnd, whose
 * callbacks report the monitor size and adapter, allow growth only when asked, and draw nothing.
 * Keys pushed as KeyCodes or terminal bytes are queued as batches by AppendBatch, and FetchKeys
 * later moves them into the keyboard queue with KeyboardPush. The screen readers take video memory
 * through Cell, sized by the BIOS's rows and columns rather than the monitor's.
 */
#include "platform/headless_screen.h"

#include <deque>

#include "platform/cp437.h"
#include "platform/terminal_keys.h"

namespace {

struct HeadlessMachine {
  int rows = 25;
  int columns = 80;
  VideoAdapter adapter = VideoAdapter::kVga;
  bool allow_grow = false;
  std::deque<std::vector<BiosKeystroke>> batches;
  bool front_typed = false;  // the first batch is typed at once
  std::function<void()> watcher;
};
HeadlessMachine machine;

BiosKeystroke KeystrokeOf(int code) {
  // 10Ah and 139h carry the Ctrl shift state and their own character; any other code from 100h up
  // is a scan code with ASCII 0, so 14Dh gives scan code 4Dh.
  if (code == 0x10A) return {0x0A, 0x1C, kShiftCtrl};
  if (code == 0x139) return {0x20, 0x39, kShiftCtrl};
  if (code >= 0x100) return {0, static_cast<uint8_t>(code - 0x100), 0};
  uint8_t ascii = static_cast<uint8_t>(code);
  // A character code gets its scan code from ScanCodeOfChar and no shift state.
  return {ascii, ScanCodeOfChar(ascii), 0};
}

void AppendBatch(std::vector<BiosKeystroke> batch) {
  // An empty batch is dropped, so it can never hold up the batches behind it.
  if (batch.empty()) return;
  // A batch that becomes the front of an empty queue counts as typed, so a poll sees it at once.
  if (machine.batches.empty()) machine.front_typed = true;
  machine.batches.push_back(std::move(batch));
}

VideoAdapter Adapter() {
  return machine.adapter;
}

void Measure(int* rows, int* columns) {
  *rows = machine.rows;
  *columns = machine.columns;
}

bool Grow(int rows) {
  if (!machine.allow_grow) return false;
  machine.rows = rows;
  return true;
}

void Open() {}

void Close() {}

void Present(const uint8_t*, const VideoBiosState&, bool) {}

// A wait for a key (the program has none waiting) types the next key of the script; a
// poll sees the rest of a batch that is being typed, and the first batch at once.
bool FetchKeys(int timeout_ms) {
  bool waiting = timeout_ms != 0;
  // The watcher runs before any key is typed, even when the script is used up.
  if (waiting && machine.watcher) machine.watcher();
  if (machine.batches.empty()) return false;
  std::vector<BiosKeystroke>& front = machine.batches.front();
  // A wait types exactly one key and marks the batch typed: for {Right, x, Enter} a wait pushes
  // Right, then the next poll pushes x and Enter.
  if (waiting) {
    KeyboardPush(front.front());
    front.erase(front.begin());
    machine.front_typed = true;
  } else if (machine.front_typed) {
    for (const BiosKeystroke& key : front) KeyboardPush(key);
    front.clear();
  }
  // The next batch becomes the front untyped, so polls cannot reach it until a wait types its
  // first key.
  if (front.empty()) {
    machine.batches.pop_front();
    machine.front_typed = false;
  }
  return true;
}

const uint8_t* Cell(int row, int column) {
  // Each cell is two bytes, character then attribute, in rows of the BIOS's columns: row 3, column
  // 5 of 80 columns is at offset (3*80+5)*2 = 490.
  return VideoMemory() + (row * VideoBios().columns + column) * 2;
}

// The headless monitor shows video memory only: it has no console screen of its own.
void ClearConsole() {}

std::string Usable() {
  return {};
}

}  // namespace

const VideoBackEnd kHeadlessBackEnd = {
    "headless", 0, Adapter, Measure, Grow, Open, Close, ClearConsole, Present, FetchKeys, Usable,
};

void HeadlessStart(int monitor_rows, VideoAdapter adapter, int monitor_columns) {
  // Clears any keys, watcher and grow permission left by an earlier test.
  machine = HeadlessMachine{};
  machine.rows = monitor_rows;
  machine.columns = monitor_columns;
  machine.adapter = adapter;
  VideoUseBackEnd(&kHeadlessBackEnd);
}

void HeadlessResizeMonitor(int rows) {
  machine.rows = rows;
}

void HeadlessResizeMonitor(int rows, int columns) {
  machine.rows = rows;
  machine.columns = columns;
}

void HeadlessAllowGrow(bool allow) {
  machine.allow_grow = allow;
}

void HeadlessPushKeys(const std::vector<int>& codes) {
  std::vector<BiosKeystroke> batch;
  for (int code : codes) batch.push_back(KeystrokeOf(code));
  AppendBatch(std::move(batch));
}

void HeadlessTypeBytes(const std::string& bytes) {
  std::vector<BiosKeystroke> batch;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  while (at < bytes.size()) {
    BiosKeystroke key;
    size_t used = 0;
    KeyDecode result = DecodeTerminalKey(data + at, bytes.size() - at, true, &key, &used);
    if (result == KeyDecode::kKey) batch.push_back(key);
    // Bytes that decode to no key are dropped, and a decode that consumes nothing still advances
    // one byte so the loop always ends.
    at += used == 0 ? 1 : used;
  }
  AppendBatch(std::move(batch));
}

void HeadlessOnKeyWait(std::function<void()> watcher) {
  machine.watcher = std::move(watcher);
}

int HeadlessKeysLeft() {
  size_t count = 0;
  // Counts every queued batch, including what is left of a partly typed front batch.
  for (const auto& batch : machine.batches) count += batch.size();
  return static_cast<int>(count);
}

std::string HeadlessRow(int row) {
  std::string text;
  for (int column = 0; column < VideoBios().columns; ++column) {
    // The raw code page 437 bytes, not converted to UTF-8.
    text.push_back(static_cast<char>(Cell(row, column)[0]));
  }
  return text;
}

uint8_t HeadlessChar(int row, int column) {
  return Cell(row, column)[0];
}

uint8_t HeadlessAttr(int row, int column) {
  return Cell(row, column)[1];
}

std::string HeadlessScreenText(bool attributes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  const int rows = VideoBios().rows;
  const int columns = VideoBios().columns;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      AppendUtf8(&text, Cp437Glyph(Cell(row, column)[0]));
    }
    text.push_back('\n');
    if (!attributes) continue;
    for (int column = 0; column < columns; ++column) {
      uint8_t attr = Cell(row, column)[1];
      // High nibble first: attribute 1Eh gives "1E".
      text.push_back(kHex[attr >> 4]);
      text.push_back(kHex[attr & 15]);
    }
    text.push_back('\n');
  }
  return text;
}
