/*
 * Text forms of one table entry for the list: its name, reached through an order position, and its
 * DOS date, time and attribute bits, each cut to the width the caller gives.
 */
#include "search/entry_text.h"

#include <algorithm>
#include <cstring>

#include "config/config.h"
#include "platform/dos_types.h"
#include "screen/format.h"
#include "search/tables.h"

std::string BuildEntryName(int position, bool full, EntryNameParts* parts) {
  const int entry = OrderIndex()[position];
  const std::string directory = EntryDirectory(entry);
  const std::string name = EntryName(entry);
  const bool member = EntryAt(entry).attributes & kAttrMember;
  const size_t dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (parts) *parts = {directory, base, extension};
  // The full form joins directory and name, with an archive member's name in parentheses; the
  // short form is an aligned column of base padded to 8 and extension to 3, then the directory.
  if (full || ConfigWord(kCfgListView) == 0) {
    std::string text;
    text.reserve(directory.size() + name.size() + 2);
    text = directory;
    if (member) text += '(';
    text += name;
    if (member) text += ')';
    return text;
  }
  return FormatToString("%c%-8s %-3s%c %s", member ? '(' : ' ', base, extension, member ? ')' : ' ',
                        directory);
}

std::string FormatDosDate(uint16_t date, int width) {
  int order = ConfigWord(kCfgDateOrder);
  // An order outside 0 to 2 is set back to 0 in the configuration itself, not only for this call.
  if (order < 0 || order > 2) {
    SetConfigWord(kCfgDateOrder, 0);
    order = 0;
  }
  const int month = DosDateMonth(date), day = DosDateDay(date);
  // The top seven bits count years from 1980; adding 80 and wrapping past 99 gives two digits,
  // e.g. field 45 is 2025 and prints 25.
  int year = (date >> 9) + 80;
  if (year > 99) year -= 100;
  std::string text = order == 0   ? FormatToString("%02d/%02d/%02d", month, day, year)
                     : order == 1 ? FormatToString("%02d/%02d/%02d", day, month, year)
                                  : FormatToString("%02d/%02d/%02d", year, month, day);
  // Width is clamped to 0 to 8, so a width of 5 with order 0 keeps only MM/DD.
  text.resize(std::min<size_t>(text.size(), static_cast<size_t>(std::clamp(width, 0, 8))));
  return text;
}

std::string FormatDosTime(uint16_t time, int width) {
  // The fourth field is always written as 00; a width of 11 keeps all four fields.
  std::string text = FormatToString("%02d:%02d:%02d:%02d", DosTimeHours(time), DosTimeMinutes(time),
                                    DosTimeSeconds(time), 0);
  text.resize(std::min<size_t>(text.size(), static_cast<size_t>(std::clamp(width, 0, 11))));
  return text;
}

std::string AttributeText(uint8_t attributes) {
  // One fixed column per bit, in R, H, S, A order; a bit that is not set leaves its '-'.
  std::string text = "----";
  if (attributes & kAttrReadOnly) text[0] = 'R';
  if (attributes & kAttrHidden) text[1] = 'H';
  if (attributes & kAttrSystem) text[2] = 'S';
  if (attributes & kAttrArchive) text[3] = 'A';
  return text;
}
