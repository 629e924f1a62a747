#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>

#include "launch/launcher.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "search/calendar.h"
#include "search/match.h"
#include "search/options.h"

namespace {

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

// Reads the text after a row's key into gSearchOptions. False when the program must end
// with exit code 1; the message has been written to the console.
using OptionReader = bool (*)(const std::string& after, const OptionContext& context);

struct OptionRow {
  const char* key;
  KeyCase keyCase;
  OptionReader read;
};

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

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

// Readers that set one field of gSearchOptions, named by the row.
template <auto field, auto value>
bool Set(const std::string&, const OptionContext&) {
  gSearchOptions.*field = value;
  return true;
}

template <auto field>
bool ReadNumberInto(const std::string& value, const OptionContext&) {
  gSearchOptions.*field = ReadNumber(value);
  return true;
}

// A date option: valid dates set the test and count as a filter.
template <auto field>
bool ReadDate(const std::string& value, const OptionContext& context) {
  uint16_t& date = gSearchOptions.*field;
  date = ParseOptionDate(value, context.settings.dateOrder);
  if (date != 0) ++gSearchOptions.filterCount;
  return true;
}

// A size bound; the two bounds count as one filter between them.
template <auto setField, auto sizeField>
bool ReadSize(const std::string& value, const OptionContext& context) {
  gSearchOptions.*setField = true;
  gSearchOptions.*sizeField = ReadNumber(value);
  if (!*context.sizeCounted) ++gSearchOptions.filterCount;
  *context.sizeCounted = true;
  return true;
}

bool ReadDaysBack(const std::string& value, const OptionContext&) {
  SearchOptions& o = gSearchOptions;
  // the serial stays lowered: a second /# counts from the first one's cut-off
  o.daySerial -= static_cast<long>(std::min<uint64_t>(ReadNumber(value), 3'000'000));
  CalendarDay day = CalendarDate(o.daySerial);
  o.cutoffDate = static_cast<uint16_t>(((day.year - 1980) << 9) | (day.month << 5) | day.day);
  if (day.year < 1980) o.cutoffDate = 0;  // before the first DOS date: every file passes
  o.daysBackOn = true;
  ++o.filterCount;
  return true;
}

bool ReadAttributes(const std::string& value, const OptionContext&) {
  uint8_t& mask = gSearchOptions.attributeMask;
  mask = 0;
  for (char c : AsciiUpper(value)) {
    if (c == 'R') mask |= 0x01;
    if (c == 'H') mask |= 0x02;
    if (c == 'S') mask |= 0x04;
    if (c == 'A') mask |= 0x20;
  }
  return true;
}

bool ReadExclusion(const std::string& value, const OptionContext&) {
  if (!value.empty()) {
    gSearchOptions.exclusionSet = true;
    gSearchOptions.exclusionPattern = AsciiUpper(value);
  }
  return true;
}

bool ReadSortOrder(const std::string& value, const OptionContext&) {
  if (!value.empty()) {
    const char key = AsciiUpper(value[0]);
    if (key == 'N' || key == 'E' || key == 'D' || key == 'S' || key == 'P') {
      gSearchOptions.sortKey = key;
    }
  }
  if (value.size() > 1) {
    const char order = AsciiUpper(value[1]);
    if (order == 'A' || order == 'D') gSearchOptions.sortDirection = order;
  }
  return true;
}

bool ReadSearchText(const std::string& value, const OptionContext& context) {
  SearchOptions& o = gSearchOptions;
  if (!SearcherExists(context.settings.searcherPath)) {
    ConsoleWrite("The ZIDID.COM program is needed to perform a TEXT search.\n");
    ConsoleWrite("Please run the VAVARI program.\n");
    return false;
  }
  // The Browser hands the text to the searcher in double quotes, which it cannot hold.
  if (value.find('"') != std::string::npos) {
    ConsoleWrite("The text to search for may not contain a double quote (\").\n");
    return false;
  }
  if (!value.empty()) {
    o.textSearch = true;
    o.searchText = value;
  }
  ConsoleWrite("Searching for files containing: " + o.searchText + "\n");
  return true;
}

bool ReadDescriptionText(const std::string& value, const OptionContext&) {
  if (!value.empty()) gSearchOptions.descriptionText = value;
  ConsoleWrite("Searching 4DOS descriptions for:\n");
  ConsoleWrite(gSearchOptions.descriptionText + "\n");
  return true;
}

bool ReadWeekdays(const std::string& value, const OptionContext&) {
  for (char c : value) {
    if (c >= '0' && c <= '6') gSearchOptions.weekdays |= static_cast<uint8_t>(1u << (c - '0'));
  }
  ++gSearchOptions.filterCount;
  return true;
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

// Reads the option (the text after its "/") with every row of `rows` whose key it starts
// with; false as soon as one says the program must end.
bool ReadWithRows(std::span<const OptionRow> rows, const std::string& option,
                  const OptionContext& context) {
  for (const OptionRow& row : rows) {
    if (!KeyMatches(row, option)) continue;
    if (!row.read(option.substr(std::strlen(row.key)), context)) return false;
  }
  return true;
}

// One "/" argument.
bool ReadOption(const std::string& argument, const OptionContext& context) {
  const std::string option = argument.substr(1);
  if (option.empty()) return true;
  return ReadWithRows(kDisplayLineOptions, option, context) &&
         ReadWithRows(kOptionTable, option, context);
}

bool TestConflicts() {
  const SearchOptions& o = gSearchOptions;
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

}  // namespace

void ApplyDisplayLineOptions(const std::vector<std::string>& arguments) {
  const CommandLineSettings settings;
  bool sizeCounted = false;
  const OptionContext context = {settings, &sizeCounted};
  for (const std::string& argument : arguments) {
    if (argument.size() > 1 && argument[0] == '/') {
      ReadWithRows(kDisplayLineOptions, argument.substr(1), context);
    }
  }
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
  if (text.empty() || fields.size() != 3) return 0;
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
  long year = number(yearField, yearDigits >= 4 ? 4 : 3);
  if (yearDigits < 4) year += year < 80 ? 2000 : 1900;
  const long month = number(fields[kMonthField[order]], 3);
  const long day = number(fields[kDayField[order]], 3);
  return static_cast<uint16_t>((year - 1980) * 512 + month * 32 + day);
}

bool ReadArguments(const std::vector<std::string>& arguments, const CommandLineSettings& settings) {
  const int displayLines = gSearchOptions.displayLines;
  gSearchOptions = SearchOptions();
  SearchOptions& o = gSearchOptions;
  o.displayLines = displayLines ? displayLines : settings.displayLines;
  o.networkDrives = settings.networkDrives;
  o.daySerial = settings.todaySerial;
  bool sizeCounted = false;
  const OptionContext context = {settings, &sizeCounted};
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (argument[0] == '/') {
      if (!ReadOption(argument, context)) return false;
      continue;
    }
    std::string drives;
    if (ReadDriveArgument(argument, settings.currentDrive, &drives)) {
      o.commandLineDrives = drives;
    } else if (static_cast<int>(o.patterns.size()) < kMaxPatterns) {
      o.patterns.push_back(argument);
      o.patternGiven = true;
    }
  }
  if (!TestConflicts()) return false;
  if (o.archiveMode != ArchiveMode::kOff) o.attributeMask = kEveryFileMask;
  return true;
}

PreparedPattern PrepareSearch(const std::string& pattern) {
  PreparedPattern prepared;
  SearchOptions& o = gSearchOptions;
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
    o.phoneticKeyValid = PhoneticKey(name.c_str(), o.phoneticKey, PhoneticMode::kEncode);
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

  const bool everyFile = o.archiveMode != ArchiveMode::kOff || prepared.fullNameTest;
  prepared.walkSpec = everyFile ? "*.*" : prepared.searchSpec;
  return prepared;
}
