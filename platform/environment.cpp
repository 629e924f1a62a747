#include "platform/environment.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include <sys/stat.h>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/drive_map.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/name_map.h"
#include "platform/resolve.h"

extern char** environ;

namespace {

// Owned here; DosSetEnv is its only writer after start-up.
struct EnvironmentTable {
  unsigned generation = 0;  // of the drive map it was converted with
  std::vector<std::pair<std::string, std::string>> variables;  // DOS names and values
  std::map<std::string, std::string> host;                     // the host's own variables at start
  std::set<std::string> changed;               // DOS names the program set or removed
  std::vector<std::string> pathOutsideDrives;  // host PATH entries no drive shows
  // PATH is turned into DOS form when it is first read, not at start: each entry's DOS
  // path costs the listings of the directories above it, which a run that starts no
  // program never needs.
  bool pathPending = false;
};

bool IsPathVariable(const std::string& name) {
  return name == "TMP" || name == "TEMP" || name == "COMSPEC";
}

void Convert(EnvironmentTable* table) {
  *table = EnvironmentTable();
  table->generation = DriveMapGeneration();
  bool sawPath = false, sawComspec = false;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    const std::string hostName = text.substr(0, equals), hostValue = text.substr(equals + 1);
    table->host[hostName] = hostValue;
    const std::string name = Utf8ToCp437(hostName);
    std::string value;
    if (name == "PATH") {
      sawPath = true;
      table->pathPending = true;  // the value is made by SettlePath
    } else if (IsPathVariable(name) && !hostValue.empty() && hostValue[0] == '/') {
      sawComspec |= name == "COMSPEC";
      if (!DosPathOf(hostValue, &value)) continue;  // a place no drive shows
    } else {
      sawComspec |= name == "COMSPEC";
      value = Utf8ToCp437(hostValue);
    }
    table->variables.emplace_back(name, value);
  }
  if (!sawPath) table->variables.emplace_back("PATH", ProgramDirectory());
  if (!sawComspec)
    table->variables.emplace_back("COMSPEC", DosJoinPath(ProgramDirectory(), "COMMAND.COM"));
}

// The host PATH's entries that lie on a drive, in DOS form after the program directory,
// each once; the others are kept for children (pathOutsideDrives).
void SettlePath(EnvironmentTable* table) {
  if (!table->pathPending) return;
  table->pathPending = false;
  std::vector<std::string> entries = {ProgramDirectory()};
  std::istringstream split(table->host.at("PATH"));
  for (std::string directory; std::getline(split, directory, ':');) {
    std::string dos;
    if (directory.empty()) continue;
    if (directory[0] == '/' && DosPathOf(directory, &dos)) {
      if (std::find(entries.begin(), entries.end(), dos) == entries.end()) entries.push_back(dos);
    } else {
      table->pathOutsideDrives.push_back(directory);
    }
  }
  std::string value;
  for (const std::string& dos : entries) value += (value.empty() ? "" : ";") + dos;
  for (auto& [name, current] : table->variables)
    if (name == "PATH") current = value;
}

EnvironmentTable& Table() {
  static EnvironmentTable table;
  if (table.generation != DriveMapGeneration()) Convert(&table);
  return table;
}

// The table with every value in DOS form.
EnvironmentTable& SettledTable() {
  EnvironmentTable& table = Table();
  SettlePath(&table);
  return table;
}

}  // namespace

std::optional<std::string> DosGetEnv(const char* name) {
  EnvironmentTable& table = std::string_view(name) == "PATH" ? SettledTable() : Table();
  for (const auto& [key, value] : table.variables)
    if (key == name) return value;
  return std::nullopt;
}

void DosSetEnv(const char* name, const char* value) {
  EnvironmentTable& table = std::string_view(name) == "PATH" ? SettledTable() : Table();
  table.changed.insert(name);
  auto found = std::find_if(table.variables.begin(), table.variables.end(),
                            [&](const auto& variable) { return variable.first == name; });
  if (!*value) {
    if (found != table.variables.end()) table.variables.erase(found);
  } else if (found != table.variables.end()) {
    found->second = value;
  } else {
    table.variables.emplace_back(name, value);
  }
}

namespace {

// The size of a directory that is listed when a name is looked for along PATH; in a
// larger one the name's spellings are tried (ProbeDosName).
constexpr off_t kListedDirectoryBytes = 4096;

}  // namespace

bool DosSearchPath(const std::string& name, std::string* dosPath) {
  EnvironmentTable& table = Table();
  if (!table.pathPending) {
    // The PATH as it stands, read or set since the start: its DOS directories in turn.
    const std::optional<std::string> search = DosGetEnv("PATH");
    if (!search) return false;
    std::istringstream split(*search);
    for (std::string directory; std::getline(split, directory, ';');) {
      if (directory.empty()) continue;
      const char last = directory.back();
      if (last != '\\' && last != ':') directory += '\\';
      directory += name;
      if (DosFileExists(directory.c_str())) {
        *dosPath = directory;
        return true;
      }
    }
    return false;
  }
  // The PATH the program was started with, looked through in host form: the same
  // directories in the same order (the program's own, then each host entry a drive
  // shows), without the listings of the directories above each that its DOS form costs.
  // A directory already looked in under another name (through a link) is passed over.
  std::vector<std::string> directories = {ProgramHostDirectory()};
  const std::string& hostPath = table.host.at("PATH");  // pending: the host set it
  for (size_t start = 0; start < hostPath.size();) {
    size_t end = hostPath.find(':', start);
    if (end == std::string::npos) end = hostPath.size();
    if (end > start && hostPath[start] == '/')
      directories.push_back(hostPath.substr(start, end - start));
    start = end + 1;
  }
  const std::string dosName = AsciiUpper(name);
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const std::string& directory : directories) {
    std::string rest;
    if (!DriveOfHostPathThroughLinks(directory, &rest)) continue;
    const std::string clean = CleanHostPath(directory);
    struct stat status;
    if (stat(clean.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        !seen.insert({status.st_dev, status.st_ino}).second) {
      continue;
    }
    // A directory of more than one block (/usr/bin) costs more to list than the
    // name's spellings cost to try.
    std::string hostName;
    const ProbedName probed = status.st_size > kListedDirectoryBytes
                                  ? ProbeDosName(clean, dosName, &hostName)
                                  : ProbedName::kUnsuited;
    if (probed == ProbedName::kAbsent) continue;
    if (probed == ProbedName::kUnsuited) {
      const std::shared_ptr<const DirectoryMap> map = ListDirectory(clean);
      const NameMapEntry* entry = map ? map->FindDos(dosName) : nullptr;
      if (!entry) continue;
      hostName = entry->hostName;
    }
    const std::string file = JoinHost(clean, hostName);
    if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && DosPathOf(file, dosPath))
      return true;
  }
  return false;
}

std::vector<std::string> DosEnvironment() {
  std::vector<std::string> all;
  for (const auto& [name, value] : SettledTable().variables) all.push_back(name + "=" + value);
  return all;
}

std::string ProgramDirectory() {
  std::string dos;
  if (!DosPathOf(ProgramHostDirectory(), &dos)) return "C:\\";
  return dos;
}

std::string HostPathForChild(const std::string& dosPath) {
  EnvironmentTable& table = SettledTable();
  const std::optional<std::string> own = DosGetEnv("PATH");
  const auto started = table.host.find("PATH");
  std::vector<std::string> entries;
  const auto add = [&entries](const std::string& entry) {
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
      entries.push_back(entry);
    }
  };
  if (own && *own == dosPath && !table.changed.count("PATH")) {
    // the PATH the program was started with, its empty entries (the current directory)
    // and order kept as they were
    const std::string companions = ProgramHostDirectory();
    if (started == table.host.end()) return companions;
    std::istringstream split(started->second);
    for (std::string directory; std::getline(split, directory, ':');) {
      if (!directory.empty() && directory[0] == '/' &&
          CleanHostPath(directory) == CleanHostPath(companions)) {
        return started->second;
      }
    }
    return companions + ":" + started->second;
  }
  std::istringstream split(dosPath);
  for (std::string directory; std::getline(split, directory, ';');) {
    std::string host;
    if (!directory.empty() && HostPathOf(directory, &host)) add(host);
  }
  for (const std::string& outside : table.pathOutsideDrives) add(outside);
  std::string joined;
  for (const std::string& entry : entries) joined += (joined.empty() ? "" : ":") + entry;
  return joined;
}

std::vector<std::string> HostEnvironment() {
  EnvironmentTable& table = SettledTable();
  std::vector<std::string> all;
  std::set<std::string> given;
  for (const auto& [name, value] : table.variables) {
    const std::string hostName = Cp437ToUtf8(name);
    given.insert(hostName);
    const auto original = table.host.find(hostName);
    if (!table.changed.count(name) && original != table.host.end() && name != "PATH") {
      all.push_back(hostName + "=" + original->second);
      continue;
    }
    std::string hostValue;
    if (name == "PATH") {
      hostValue = HostPathForChild(value);
    } else if (!IsPathVariable(name) || value.size() < 2 || value[1] != ':' ||
               !HostPathOf(value, &hostValue)) {
      hostValue = Cp437ToUtf8(value);
    }
    all.push_back(hostName + "=" + hostValue);
  }
  // Variables no drive could show (TMP=/tmp outside every drive) reach children unchanged,
  // unless the program removed them.
  for (const auto& [name, value] : table.host)
    if (!given.count(name) && !table.changed.count(Utf8ToCp437(name)))
      all.push_back(name + "=" + value);
  return all;
}
