#include "app/command_line.h"

#include <algorithm>
#include <cctype>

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

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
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

void SetDisplayLines(const std::string& rest) {
  if (StartsWith(rest, "2")) gSearchOptions.displayLines = 25;
  if (StartsWith(rest, "43")) gSearchOptions.displayLines = 43;
  if (StartsWith(rest, "5")) gSearchOptions.displayLines = 50;
}

// A date option: valid dates set the test and count as a filter.
void SetDateOption(uint16_t* target, const std::string& value, int dateOrder) {
  *target = ParseOptionDate(value, dateOrder);
  if (*target != 0) ++gSearchOptions.filterCount;
}

// One "/" argument, tested against every row of the option table in order.
bool ReadOption(const std::string& argument, const CommandLineSettings& settings,
                bool* sizeCounted) {
  SearchOptions& o = gSearchOptions;
  const std::string rest = argument.substr(1);
  if (rest.empty()) return true;
  const char letter = AsciiUpper(rest[0]);
  const std::string value = rest.substr(1);

  if (letter == '~') o.phoneticNames = true;
  SetDisplayLines(rest);
  if (letter == 'A') o.archiveMode = ArchiveMode::kOnly;
  if (letter == 'C') o.cdromDrives = true;
  if (letter == 'I') o.archiveMode = ArchiveMode::kInclude;
  if (rest[0] == 'd') o.duplicateMode = 1;
  if (rest[0] == 'D') o.duplicateMode = 2;
  if (letter == 'G') SetDateOption(&o.fromDate, value, settings.dateOrder);
  if (letter == 'M') o.examineLimit = ReadNumber(value);
  if (letter == '#') {
    // the serial stays lowered: a second /# counts from the first one's cut-off
    o.daySerial -= static_cast<long>(std::min<uint64_t>(ReadNumber(value), 3'000'000));
    CalendarDay day = CalendarDate(o.daySerial);
    o.cutoffDate = static_cast<uint16_t>(((day.year - 1980) << 9) | (day.month << 5) | day.day);
    if (day.year < 1980) o.cutoffDate = 0;  // before the first DOS date: every file passes
    o.daysBackOn = true;
    ++o.filterCount;
  }
  if (letter == 'N') o.networkNever = true;
  if (StartsWith(rest, "LN") || StartsWith(rest, "ln")) o.networkDrives = true;
  if (letter == 'L') SetDateOption(&o.toDate, value, settings.dateOrder);
  if (letter == 'Z') {
    o.attributeMask = 0;
    for (char c : AsciiUpper(rest)) {
      if (c == 'R') o.attributeMask |= 0x01;
      if (c == 'H') o.attributeMask |= 0x02;
      if (c == 'S') o.attributeMask |= 0x04;
      if (c == 'A') o.attributeMask |= 0x20;
    }
  }
  if (StartsWith(rest, "SD") || StartsWith(rest, "sd")) o.noSubdirectories = true;
  if (StartsWith(rest, "SG") || StartsWith(rest, "sg")) {
    o.minimumSizeSet = true;
    o.minimumSize = ReadNumber(rest, 2);
    if (!*sizeCounted) ++o.filterCount;
    *sizeCounted = true;
  }
  if (StartsWith(rest, "SL") || StartsWith(rest, "sl")) {
    o.maximumSizeSet = true;
    o.maximumSize = ReadNumber(rest, 2);
    if (!*sizeCounted) ++o.filterCount;
    *sizeCounted = true;
  }
  if (letter == '!' && !value.empty()) {
    o.exclusionSet = true;
    o.exclusionPattern = AsciiUpper(value);
  }
  if (letter == '=') SetDateOption(&o.onDate, value, settings.dateOrder);
  if (letter == '+') o.pauseWhenNothingFound = true;
  if (letter == 'O') {
    if (!value.empty()) {
      const char key = AsciiUpper(value[0]);
      if (key == 'N' || key == 'E' || key == 'D' || key == 'S' || key == 'P') o.sortKey = key;
    }
    if (value.size() > 1) {
      const char order = AsciiUpper(value[1]);
      if (order == 'A' || order == 'D') o.sortDirection = order;
    }
  }
  if (letter == 'T') {
    if (!SearcherExists(settings.searcherPath)) {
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
  }
  if (letter == '4') {
    if (!value.empty()) o.descriptionText = value;
    ConsoleWrite("Searching 4DOS descriptions for:\n");
    ConsoleWrite(o.descriptionText + "\n");
  }
  if (letter == 'W') {
    for (char c : value) {
      if (c >= '0' && c <= '6') o.weekdays |= static_cast<uint8_t>(1u << (c - '0'));
    }
    ++o.filterCount;
  }
  return true;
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
  for (const std::string& argument : arguments) {
    if (argument.size() > 1 && argument[0] == '/') SetDisplayLines(argument.substr(1));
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
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (argument[0] == '/') {
      if (!ReadOption(argument, settings, &sizeCounted)) return false;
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
