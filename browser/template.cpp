#include "browser/template.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/ascii.h"
#include "screen/format.h"
#include "search/entry_text.h"
#include "search/tables.h"

namespace {

std::string PadRight(std::string text, size_t length) {
  if (text.size() < length) text.append(length - text.size(), ' ');
  return text;
}

}  // namespace

namespace {

// A format with its "$" turned into "~", upper case, and the first place of each
// variable in it, in order. A list expands one format for every line: it is prepared once.
struct PreparedFormat {
  std::string format;
  std::string text;
  std::vector<std::pair<size_t, size_t>> places;  // position in text, variable
};

constexpr std::array<const char*, 12> kVariables = {"~FF", "~FN", "~FX", "~N8", "~X3", "~DN",
                                                    "~DF", "~CN", "~SZ", "~DT", "~TI", "~AT"};

const PreparedFormat& Prepare(const std::string& format) {
  static PreparedFormat prepared;
  if (prepared.format == format && !prepared.text.empty()) return prepared;
  prepared.format = format;
  prepared.text = format;
  for (char& c : prepared.text) {
    if (c == '$') c = '~';
    c = AsciiUpper(c);
  }
  // The first occurrence of each variable in the format itself; occurrences cannot
  // overlap, since every variable begins with "~" and holds none.
  prepared.places.clear();
  for (size_t v = 0; v < kVariables.size(); ++v) {
    const size_t at = prepared.text.find(kVariables[v]);
    if (at != std::string::npos) prepared.places.emplace_back(at, v);
  }
  std::sort(prepared.places.begin(), prepared.places.end());
  return prepared;
}

// The size as FormatToString's "%8.8ld" writes it: right-aligned in eight places.
std::string SizeDigits(uint64_t size) {
  std::string digits = std::to_string(size);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), ' ');
  return digits;
}

}  // namespace

std::string ExpandLineTemplate(int position, const std::string& format) {
  const PreparedFormat& prepared = Prepare(format);
  const std::string& text = prepared.text;
  EntryNameParts parts;
  const std::string fullForm = BuildEntryName(position, true, &parts);
  const FileEntry& entry = EntryAt(OrderIndex()[position]);

  auto value = [&](size_t variable) -> std::string {
    switch (variable) {
      case 0:
        return PadRight(parts.extension.empty() ? parts.base : parts.base + "." + parts.extension,
                        12);
      case 1:
        return parts.base;
      case 2:
        return parts.extension;
      case 3:
        return PadRight(parts.base, 8);
      case 4:
        return PadRight(parts.extension, 3);
      case 5:
        return parts.directory;
      case 6:
        return PadRight(parts.directory, 80);
      case 7:
        return fullForm;
      case 8:
        return SizeDigits(entry.size);
      case 9:
        return FormatDosDate(entry.date, 8);
      case 10:
        return FormatDosTime(entry.time, 8);
      default:
        return AttributeText(entry.attributes);
    }
  };

  std::string expanded;
  expanded.reserve(text.size() + 96);
  size_t done = 0;
  for (auto [at, variable] : prepared.places) {
    expanded.append(text, done, at - done);
    expanded += value(variable);
    done = at + 3;
  }
  expanded.append(text, done, std::string::npos);
  return expanded;
}
