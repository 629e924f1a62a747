#include "platform/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/attributes.h"
#include "platform/clock.h"
#include "platform/name_map.h"
#include "platform/resolve.h"

struct DosFindState {
  std::shared_ptr<const DirectoryMap> map;
  std::string hostDirectory;
  std::string spec;  // upper case
  uint8_t attributes = 0;
  bool withDots = false;
  size_t next = 0;  // 0 and 1 are "." and ".." when offered, then the map's entries
};

namespace {

struct NameParts {
  std::string name, extension;
};

NameParts Split(const std::string& text) {
  if (text == "." || text == "..") return {text, ""};
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos) return {text, ""};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

// One part: "*" matches the rest, "?" one character or the end, others themselves.
bool PartMatches(const std::string& pattern, const std::string& text) {
  size_t at = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < text.size()) ++at;
      continue;
    }
    if (at >= text.size() || text[at] != p) return false;
    ++at;
  }
  return at == text.size();
}

std::string JoinHost(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

void Fill(DosFindRecord* record, const std::string& name, uint8_t attributes,
          const struct stat& status) {
  record->name = name;
  record->attributes = attributes;
  record->size = S_ISDIR(status.st_mode) ? 0 : static_cast<uint64_t>(status.st_size);
  UnixTimeToDos(status.st_mtim.tv_sec, &record->date, &record->time);
}

bool Selected(uint8_t attributes, uint8_t asked) {
  return (attributes & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~asked) == 0;
}

int Step(DosFindRecord* record) {
  DosFindState& state = *record->state;
  const DirectoryMap& map = *state.map;
  while (true) {
    const size_t index = state.next++;
    if (index < 2) {
      if (!state.withDots) continue;
      const std::string name = index == 0 ? "." : "..";
      if (!MatchesFindSpec(state.spec, name)) continue;
      struct stat status;
      if (stat(JoinHost(state.hostDirectory, name).c_str(), &status) != 0) continue;
      Fill(record, name, kAttrDirectory, status);
      return kDosOk;
    }
    if (index - 2 >= map.entries.size()) return kDosNoMoreFiles;
    const NameMapEntry& entry = map.entries[index - 2];
    // The name decides first: only a matching entry costs a system call.
    if (!MatchesFindSpec(state.spec, entry.dosName)) continue;
    if (entry.type == DT_DIR && !(state.attributes & kAttrDirectory)) continue;
    const std::string host = JoinHost(state.hostDirectory, entry.hostName);
    struct stat status;
    if (lstat(host.c_str(), &status) != 0) continue;
    if (S_ISLNK(status.st_mode)) {
      // A link to a file is that file; a link to a directory is never followed.
      if (stat(host.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    }
    if (S_ISDIR(status.st_mode)) {
      if (status.st_dev != map.device) continue;  // another filesystem: another drive
    } else if (!S_ISREG(status.st_mode)) {
      continue;  // pipes, sockets and host devices are not DOS files
    }
    const uint8_t attributes = HostAttributes(host, entry.hostName, status);
    if (!Selected(attributes, state.attributes)) continue;
    Fill(record, entry.dosName, attributes, status);
    return kDosOk;
  }
}

}  // namespace

bool MatchesFindSpec(const std::string& spec, const std::string& name) {
  const NameParts pattern = Split(UpperDos(spec)), parts = Split(name);
  return PartMatches(pattern.name, parts.name) && PartMatches(pattern.extension, parts.extension);
}

int DosFindFirst(const char* spec, uint8_t attributes, DosFindRecord* record) {
  record->state.reset();
  std::string text = spec;
  size_t cut = text.find_last_of("\\/");
  if (cut == std::string::npos && text.size() >= 2 && text[1] == ':') cut = 1;
  const std::string directory = cut == std::string::npos ? "." : text.substr(0, cut + 1);
  const std::string last = cut == std::string::npos ? text : text.substr(cut + 1);
  ResolvedPath resolved;
  if (ResolveDosPath(directory, &resolved) != kDosOk || !IsHostDirectory(resolved))
    return kDosPathNotFound;
  // Drives carry no volume label.
  if (attributes == kAttrVolume || last.empty()) return kDosFileNotFound;
  auto state = std::make_shared<DosFindState>();
  state->map = ListDirectory(resolved.hostPath);
  if (!state->map) return kDosPathNotFound;
  state->hostDirectory = resolved.hostPath;
  state->spec = UpperDos(last);
  state->attributes = attributes;
  state->withDots = !resolved.isRoot && (attributes & kAttrDirectory);
  record->state = state;
  const int result = Step(record);
  return result == kDosNoMoreFiles ? kDosFileNotFound : result;
}

int DosFindNext(DosFindRecord* record) {
  if (!record->state) return kDosNoMoreFiles;
  return Step(record);
}
