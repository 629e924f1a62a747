// The headless back end: video memory only, keys from a script, the screen readable as
// text. Every screen test that needs no real terminal runs on it:
//   HeadlessStart(25);                       // a fresh VGA machine on a 25-row monitor
//   HeadlessPushKeys({0x14D, 'x', 13});      // Right, x, Enter
//   ... run the code under test ...
//   EXPECT_EQ(HeadlessRow(3).substr(0, 5), "HxLLO");
// Keys are pushed in batches. The program waiting for a key types the next key of the
// script; a key poll (KeyWaiting) sees the first batch at once and the rest of a batch
// once its first key was typed, so FlushKeys discards what was typed ahead but never a
// later batch. When the script is used up, reading a key gives Esc.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/video.h"

// Selects the headless back end and resets the machine: a monitor of `monitor_rows`
// rows by `monitor_columns` columns showing `adapter`, blank video memory, no keys.
void HeadlessStart(int monitor_rows = 25, VideoAdapter adapter = VideoAdapter::kVga,
                   int monitor_columns = 80);

// Resizes the monitor, as a user resizes a terminal window (the columns stay, or change
// too).
void HeadlessResizeMonitor(int rows);
void HeadlessResizeMonitor(int rows, int columns);
// Whether the monitor grows when a line mode asks for more rows (default: no).
void HeadlessAllowGrow(bool allow);

// Appends one batch of keys, given as KeyCodes (character codes, 100h + scan code,
// 10Ah for Ctrl+Enter, 139h for Ctrl+Space).
void HeadlessPushKeys(const std::vector<int>& codes);
// Appends one batch of keys given as the bytes a terminal sends for them.
void HeadlessTypeBytes(const std::string& bytes);
// Calls `watcher` each time the program waits for a key (before the next key of the
// script is typed), so a test can look at a dialog while it is shown. Empty to stop.
void HeadlessOnKeyWait(std::function<void()> watcher);

// Keys of the script not yet typed (moved into the keyboard queue).
int HeadlessKeysLeft();

// One screen row as its code page 437 characters, as many as the BIOS's columns.
std::string HeadlessRow(int row);
// One cell's character and attribute.
uint8_t HeadlessChar(int row, int column);
uint8_t HeadlessAttr(int row, int column);
// The whole screen (the BIOS's rows) as UTF-8 text, one line per row; with attributes,
// each row is followed by a line of its attributes in hexadecimal, two digits a cell.
std::string HeadlessScreenText(bool attributes = false);
