#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>

#include "launch/launcher.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/host_spelling.h"
#include "platform/unicode_names.h"
#include "search/calendar.h"
#include "search/match.h"
#include "search/options.h"

namespace {

// The options as they are read; SetSearchOptions hands them over whole.
SearchOptions readOptions;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Decimal digits from the start of the text, as far as they go; saturates.
uint64_t ReadNumber(const std::string& text, size_t from = 0) {
  uint64_t value = 0;
  for (size_t i = from; i < text.size() && IsDigit(text[i]); ++i) {
    if (value > (UINT64_MAX - 9) / 10) return UINT64_MAX;
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  return value;
}

// A drive argument: ":" alone (or first) is the current drive; letters before a final
// ":" are the drive list. Anything else is not one.
bool ReadDriveArgument(const std::string& argument, char currentDrive, std::string* drives) {
  if (argument.empty()) return false;
  if (argument[0] == ':') {
    *drives = std::string(1, currentDrive);
    return true;
  }
  if (argument.back() != ':') return false;
  std::string letters;
  for (char c : argument) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    letters.push_back(AsciiUpper(c));
  }
  if (letters.empty()) return false;
  *drives = letters;
  return true;
}

// The configured text searcher: the file at exactly that path; a bare program name is
// also looked for along PATH, where the search will find it when it runs it (the
// companion programs live beside kob).
bool SearcherExists(const std::string& path) {
  if (DosFileExists(path.c_str())) return true;
  if (path.empty() || path.find_first_of(":\\") != std::string::npos) return false;
  std::string found = path;
  return FindProgram(&found) == kProgramDirect;
}

// The three fields of a date value in the configured order; false when it is not
// three fields. A year below 80 is 20xx, other two- or three-digit years 19xx.
struct OptionDate {
  long year = 0, month = 0, day = 0;
};
bool ReadDateFields(const std::string& value, int dateOrder, OptionDate* date) {
  std::string text = value;
  if (!text.empty() && text.back() == '-') text.pop_back();  // a trailing "-" opens nothing
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t dash = text.find('-', start);
    fields.push_back(text.substr(start, dash == std::string::npos ? dash : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  if (text.empty() || fields.size() != 3) return false;
  auto number = [](const std::string& field, size_t digits) {
    return static_cast<long>(ReadNumber(field.substr(0, digits)));
  };
  static constexpr int kYearField[] = {2, 2, 0};
  static constexpr int kMonthField[] = {0, 1, 1};
  static constexpr int kDayField[] = {1, 0, 2};
  const int order = dateOrder >= 0 && dateOrder <= 2 ? dateOrder : 0;
  const std::string& yearField = fields[kYearField[order]];
  size_t yearDigits = 0;
  while (yearDigits < yearField.size() && IsDigit(yearField[yearDigits])) ++yearDigits;
  date->year = number(yearField, yearDigits >= 4 ? 4 : 3);
  if (yearDigits < 4) date->year += date->year < 80 ? 2000 : 1900;
  date->month = number(fields[kMonthField[order]], 3);
  date->day = number(fields[kDayField[order]], 3);
  return true;
}

// How a row's key is compared with the start of an option (the text after its "/").
enum class KeyCase {
  kAny,      // either case, letter by letter: /a is /A
  kExact,    // as written: /d and /D are different options
  kOneCase,  // as written or wholly in lower case: /SG and /sg, never /Sg
};

// What a reader needs besides the text after the key.
struct OptionContext {
  const CommandLineSettings& settings;
  bool* sizeCounted;  // /SG and /SL count as one filter between them
};

// What a reader made of the text after its row's key.
enum class Reading {
  kRead,
  kUnreadable,  // nothing could be read from it: the option has no effect
  kEnd,         // the program must end with exit code 1; the message has been written
};

// Reads the text after a row's key into readOptions.
using OptionReader = Reading (*)(const std::string& after, const OptionContext& context);

struct OptionRow {
  const char* key;
  KeyCase keyCase;
  OptionReader read;
};

bool KeyMatches(const OptionRow& row, const std::string& option) {
  const std::string key = row.key;
  if (option.size() < key.size()) return false;
  const std::string start = option.substr(0, key.size());
  switch (row.keyCase) {
    case KeyCase::kAny:
      return AsciiUpper(start) == AsciiUpper(key);
    case KeyCase::kExact:
      return start == key;
    case KeyCase::kOneCase:
      return start == key || start == AsciiLower(key);
  }
  return false;
}

// Readers that set one field of readOptions, named by the row.
template <auto field, auto value>
Reading Set(const std::string&, const OptionContext&) {
  readOptions.*field = value;
  return Reading::kRead;
}

template <auto field>
Reading ReadNumberInto(const std::string& value, const OptionContext&) {
  readOptions.*field = ReadNumber(value);
  return Reading::kRead;
}

// A date option: valid dates set the test and count as a filter.
template <auto field>
Reading ReadDate(const std::string& value, const OptionContext& context) {
  uint16_t& date = readOptions.*field;
  date = 0;
  OptionDate read;
  // a day that no calendar has switches the test off, as a value of other than three
  // fields does
  if (!ReadDateFields(value, context.settings.dateOrder, &read) || read.month < 1 ||
      read.month > 12 || read.day < 1 || read.day > 31 || read.year < 1980 || read.year > 2107) {
    return Reading::kUnreadable;
  }
  date = ParseOptionDate(value, context.settings.dateOrder);
  ++readOptions.filterCount;
  return Reading::kRead;
}

// A size bound; the two bounds count as one filter between them.
template <auto setField, auto sizeField>
Reading ReadSize(const std::string& value, const OptionContext& context) {
  readOptions.*setField = true;
  readOptions.*sizeField = ReadNumber(value);
  if (!*context.sizeCounted) ++readOptions.filterCount;
  *context.sizeCounted = true;
  return Reading::kRead;
}

Reading ReadDaysBack(const std::string& value, const OptionContext&) {
  SearchOptions& o = readOptions;
  // the serial stays lowered: a second /# counts from the first one's cut-off
  o.daySerial -= static_cast<long>(std::min<uint64_t>(ReadNumber(value), 3'000'000));
  CalendarDay day = CalendarDate(o.daySerial);
  o.cutoffDate = static_cast<uint16_t>(((day.year - 1980) << 9) | (day.month << 5) | day.day);
  if (day.year < 1980) o.cutoffDate = 0;  // before the first DOS date: every file passes
  o.daysBackOn = true;
  ++o.filterCount;
  return Reading::kRead;
}

Reading ReadAttributes(const std::string& value, const OptionContext&) {
  uint8_t& mask = readOptions.attributeMask;
  mask = 0;
  for (char c : AsciiUpper(value)) {
    if (c == 'R') mask |= 0x01;
    if (c == 'H') mask |= 0x02;
    if (c == 'S') mask |= 0x04;
    if (c == 'A') mask |= 0x20;
  }
  return Reading::kRead;
}

Reading ReadExclusion(const std::string& value, const OptionContext&) {
  if (!value.empty()) {
    readOptions.exclusionSet = true;
    readOptions.exclusionPattern = AsciiUpper(value);
  }
  return Reading::kRead;
}

Reading ReadSortOrder(const std::string& value, const OptionContext&) {
  bool read = false;
  if (!value.empty()) {
    const char key = AsciiUpper(value[0]);
    if (key == 'N' || key == 'E' || key == 'D' || key == 'S' || key == 'P') {
      readOptions.sortKey = key;
      read = true;
    }
  }
  if (value.size() > 1) {
    const char order = AsciiUpper(value[1]);
    if (order == 'A' || order == 'D') readOptions.sortDirection = order;
    read = read || order == 'A' || order == 'D';
  }
  return read ? Reading::kRead : Reading::kUnreadable;
}

Reading ReadSearchText(const std::string& value, const OptionContext& context) {
  SearchOptions& o = readOptions;
  if (!SearcherExists(context.settings.searcherPath)) {
    ConsoleWrite("The ZIDID.COM program is needed to perform a TEXT search.\n");
    ConsoleWrite("Please run the VAVARI program.\n");
    return Reading::kEnd;
  }
  // The Browser hands the text to the searcher in double quotes, which it cannot hold.
  if (value.find('"') != std::string::npos) {
    ConsoleWrite("The text to search for may not contain a double quote (\").\n");
    return Reading::kEnd;
  }
  if (!value.empty()) {
    o.textSearch = true;
    o.searchText = value;
  }
  ConsoleWrite("Searching for files containing: " + o.searchText + "\n");
  return Reading::kRead;
}

Reading ReadDescriptionText(const std::string& value, const OptionContext&) {
  if (!value.empty()) readOptions.descriptionText = value;
  ConsoleWrite("Searching 4DOS descriptions for:\n");
  ConsoleWrite(readOptions.descriptionText + "\n");
  return Reading::kRead;
}

Reading ReadWeekdays(const std::string& value, const OptionContext&) {
  for (char c : value) {
    if (c >= '0' && c <= '6') readOptions.weekdays |= static_cast<uint8_t>(1u << (c - '0'));
  }
  ++readOptions.filterCount;
  return Reading::kRead;
}

using O = SearchOptions;

// The display-line options, read from the real command line before /@ as well.
constexpr OptionRow kDisplayLineOptions[] = {
    {"2", KeyCase::kAny, Set<&O::displayLines, 25>},
    {"43", KeyCase::kAny, Set<&O::displayLines, 43>},
    {"5", KeyCase::kAny, Set<&O::displayLines, 50>},
};

// Every other option. An option is read by every row whose key it starts with, in this
// order, so one option can be two: /43 is also /4 with the text "3", /LN also /L with no
// date.
constexpr OptionRow kOptionTable[] = {
    {"~", KeyCase::kAny, Set<&O::phoneticNames, true>},
    {"A", KeyCase::kAny, Set<&O::archiveMode, ArchiveMode::kOnly>},
    {"C", KeyCase::kAny, Set<&O::cdromDrives, true>},
    {"I", KeyCase::kAny, Set<&O::archiveMode, ArchiveMode::kInclude>},
    {"d", KeyCase::kExact, Set<&O::duplicateMode, 1>},
    {"D", KeyCase::kExact, Set<&O::duplicateMode, 2>},
    {"G", KeyCase::kAny, ReadDate<&O::fromDate>},
    {"M", KeyCase::kAny, ReadNumberInto<&O::examineLimit>},
    {"#", KeyCase::kAny, ReadDaysBack},
    {"N", KeyCase::kAny, Set<&O::networkNever, true>},
    {"LN", KeyCase::kOneCase, Set<&O::networkDrives, true>},
    {"L", KeyCase::kAny, ReadDate<&O::toDate>},
    {"Z", KeyCase::kAny, ReadAttributes},
    {"SD", KeyCase::kOneCase, Set<&O::noSubdirectories, true>},
    {"SG", KeyCase::kOneCase, ReadSize<&O::minimumSizeSet, &O::minimumSize>},
    {"SL", KeyCase::kOneCase, ReadSize<&O::maximumSizeSet, &O::maximumSize>},
    {"!", KeyCase::kAny, ReadExclusion},
    {"=", KeyCase::kAny, ReadDate<&O::onDate>},
    {"+", KeyCase::kAny, Set<&O::pauseWhenNothingFound, true>},
    {"O", KeyCase::kAny, ReadSortOrder},
    {"T", KeyCase::kAny, ReadSearchText},
    {"4", KeyCase::kAny, ReadDescriptionText},
    {"W", KeyCase::kAny, ReadWeekdays},
};

// What the rows made of one option.
struct RowsRead {
  int matched = 0;   // rows whose key the option starts with
  int readable = 0;  // of them, the rows that could read their value
  bool end = false;  // one said the program must end
};

// Reads the option (the text after its "/") with every row of `rows` whose key it starts
// with, until one says the program must end.
void ReadWithRows(std::span<const OptionRow> rows, const std::string& option,
                  const OptionContext& context, RowsRead* read) {
  for (const OptionRow& row : rows) {
    if (read->end || !KeyMatches(row, option)) continue;
    ++read->matched;
    const Reading reading = row.read(option.substr(std::strlen(row.key)), context);
    if (reading == Reading::kRead) ++read->readable;
    read->end = reading == Reading::kEnd;
  }
}

// True when some row reads the option (the text after its "/").
bool IsKnownOption(const std::string& option) {
  const auto matches = [&](const OptionRow& row) { return KeyMatches(row, option); };
  return std::any_of(std::begin(kDisplayLineOptions), std::end(kDisplayLineOptions), matches) ||
         std::any_of(std::begin(kOptionTable), std::end(kOptionTable), matches);
}

// A warning goes to standard error, where a terminal shows it too, and the run goes on.
void Warn(const std::string& text) {
  const int handle = ConsoleHandle();
  ConsoleUseHandle(2);
  ConsoleWrite(text);
  ConsoleUseHandle(handle);
}

// One "/" argument. An option no row knows, or one whose value none of its rows could
// read, is ignored after a warning.
bool ReadOption(const std::string& argument, const OptionContext& context) {
  const std::string option = argument.substr(1);
  if (option.empty()) return true;
  RowsRead read;
  ReadWithRows(kDisplayLineOptions, option, context, &read);
  ReadWithRows(kOptionTable, option, context, &read);
  if (read.end) return false;
  if (read.matched == 0) {
    Warn("Unknown option " + argument + " ignored.\n");
  } else if (read.readable == 0) {
    Warn("Option " + argument + " cannot be read; ignored.\n");
  }
  return true;
}

// The path-list options and the form each asks for; kOff for any other argument.
PathList PathListOption(const std::string& argument) {
  if (argument == "--paths") return PathList::kLines;
  if (argument == "-0" || argument == "--print0") return PathList::kNul;
  return PathList::kOff;
}

// The options of other tools' making, which begin with "-" and are recognised anywhere
// on the command line; any other is ignored after a warning. (A name pattern that
// begins with "-" is written \-NAME.)
void ReadDashOption(const std::string& argument) {
  const PathList asked = PathListOption(argument);
  if (asked != PathList::kOff) {
    readOptions.pathList = asked;
  } else {
    Warn("Unknown option " + argument + " ignored.\n");
  }
}

bool TestConflicts() {
  const SearchOptions& o = readOptions;
  if (o.duplicateMode != 0 && !o.descriptionText.empty()) {
    ConsoleWrite("THE /D and /4 parameters may not be used together.\n");
    return false;
  }
  if (o.textSearch && o.archiveMode != ArchiveMode::kOff) {
    ConsoleWrite("THE /I and/or /A command line parameter may not be used\n");
    ConsoleWrite("in combination with the /T command line parm.\n");
    return false;
  }
  if ((o.fromDate || o.toDate || o.onDate) && o.daysBackOn) {
    ConsoleWrite("The /G or /L or /= may not be used with the /# parameter.\n");
    return false;
  }
  return true;
}

bool IsDotPart(const std::string& part) {
  return part == "." || part == "..";
}

// The parts of a directory between its backslashes; empty parts are dropped.
std::vector<std::string> DirectoryParts(const std::string& directory) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= directory.size()) {
    size_t end = directory.find('\\', start);
    if (end == std::string::npos) end = directory.size();
    if (end > start) parts.push_back(directory.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A directory holding "." or ".." is resolved as DOS resolves it: a relative one against
// the current directory of its drive (which the pattern then names), an absolute one from
// the root; ".." never climbs above the root. Any other directory is left as it stands.
void ResolveDotParts(std::string* directory, char* drive) {
  std::vector<std::string> parts = DirectoryParts(*directory);
  if (std::none_of(parts.begin(), parts.end(), IsDotPart)) return;
  std::vector<std::string> resolved;
  if (directory->empty() || (*directory)[0] != '\\') {
    if (*drive == 0) *drive = DosGetCurrentDrive();
    std::string current;
    if (DosGetCurrentDirectory(*drive, &current) == kDosOk && current.size() > 2) {
      resolved = DirectoryParts(current.substr(2));
    }
  }
  for (const std::string& part : parts) {
    if (part == "..") {
      if (!resolved.empty()) resolved.pop_back();
    } else if (part != ".") {
      resolved.push_back(part);
    }
  }
  directory->assign("\\");
  for (const std::string& part : resolved) directory->append(part + "\\");
}

// A directory ends with one backslash, so that a name can follow it.
std::string WithSeparator(const std::string& directory) {
  return directory.empty() || directory.back() == '\\' ? directory : directory + "\\";
}

// Says which of the letters name no drive; the search goes on without them.
void WarnUnmappedDrives(const std::string& letters) {
  for (char letter : letters) {
    if (!DriveExists(letter)) {
      Warn(std::string("Drive ") + AsciiUpper(letter) +
           ": is not mapped to a host directory (KOB_DRIVES).\n");
    }
  }
}

// A DOS path given on its own that names a directory: one that ends with "\", or that
// names its drive or begins with "." and is an existing directory. A bare word is a name
// pattern, whatever directory bears that name.
bool IsDosDirectory(const std::string& argument) {
  if (argument.find_first_of("*?") != std::string::npos) return false;
  if (argument.back() == '\\') return true;
  const bool drive = argument.size() > 2 && argument[1] == ':';
  const bool dot =
      argument[0] == '.' && (argument.size() == 1 || argument[1] == '.' || argument[1] == '\\');
  if (!drive && !dot) return false;
  uint8_t attributes = 0;
  return DosGetAttributes(argument.c_str(), &attributes) == kDosOk &&
         (attributes & kAttrDirectory) != 0;
}

// The name part of a pattern argument as typed (UTF-8), when it holds a character code
// page 437 lacks; else empty.
std::string UnicodeNamePart(const std::string& hostArgument) {
  size_t start = hostArgument.find_last_of("/\\");
  if (start == std::string::npos) {
    start = hostArgument.size() >= 2 && hostArgument[1] == ':' ? 2 : 0;
  } else {
    ++start;
  }
  const std::string name = hostArgument.substr(start);
  return HoldsCharacterOutsideCp437(name) ? name : std::string();
}

// The SearchSpec of the host names for such a name, completed as the DOS one is: a short
// name without extension finds every name it begins, "*" and ".*" fill empty parts.
std::u32string HostSearchSpec(const std::string& hostName) {
  const std::u32string folded = FoldedHostText(hostName);
  const size_t dot = folded.rfind(U'.');
  std::u32string name = dot == std::u32string::npos ? folded : folded.substr(0, dot);
  std::u32string extension = dot == std::u32string::npos ? U"" : folded.substr(dot);
  const bool contains = name.size() > 2 && name.front() == U'*' && name.back() == U'*';
  if (!name.empty() && name.size() <= 7 && !contains && gSearchOptions.descriptionText.empty() &&
      name.back() != U'*' && extension.empty()) {
    name += U'*';
  }
  if (name.empty()) name = U"*";
  if (extension.empty()) extension = U".*";
  return name + extension;
}

}  // namespace

void ApplyDisplayLineOptions(const std::vector<std::string>& arguments) {
  readOptions = gSearchOptions;
  const CommandLineSettings settings;
  bool sizeCounted = false;
  const OptionContext context = {settings, &sizeCounted};
  for (const std::string& argument : arguments) {
    if (argument.size() > 1 && argument[0] == '/' &&
        ReadHostPlace(argument).kind == HostPlaceKind::kNone) {
      RowsRead read;
      ReadWithRows(kDisplayLineOptions, argument.substr(1), context, &read);
    }
  }
  SetSearchOptions(readOptions);
}

bool AsksForPathList(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
    return PathListOption(argument) != PathList::kOff;
  });
}

std::vector<std::string> SplitArgumentLine(const std::string& line) {
  std::vector<std::string> arguments;
  auto separator = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"';
  };
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) end = line.size();
      arguments.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (separator(line[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !separator(line[end])) ++end;
    arguments.push_back(line.substr(i, end - i));
    i = end;
  }
  return arguments;
}

void ReadArgumentLine(std::vector<std::string>* arguments) {
  if (DosIsConsoleInput(0)) ConsoleWrite("ENTER YOUR COMMAND PARAMETERS ON THE LINE BELOW\n");
  ConsoleFlush();
  std::string line = ConsoleReadLine().value_or("");
  if (line.size() > 159) line.resize(159);
  *arguments = SplitArgumentLine(line);
}

uint16_t ParseOptionDate(const std::string& value, int dateOrder) {
  OptionDate date;
  if (!ReadDateFields(value, dateOrder, &date)) return 0;
  return static_cast<uint16_t>((date.year - 1980) * 512 + date.month * 32 + date.day);
}

namespace {

bool ReadArgumentsInto(const std::vector<std::string>& arguments,
                       const CommandLineSettings& settings) {
  const int displayLines = gSearchOptions.displayLines;
  readOptions = SearchOptions();
  SearchOptions& o = readOptions;
  o.displayLines = displayLines ? displayLines : settings.displayLines;
  o.networkDrives = settings.networkDrives;
  o.daySerial = settings.todaySerial;
  bool sizeCounted = false;
  const OptionContext context = {settings, &sizeCounted};
  std::vector<std::string> patterns;     // as given, at most kMaxPatterns
  std::vector<std::string> hostNames;    // beside them: the names code page 437 cannot hold
  std::vector<std::string> directories;  // DOS paths, each given on its own
  for (const std::string& hostArgument : arguments) {
    if (hostArgument.empty()) continue;
    const HostPlace place = ReadHostPlace(hostArgument);
    // "/*.txt" is the root's files, but "/!*.BAK" is still the exclusion option
    const bool option = place.kind == HostPlaceKind::kPattern &&
                        hostArgument.find('/', 1) == std::string::npos &&
                        IsKnownOption(hostArgument.substr(1));
    if (place.kind != HostPlaceKind::kNone && !option) {
      if (place.outside) {
        ConsoleWriteHostText(hostArgument);
        ConsoleWrite(
            " is outside every drive; KOB_DRIVES maps the host directories kob searches.\n");
        return false;
      }
      if (place.kind == HostPlaceKind::kDirectory) {
        directories.push_back(place.dosPath);
      } else if (static_cast<int>(patterns.size()) < kMaxPatterns) {
        patterns.push_back(place.dosPath);
        hostNames.push_back(UnicodeNamePart(hostArgument));
      }
      continue;
    }
    const std::string argument = Utf8ToCp437(hostArgument);
    if (argument[0] == '/') {
      if (!ReadOption(argument, context)) return false;
      continue;
    }
    if (argument[0] == '-' && argument.size() > 1) {
      ReadDashOption(argument);
      continue;
    }
    std::string drives;
    if (ReadDriveArgument(argument, settings.currentDrive, &drives)) {
      o.commandLineDrives = drives;
      WarnUnmappedDrives(drives);
    } else if (IsDosDirectory(argument)) {
      directories.push_back(argument);
    } else if (static_cast<int>(patterns.size()) < kMaxPatterns) {
      if (argument.size() >= 2 && argument[1] == ':') WarnUnmappedDrives(argument.substr(0, 1));
      patterns.push_back(argument);
      hostNames.push_back(UnicodeNamePart(hostArgument));
    }
  }
  // The patterns that name no place search every directory given on its own; a
  // directory with no such pattern beside it is searched whole.
  bool nameOnly = false;
  for (size_t i = 0; i < patterns.size(); ++i) {
    const std::string& pattern = patterns[i];
    if (directories.empty() || pattern.find_first_of(":\\/") != std::string::npos) {
      o.patterns.push_back(pattern);
      o.hostNames.push_back(hostNames[i]);
      continue;
    }
    nameOnly = true;
    for (const std::string& directory : directories) {
      o.patterns.push_back(WithSeparator(directory) + pattern);
      o.hostNames.push_back(hostNames[i]);
    }
  }
  if (!nameOnly) {
    for (const std::string& directory : directories) {
      o.patterns.push_back(WithSeparator(directory));
      o.hostNames.emplace_back();
    }
  }
  o.patternGiven = !o.patterns.empty();
  if (!TestConflicts()) return false;
  if (o.archiveMode != ArchiveMode::kOff) o.attributeMask = kEveryFileMask;
  return true;
}

}  // namespace

bool ReadArguments(const std::vector<std::string>& arguments, const CommandLineSettings& settings) {
  const bool read = ReadArgumentsInto(arguments, settings);
  SetSearchOptions(readOptions);
  return read;
}

PreparedPattern PrepareSearch(const std::string& pattern, const std::string& hostName) {
  PreparedPattern prepared;
  const SearchOptions& o = gSearchOptions;
  // drive, directory, name and extension, as DOS splits a path
  std::string rest = pattern;
  if (rest.size() >= 2 && rest[1] == ':') {
    prepared.drive = AsciiUpper(rest[0]);
    rest = rest.substr(2);
  }
  const size_t slash = rest.find_last_of("\\/");
  std::string directory = slash == std::string::npos ? "" : rest.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
  for (char& c : directory) {
    if (c == '/') c = '\\';
  }
  // "." and ".." alone name directories, as they do at the end of a DOS path
  if (IsDotPart(file)) {
    directory += file + "\\";
    file.clear();
  }
  ResolveDotParts(&directory, &prepared.drive);
  const size_t dot = file.rfind('.');
  std::string name = dot == std::string::npos ? file : file.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : file.substr(dot);

  const bool contains = name.size() > 2 && name.front() == '*' && name.back() == '*';
  prepared.fullNameTest = !o.descriptionText.empty() || contains || o.phoneticNames;
  if (o.phoneticNames) {
    char key[sizeof o.phoneticKey] = {};
    const bool valid = PhoneticKey(name.c_str(), key, PhoneticMode::kEncode);
    SetPhoneticKey(valid, key);
  }
  if (!name.empty() && name.size() <= 7 && !prepared.fullNameTest && !o.phoneticNames &&
      name.back() != '*' && extension.empty()) {
    name += "*";  // READ finds READ*.*
  }
  if (name.empty()) name = "*";
  if (extension.empty()) extension = ".*";
  prepared.searchSpec = AsciiUpper(name + extension);

  if (directory.empty() || directory[0] != '\\') directory.insert(0, "\\");
  if (directory.size() > 1 && directory.back() == '\\') directory.pop_back();
  prepared.startDirectory = AsciiUpper(directory);

  // a name code page 437 cannot hold is tested as the host holds it, on every file
  if (!hostName.empty() && !o.phoneticNames) {
    prepared.hostSpec = HostSearchSpec(hostName);
    prepared.fullNameTest = true;
  }
  const bool everyFile = o.archiveMode != ArchiveMode::kOff || prepared.fullNameTest;
  prepared.walkSpec = everyFile ? "*.*" : prepared.searchSpec;
  return prepared;
}
