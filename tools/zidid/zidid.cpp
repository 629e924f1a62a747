// ZIDID.COM, the outside text searcher.
//
//   zidid.com -e TEXT FILE       exit code 1 when TEXT is in FILE, 0 when it is not
//   zidid.com -flox TEXT @LIST   every file named in LIST: findings to zidid.out
//   zidid.com -floxr REGEX @LIST the same with a PCRE2 regular expression
//
// Plain text is found without regard to ASCII case; a regular expression is taken as
// PCRE2 writes it ((?i) makes it caseless). Files are searched as bytes, so binary files
// work too. Esc pressed while it runs ends it with exit code 27. FILE and the lines of
// LIST are DOS paths (a host path is taken as well); a line naming an archive member,
// C:\DL\TOOLS.ZIP(README.TXT), searches the archive file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "escape_key.h"
#include "mapped_file.h"
#include "platform/host_paths.h"
#include "text_finder.h"

namespace {

constexpr int kNotFound = 0;
constexpr int kFound = 1;
constexpr int kUsage = 2;
constexpr int kStopped = 27;
constexpr size_t kEscapeCheckBytes = 16u << 20;  // look at the keyboard every 16 MB
constexpr size_t kCachedSliceBytes = 1u << 20;
constexpr size_t kMaxShownLine = 256;

bool LooksLikeDosPath(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The host file a DOS path (in code page 437) names; an archive member's form names its
// archive, recognised as the longest existing file before a "(" of a line ending in ")".
std::string HostFileOf(const std::string& dosPath) {
  std::string host;
  if (!LooksLikeDosPath(dosPath)) return dosPath;
  MappedFile probe;
  if (HostPathOf(dosPath, &host) && probe.Open(host)) return host;
  if (!dosPath.empty() && dosPath.back() == ')') {
    for (size_t open = dosPath.find('('); open != std::string::npos;
         open = dosPath.find('(', open + 1)) {
      std::string archive;
      MappedFile file;
      if (HostPathOf(dosPath.substr(0, open), &archive) && file.Open(archive)) return archive;
    }
  }
  return host.empty() ? dosPath : host;
}

// Searches the whole file in slices that end at a line end, looking for Esc every 16 MB;
// calls found(offset, line) per match and goes on after the match's line while found
// returns true. line is the match's line number when countLines asks for it, counted by
// the finder as it goes. A finder whose matches stay within a line gets small slices,
// which stay in the cache. False when Esc stopped it.
template <typename OnMatch>
bool SearchFile(const MappedFile& file, TextFinder& finder, bool countLines, OnMatch found) {
  static const char kEmpty[1] = {0};
  const char* data = file.size() ? file.data() : kEmpty;
  const size_t size = file.size();
  const size_t sliceBytes = finder.StaysWithinLine() ? kCachedSliceBytes : kEscapeCheckBytes;
  size_t from = 0;
  size_t nextCheck = 0;
  unsigned long line = 1;  // the number of the line that holds `from`
  while (true) {
    if (from >= nextCheck) {
      if (EscapePressed()) return false;
      nextCheck = from + kEscapeCheckBytes;
    }
    size_t end = size;
    if (size - from > sliceBytes) {
      const void* newline = std::memchr(data + from + sliceBytes, '\n', size - from - sliceBytes);
      if (newline) end = static_cast<size_t>(static_cast<const char*>(newline) - data) + 1;
    }
    size_t length = 0;
    size_t newlines = 0;
    const size_t at = finder.Find(data, end, from, &length, countLines ? &newlines : nullptr);
    line += newlines;
    if (at == TextFinder::npos) {
      if (end >= size) return true;
      from = end;
      continue;
    }
    if (!found(at, line)) return true;
    const void* lineEnd = std::memchr(data + at, '\n', size - at);
    if (!lineEnd) return true;
    from = static_cast<size_t>(static_cast<const char*>(lineEnd) - data) + 1;
    ++line;
    if (from >= size) return true;
  }
}

int SearchOne(const std::string& text, const std::string& path) {
  MappedFile file;
  if (!file.Open(HostFileOf(path))) return kNotFound;
  auto finder = MakePlainFinder(text);
  bool hit = false;
  if (!SearchFile(file, *finder, false, [&](size_t, unsigned long) {
        hit = true;
        return false;
      })) {
    return kStopped;
  }
  return hit ? kFound : kNotFound;
}

std::string ShownLine(const char* begin, const char* end) {
  if (end > begin && end[-1] == '\r') --end;
  std::string line;
  for (const char* p = begin; p < end && line.size() < kMaxShownLine; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    line.push_back(c < 0x20 && c != '\t' ? '.' : c == 0x7F ? '.' : static_cast<char>(c));
  }
  if (static_cast<size_t>(end - begin) > kMaxShownLine) line += "...";
  return line;
}

// One block per file that matched: its path, then each matching line with its number,
// then an empty line. False when Esc stopped the search.
bool ReportFile(const std::string& dosPath, TextFinder& finder, FILE* out) {
  MappedFile file;
  if (!file.Open(HostFileOf(dosPath)) || file.size() == 0) return true;
  const char* data = file.data();
  bool matched = false;
  auto found = [&](size_t at, unsigned long line) {
    const void* before = memrchr(data, '\n', at);
    const size_t start =
        before ? static_cast<size_t>(static_cast<const char*>(before) - data) + 1 : 0;
    const void* newline = std::memchr(data + at, '\n', file.size() - at);
    const char* end = newline ? static_cast<const char*>(newline) : data + file.size();
    if (!matched) std::fprintf(out, "%s\n", Cp437ToUtf8(dosPath).c_str());
    matched = true;
    std::fprintf(out, "%8lu: %s\n", line, ShownLine(data + start, end).c_str());
    return true;
  };
  const bool finished = SearchFile(file, finder, true, found);
  if (matched) std::fputc('\n', out);
  return finished;
}

int SearchList(const std::string& text, const std::string& listArgument, bool regex) {
  FILE* out = std::fopen("zidid.out", "w");
  if (!out) {
    std::fprintf(stderr, "zidid: cannot create zidid.out\n");
    return kUsage;
  }
  std::unique_ptr<TextFinder> finder;
  std::string error;
  finder = regex ? MakeRegexFinder(text, &error) : MakePlainFinder(text);
  if (!finder) {
    std::fprintf(out, "Invalid regular expression %s: %s\n", text.c_str(), error.c_str());
    std::fclose(out);
    return kUsage;
  }
  std::string listName = listArgument.substr(1);
  std::string listHost = listName;
  if (LooksLikeDosPath(listName)) HostPathOf(Utf8ToCp437(listName), &listHost);
  FILE* list = std::fopen(listHost.c_str(), "r");
  if (!list) {
    std::fprintf(out, "Cannot read the list of files %s\n", listName.c_str());
    std::fclose(out);
    return kUsage;
  }
  int result = 0;
  char buffer[4096];
  std::string line;
  while (std::fgets(buffer, sizeof buffer, list)) {
    line += buffer;
    if (line.back() != '\n' && !std::feof(list)) continue;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty() && !ReportFile(Utf8ToCp437(line), *finder, out)) {
      result = kStopped;
      break;
    }
    line.clear();
  }
  std::fclose(list);
  std::fclose(out);
  return result;
}

void Usage() {
  std::fprintf(stderr,
               "usage: zidid.com -e TEXT FILE\n"
               "       zidid.com -flox TEXT @LIST\n"
               "       zidid.com -floxr REGEX @LIST\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    Usage();
    return kUsage;
  }
  const std::string option = argv[1];
  StartEscapeWatch();
  int result = kUsage;
  if (option == "-e") {
    std::string path = argv[3];
    if (LooksLikeDosPath(path)) path = Utf8ToCp437(path);
    result = SearchOne(argv[2], path);
  } else if ((option == "-flox" || option == "-floxr") && argv[3][0] == '@') {
    result = SearchList(argv[2], argv[3], option == "-floxr");
  } else {
    Usage();
  }
  StopEscapeWatch();
  return result;
}
