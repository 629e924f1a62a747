#include "textsearch/file_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/cp437.h"
#include "platform/files.h"
#include "textsearch/text_finder.h"

namespace {

constexpr size_t kStopCheckBytes = 4u << 20;  // how far a search goes between two questions
constexpr size_t kCachedSliceBytes = 1u << 20;
constexpr size_t kLongSliceBytes = 16u << 20;
constexpr size_t kMaxShownLine = 256;

// Searches the whole file in slices that end at a line end, asking stop every few
// megabytes; calls found(offset, lineEnd, line) per match, lineEnd the offset of the end
// of its line (of its '\n', or size), and goes on after the match's line
// while found returns true. line is the match's line number when countLines asks for it,
// counted by the finder as it goes. A finder whose matches stay within a line gets small
// slices, which stay in the cache. False when stop ended it.
template <typename OnMatch>
bool SearchFile(const MappedFile& file, TextFinder& finder, bool countLines,
                const TextSearchStop& stop, OnMatch found) {
  static const char kEmpty[1] = {0};
  const char* data = file.size() ? file.data() : kEmpty;
  const size_t size = file.size();
  const size_t sliceBytes = finder.StaysWithinLine() ? kCachedSliceBytes : kLongSliceBytes;
  size_t from = 0;
  size_t nextCheck = kStopCheckBytes;  // the caller asked before the file
  unsigned long line = 1;              // the number of the line that holds `from`
  while (true) {
    if (from >= nextCheck) {
      if (stop && stop()) return false;
      nextCheck = from + kStopCheckBytes;
    }
    size_t end = size;
    size_t overlap = 0;  // bytes the next slice takes again, when this one ends within a line
    if (size - from > sliceBytes) {
      // A line longer than a stop's distance is cut where a match of bounded length
      // cannot be missed: the next slice begins early enough to hold any match that
      // crosses the cut. Other finders see whole lines only.
      const bool cut = finder.LongestMatch() < kStopCheckBytes;
      const size_t look =
          cut ? std::min(size - from - sliceBytes, kStopCheckBytes) : size - from - sliceBytes;
      const void* newline = std::memchr(data + from + sliceBytes, '\n', look);
      if (newline) {
        end = static_cast<size_t>(static_cast<const char*>(newline) - data) + 1;
      } else if (cut && from + sliceBytes + look < size) {
        end = from + sliceBytes + look;
        overlap = finder.LongestMatch() ? finder.LongestMatch() - 1 : 0;
      }
    }
    size_t length = 0;
    size_t newlines = 0;
    const size_t at = finder.Find(data, end, from, &length, countLines ? &newlines : nullptr);
    line += newlines;
    if (at == TextFinder::npos) {
      if (end >= size) return true;
      from = end - overlap;  // the overlap holds no line end: no line is counted twice
      continue;
    }
    const void* newline = std::memchr(data + at, '\n', size - at);
    const size_t lineEnd =
        newline ? static_cast<size_t>(static_cast<const char*>(newline) - data) : size;
    if (!found(at, lineEnd, line) || !newline) return true;
    from = lineEnd + 1;
    ++line;
    if (from >= size) return true;
  }
}

bool IsShownAsDot(unsigned char byte) {
  return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

// True when some of the bytes may be shown as '.', read eight at a time: a byte below
// 0x20 or equal to 0x7F in a word sets its high bit in the test (a tab as well).
bool MayHoldDots(const char* begin, const char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  for (; end - begin >= 8; begin += 8) {
    uint64_t word;
    std::memcpy(&word, begin, 8);
    const uint64_t del = word ^ (kOnes * 0x7F);
    if (((word - kOnes * 0x20) & ~word & kHighs) | ((del - kOnes) & ~del & kHighs)) return true;
  }
  for (; begin < end; ++begin) {
    if (IsShownAsDot(static_cast<unsigned char>(*begin))) return true;
  }
  return false;
}

// Appends a line as it is shown: without its CR, control bytes as '.', at most
// kMaxShownLine bytes and then "...".
void AppendShownLine(const char* begin, const char* end, std::string* out) {
  if (end > begin && end[-1] == '\r') --end;
  const size_t shown = std::min(static_cast<size_t>(end - begin), kMaxShownLine);
  const size_t at = out->size();
  out->append(begin, shown);
  if (MayHoldDots(begin, begin + shown)) {
    for (size_t i = at; i < out->size(); ++i) {
      if (IsShownAsDot(static_cast<unsigned char>((*out)[i]))) (*out)[i] = '.';
    }
  }
  if (static_cast<size_t>(end - begin) > kMaxShownLine) out->append("...");
}

// Appends the number as "%8lu: " would write it.
void AppendLineNumber(unsigned long number, std::string* out) {
  char digits[24];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number);
  const size_t count = static_cast<size_t>(digits + sizeof digits - first);
  if (count < 8) out->append(8 - count, ' ');
  out->append(first, count);
  out->append(": ");
}

// One block per file that matched: its name, then each matching line with its number,
// then an empty line. False when stop ended the search.
bool ReportFile(const std::string& dosPath, const MappedFile& file, TextFinder& finder,
                const std::function<void(const std::string&)>& write, const TextSearchStop& stop) {
  if (file.size() == 0) return true;
  const char* data = file.data();
  bool matched = false;
  std::string shown;
  auto found = [&](size_t at, size_t lineEnd, unsigned long line) {
    const void* before = memrchr(data, '\n', at);
    const size_t start =
        before ? static_cast<size_t>(static_cast<const char*>(before) - data) + 1 : 0;
    const char* end = data + lineEnd;
    if (!matched) write(Cp437ToUtf8(dosPath) + "\n");
    matched = true;
    shown.clear();
    AppendLineNumber(line, &shown);
    AppendShownLine(data + start, end, &shown);
    shown.push_back('\n');
    write(shown);
    return true;
  };
  const bool finished = SearchFile(file, finder, true, stop, found);
  if (matched) write("\n");
  return finished;
}

}  // namespace

int FileHoldsText(const MappedFile& file, const std::string& text, const TextSearchStop& stop) {
  auto finder = MakePlainFinder(text);
  bool hit = false;
  const bool finished = SearchFile(file, *finder, false, stop, [&](size_t, size_t, unsigned long) {
    hit = true;
    return false;
  });
  if (!finished) return kTextStopped;
  return hit ? kTextFound : kTextNotFound;
}

bool OpenListedFile(const std::string& dosPath, MappedFile* file) {
  if (file->Open(dosPath)) return true;
  // "ARCHIVE(MEMBER)" stands for the archive; a file of that whole name that cannot be
  // read is not searched in another file's place
  uint8_t attributes = 0;
  if (dosPath.empty() || dosPath.back() != ')' ||
      DosGetAttributes(dosPath.c_str(), &attributes) == kDosOk)
    return false;
  for (size_t open = dosPath.find('('); open != std::string::npos;
       open = dosPath.find('(', open + 1)) {
    if (file->Open(dosPath.substr(0, open))) return true;
  }
  return false;
}

int WriteFindings(const std::string& text, bool regex, const FileList& files,
                  const std::function<void(const std::string&)>& write,
                  const TextSearchStop& stop) {
  std::string error;
  std::unique_ptr<TextFinder> finder =
      regex ? MakeRegexFinder(text, &error) : MakePlainFinder(text);
  if (!finder) {
    write("Invalid regular expression " + text + ": " + error + "\n");
    return kTextUsageError;
  }
  std::string name;
  while (files.next(&name)) {
    if (name.empty()) continue;
    if (stop && stop()) return kTextStopped;
    MappedFile file;
    if (!files.open(name, &file)) continue;
    if (!ReportFile(name, file, *finder, write, stop)) return kTextStopped;
  }
  return 0;
}
