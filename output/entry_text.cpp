/*
 * Builds the texts of one listed entry: its name in full or column form, its date, time and
 * attribute letters. Entries are reached through OrderIndex and EntryAt, and the configuration
 * supplies the list view and date order.
 */
#include "output/entry_text.h"

#include <algorithm>
#include <cstring>

#include "config/config.h"
#include "platform/dos_types.h"
#include "screen/format.h"
#include "search/tables.h"

EntryNameParts SplitEntryName(std::string_view name) {
  // Splits at the last dot: "A.B.TXT" gives base "A.B" and extension "TXT", and a trailing dot
  // gives an empty extension.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

void AppendFullEntryName(int position, std::string* text) {
  AppendEntryFullForm(OrderIndex()[position], text);
}

void AppendEntryFullForm(int entry, std::string* text) {
  const bool member = EntryAt(entry).attributes & kAttrMember;
  text->append(EntryDirectory(entry));
  if (member) text->push_back('(');
  text->append(EntryName(entry));
  if (member) text->push_back(')');
}

std::string BuildEntryName(int position, bool full) {
  std::string text;
  // List view 0 also uses the full form.
  if (full || ConfigWord(kCfgListView) == 0) {
    AppendFullEntryName(position, &text);
    return text;
  }
  const int entry = OrderIndex()[position];
  const bool member = EntryAt(entry).attributes & kAttrMember;
  const EntryNameParts parts = SplitEntryName(EntryName(entry));
  // %-8s and %-3s pad but never cut, so a long name pushes the directory to the right.
  return FormatToString("%c%-8s %-3s%c %s", member ? '(' : ' ', parts.base, parts.extension,
                        member ? ')' : ' ', EntryDirectory(entry));
}

namespace {

// A value as "%02d" writes it (a year past 2099 has three digits).
void AppendTwoDigits(std::string* text, int value) {
  // A negative or three-digit value is written whole, as %02d writes it.
  if (value < 0 || value > 99) {
    *text += std::to_string(value);
    return;
  }
  text->push_back(static_cast<char>('0' + value / 10));
  text->push_back(static_cast<char>('0' + value % 10));
}

// "AA<separator>BB<separator>CC", as "%02d<separator>%02d<separator>%02d" writes it.
std::string ThreeFields(int first, int second, int third, char separator) {
  std::string text;
  // Room for three three-digit fields and two separators.
  text.reserve(11);
  AppendTwoDigits(&text, first);
  text.push_back(separator);
  AppendTwoDigits(&text, second);
  text.push_back(separator);
  AppendTwoDigits(&text, third);
  return text;
}

}  // namespace

std::string FormatDosDate(uint16_t date, int width) {
  int order = ConfigWord(kCfgDateOrder);
  if (order < 0 || order > 2) order = 0;
  const int month = DosDateMonth(date), day = DosDateDay(date);
  // The year field counts from 1980. Field 13 gives 93; field 127 gives 207, then 107, written
  // with three digits.
  int year = (date >> 9) + 80;
  if (year > 99) year -= 100;
  std::string text = order == 0   ? ThreeFields(month, day, year, '/')
                     : order == 1 ? ThreeFields(day, month, year, '/')
                                  : ThreeFields(year, month, day, '/');
  // Width is clamped to 0 to 8 and the text never grows: width 5 turns 03/09/93 into 03/09.
  text.resize(std::min<size_t>(text.size(), static_cast<size_t>(std::clamp(width, 0, 8))));
  return text;
}

std::string FormatDosTime(uint16_t time, int width) {
  std::string text =
      ThreeFields(DosTimeHours(time), DosTimeMinutes(time), DosTimeSeconds(time), ':') + ":00";
  text.resize(std::min<size_t>(text.size(), static_cast<size_t>(std::clamp(width, 0, 11))));
  return text;
}

std::string AttributeText(uint8_t attributes) {
  // Fixed positions R, H, S, A; each set bit replaces its dash.
  std::string text = "----";
  if (attributes & kAttrReadOnly) text[0] = 'R';
  if (attributes & kAttrHidden) text[1] = 'H';
  if (attributes & kAttrSystem) text[2] = 'S';
  if (attributes & kAttrArchive) text[3] = 'A';
  return text;
}
