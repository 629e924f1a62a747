#include "output/template.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "output/entry_text.h"
#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/host_spelling.h"
#include "screen/format.h"
#include "search/tables.h"

namespace {

// A format with its "$" turned into "~", upper case, and the first place of each
// variable in it, in order. A list expands one format for every line: it is prepared once.
struct PreparedFormat {
  std::string format;
  std::string text;
  std::vector<std::pair<size_t, size_t>> places;  // position in text, variable
};

constexpr std::array<const char*, 13> kVariables = {"~FF", "~FN", "~FX", "~N8", "~X3", "~DN", "~DF",
                                                    "~CN", "~SZ", "~DT", "~TI", "~AT", "~HP"};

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

// Appends text, then blanks up to length characters from where it began.
void AppendPadded(std::string* line, std::string_view text, size_t length) {
  line->append(text);
  if (text.size() < length) line->append(length - text.size(), ' ');
}

// The size as FormatToString's "%8.8ld" writes it: right-aligned in eight places.
void AppendSize(std::string* line, uint64_t size) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, size).ptr;
  const size_t count = static_cast<size_t>(end - digits);
  if (count < 8) line->append(8 - count, ' ');
  line->append(digits, count);
}

// The host path of the entry (of its archive, for a member): as the host spells it when
// the caller takes host text, else in code page 437.
void AppendHostPath(int index, std::string* line, std::vector<HostTextSpan>* hostText) {
  std::string dosPath = EntryDirectory(index);
  if (!(EntryAt(index).attributes & kAttrMember)) dosPath += EntryName(index);
  std::string host;
  if (!HostSpellingOf(dosPath, &host)) return;
  if (hostText == nullptr) {
    line->append(Utf8ToCp437(host));
    return;
  }
  hostText->push_back({line->size(), host.size()});
  line->append(host);
}

}  // namespace

void AppendLineTemplate(int position, const std::string& format, std::string* line,
                        std::vector<HostTextSpan>* hostText) {
  const PreparedFormat& prepared = Prepare(format);
  const std::string& text = prepared.text;
  const int index = OrderIndex()[position];
  const FileEntry& entry = EntryAt(index);
  const std::string_view directory = EntryDirectory(index);
  const std::string_view name = EntryName(index);
  const EntryNameParts parts = SplitEntryName(name);

  size_t done = 0;
  for (auto [at, variable] : prepared.places) {
    line->append(text, done, at - done);
    done = at + 3;
    switch (variable) {
      case 0:
        AppendPadded(line, parts.extension.empty() ? parts.base : name, 12);
        break;
      case 1:
        line->append(parts.base);
        break;
      case 2:
        line->append(parts.extension);
        break;
      case 3:
        AppendPadded(line, parts.base, 8);
        break;
      case 4:
        AppendPadded(line, parts.extension, 3);
        break;
      case 5:
        line->append(directory);
        break;
      case 6:
        AppendPadded(line, directory, 80);
        break;
      case 7:
        AppendFullEntryName(position, line);
        break;
      case 8:
        AppendSize(line, entry.size);
        break;
      case 9:
        line->append(FormatDosDate(entry.date, 8));
        break;
      case 10:
        line->append(FormatDosTime(entry.time, 8));
        break;
      case 11:
        line->append(AttributeText(entry.attributes));
        break;
      default:
        AppendHostPath(index, line, hostText);
        break;
    }
  }
  line->append(text, done, std::string::npos);
}

std::string ExpandLineTemplate(int position, const std::string& format) {
  std::string line;
  AppendLineTemplate(position, format, &line);
  return line;
}
